#pragma once
// The parameter indices of Ferrovox: the row of the parameter table, the host's automation index, the
// slot in a program record, the target of a MIDI assignment and the tag of an editor control.

enum zunParameterId : int
{
    kParamHiXOver = 0,
    kParamLoXOver = 1,
    kParamHiGain = 2,
    kParamMidGain = 3,
    kParamLoGain = 4,
    kParamHiActive = 5,
    kParamMidActive = 6,
    kParamLoActive = 7,
    kParamMode = 8,
    kParamHiKnob1 = 9,
    kParamHiKnob2 = 10,
    kParamHiKnob3 = 11,
    kParamHiType = 12,
    kParamMidKnob1 = 13,
    kParamMidKnob2 = 14,
    kParamMidKnob3 = 15,
    kParamMidType = 16,
    kParamLoKnob1 = 17,
    kParamLoKnob2 = 18,
    kParamLoKnob3 = 19,
    kParamLoType = 20,
    kParamFiltFreq = 21,
    kParamFiltResn = 22,
    kParamInput = 23,
    kParamOutput = 24,
    kParamCompress = 25,
    kNumParameters = 26
};

/// True for the indices 0..25 that the parameter table defines.
constexpr bool isParameterIndex(int index) noexcept
{
    return index >= 0 && index < kNumParameters;
}
