/*
 * Defines the effect's parameters from one constant table and translates their values for the
 * filter, for display and from typed text. The constructor hands the table rows to the base class,
 * and from then on the methods read values, ranges and curves back through it by index. Display
 * and text entry use the same mode and engine names, so a name that is shown can also be typed.
 * Typed text enters at textToNormalised, which handles the marked forms itself and sends the rest
 * through textToValue as a real value. Both text methods are const and only hand back a result;
 * storing it is up to the caller.
 */
#include "params/zunParameterManager.h"

#include "engines/zunEngineTable.h"
#include "params/kq_copyText.h"
#include "params/zunParameterIds.h"
#include "params/zunValueText.h"

#include <cstdio>

namespace
{
struct ParameterRow
{
    int index;
    const char* shortName;
    const char* longName;
    const char* unit;
    // Minimum, maximum and default are real values in the row's unit, not normalised ones: the Hi
    // XOver default is 5500 Hz.
    float minimum;
    float maximum;
    float defaultValue;
    // Also steers text entry: a curveSwitch row accepts names only, never a number.
    int curveType;
};

// The array size is fixed, so leaving out a row still compiles: the last entry would be all zeros
// and define index 0 a second time, with null names. The maximum 7 of the engine type rows has to
// equal kNumEngineTypes - 1, because getDisplay scales the normalised value by that count while
// textToValue returns the engine's index as the real value.
constexpr ParameterRow kParameterTable[kNumParameters] = {
    {kParamHiXOver, "Hi XOver", "Hi X-over Freq", "Hz", 1000.0f, 10000.0f, 5500.0f, curveExponential},
    {kParamLoXOver, "Lo XOver", "Lo X-over Freq", "Hz", 100.0f, 1000.0f, 550.0f, curveExponential},
    {kParamHiGain, "Hi Gain", "Hi Band Gain", "dB", -80.0f, 12.0f, 0.0f, curveDecibel},
    {kParamMidGain, "Mid Gain", "Mid Band Gain", "dB", -80.0f, 12.0f, 0.0f, curveDecibel},
    {kParamLoGain, "Lo Gain", "Lo Band Gain", "dB", -80.0f, 12.0f, 0.0f, curveDecibel},
    {kParamHiActive, "HiActive", "Hi Band Active", "", 0.0f, 1.0f, 1.0f, curveSwitch},
    {kParamMidActive, "MidActiv", "Mid Band Active", "", 0.0f, 1.0f, 1.0f, curveSwitch},
    {kParamLoActive, "LoActive", "Lo Band Active", "", 0.0f, 1.0f, 1.0f, curveSwitch},
    {kParamMode, "Mode", "Mode", "", 0.0f, 1.0f, 0.0f, curveInteger},
    {kParamHiKnob1, "HiKnob 1", "Hi Knob 1", "", 0.0f, 1.0f, 0.0f, curveLinear},
    {kParamHiKnob2, "HiKnob 2", "Hi Knob 2", "", 0.0f, 1.0f, 0.0f, curveLinear},
    {kParamHiKnob3, "HiKnob 3", "Hi Knob 3", "", 0.0f, 1.0f, 0.0f, curveLinear},
    {kParamHiType, "Hi Type", "Hi Engine Type", "", 0.0f, 7.0f, 0.0f, curveInteger},
    {kParamMidKnob1, "MidKnob1", "Mid Knob 1", "", 0.0f, 1.0f, 0.0f, curveLinear},
    {kParamMidKnob2, "MidKnob2", "Mid Knob 2", "", 0.0f, 1.0f, 0.0f, curveLinear},
    {kParamMidKnob3, "MidKnob3", "Mid Knob 3", "", 0.0f, 1.0f, 0.0f, curveLinear},
    {kParamMidType, "Mid Type", "Mid Engine Type", "", 0.0f, 7.0f, 0.0f, curveInteger},
    {kParamLoKnob1, "LoKnob 1", "Lo Knob 1", "", 0.0f, 1.0f, 0.0f, curveLinear},
    {kParamLoKnob2, "LoKnob 2", "Lo Knob 2", "", 0.0f, 1.0f, 0.0f, curveLinear},
    {kParamLoKnob3, "LoKnob 3", "Lo Knob 3", "", 0.0f, 1.0f, 0.0f, curveLinear},
    {kParamLoType, "Lo Type", "Lo Engine Type", "", 0.0f, 7.0f, 0.0f, curveInteger},
    {kParamFiltFreq, "FiltFreq", "Filter Frequency", "Hz", 40.0f, 20000.0f, 20000.0f, curveExponential},
    {kParamFiltResn, "FiltResn", "Filter Resonance", "", 0.0f, 1.0f, 0.0f, curveLinear},
    {kParamInput, "Input", "Input Level", "dB", -40.0f, 6.0f, 0.0f, curveDecibel},
    {kParamOutput, "Output", "Output Level", "dB", -60.0f, 6.0f, 0.0f, curveDecibel},
    {kParamCompress, "Compress", "Compressor", "", 0.0f, 1.0f, 0.0f, curveLinear},
};

constexpr int kNumModes = 2;
constexpr const char* kModeNames[kNumModes] = {"Multi", "Series"};

// The ladder filter's frequency warp f / (f * a + b): near f / b at low frequencies, bending toward 1 / a.
constexpr float kFilterWarpSlope = 0.00002384848f;
constexpr float kFilterWarpOffset = 0.37247932f;

// Knobs, resonance and compressor amount show their normalised value with two decimals.
constexpr int kKnobTextLength = 16;

constexpr int kNumSwitchNames = 2;
constexpr const char* kSwitchNames[kNumSwitchNames] = {"Off", "On"};

constexpr float kPercent = 100.0f;
constexpr int kUnitTextLength = 16;

bool isEngineType(int index) noexcept
{
    return index == kParamHiType || index == kParamMidType || index == kParamLoType;
}

// Lists the same parameters as the curveLinear rows of the table; a new linear row that is not
// added here gets the base class's display.
bool showsNormalisedValue(int index) noexcept
{
    switch (index)
    {
    case kParamHiKnob1:
    case kParamHiKnob2:
    case kParamHiKnob3:
    case kParamMidKnob1:
    case kParamMidKnob2:
    case kParamMidKnob3:
    case kParamLoKnob1:
    case kParamLoKnob2:
    case kParamLoKnob3:
    case kParamFiltResn:
    case kParamCompress:
        return true;
    default:
        return false;
    }
}
} // namespace

zunParameterManager::zunParameterManager()
{
    // defineParameter takes the long name before the short one, the reverse of the row; both are
    // const char*, so a swap would compile unnoticed.
    for (const ParameterRow& row : kParameterTable)
        defineParameter(row.index, row.longName, row.shortName, row.unit, row.minimum, row.maximum,
                        row.defaultValue, row.curveType);
}

float zunParameterManager::getProcessingValue(int index) const noexcept
{
    const float value = kq_paramManager::getProcessingValue(index);
    if (index != kParamFiltFreq) return value;
    // The clamped frequency is positive, so the divisor never falls below the offset. 1000 Hz
    // gives 1000 / 0.39633, about 2523, and 20000 Hz gives 20000 / 0.84945, about 23545.
    return value / (value * kFilterWarpSlope + kFilterWarpOffset);
}

void zunParameterManager::getDisplay(int index, char* buffer, int length) const noexcept
{
    if (index == kParamMode)
    {
        // Adding 0.5 before truncating picks the nearest mode, and the bounds keep the index
        // inside kModeNames.
        const int mode = truncateToRange(getReal(index) + 0.5f, 0, kNumModes - 1);
        kq_copyText(buffer, kModeNames[mode], length);
        return;
    }
    if (isEngineType(index))
    {
        const float steps = kNumEngineTypes - 1;
        // Rounds to the nearest engine: with 8 types, a normalised 0.5 gives 3.5 + 0.5 = 4.
        const int type = truncateToRange(getNormalised(index) * steps + 0.5f, 0, kNumEngineTypes - 1);
        kq_copyText(buffer, zunEngineType(type).name, length);
        return;
    }
    if (showsNormalisedValue(index))
    {
        char text[kKnobTextLength];
        std::snprintf(text, sizeof text, "%3.2f", getNormalised(index));
        kq_copyText(buffer, text, length);
        return;
    }
    kq_paramManager::getDisplay(index, buffer, length);
}

bool zunParameterManager::textToValue(int index, const char* text, float& value) const noexcept
{
    // A bad index leaves value untouched, unlike unreadable text, after which value is still
    // clamped.
    if (index < 0 || index >= getParameterCount()) return false;
    int named = -1;
    bool recognised = false;
    if (index == kParamMode)
        named = zunValueText::findName(text, kModeNames, kNumModes);
    else if (getCurveType(index) == curveSwitch)
        named = zunValueText::findName(text, kSwitchNames, kNumSwitchNames);
    else if (isEngineType(index))
    {
        // Gathers the name pointers for findName on each call; the strings stay in the engine
        // table.
        const char* names[kNumEngineTypes];
        for (int type = 0; type < kNumEngineTypes; ++type)
            names[type] = zunEngineType(type).name;
        named = zunValueText::findName(text, names, kNumEngineTypes);
    }
    // A name's position in its list is the real value, so "Series" gives 1. Mode and engine text
    // that matches no name is still tried as a number.
    if (named >= 0)
    {
        value = static_cast<float>(named);
        recognised = true;
    }
    else if (getCurveType(index) != curveSwitch)
    {
        char unit[kUnitTextLength] = {};
        // One less than the buffer size leaves room for the terminator.
        getLabel(index, unit, kUnitTextLength - 1);
        recognised = zunValueText::scanNumber(text, unit, value);
    }
    const float lowest = getMinimum(index), highest = getMaximum(index);
    if (highest < value)
        value = highest;
    else if (lowest > value)
        value = lowest;
    return recognised;
}

bool zunParameterManager::textToNormalised(int index, const char* text, float& normalised) const noexcept
{
    if (index < 0 || index >= getParameterCount()) return false;
    float number = 0.0f;
    // The marked forms are tried first, so "50%" means normalised 0.5 even for a parameter in Hz
    // or dB.
    bool givenNormalised = zunValueText::scanMarkedNumber(text, "n:", true, number);
    if (!givenNormalised && zunValueText::scanMarkedNumber(text, "%", false, number))
    {
        number /= kPercent;
        givenNormalised = true;
    }
    if (givenNormalised)
    {
        // Out-of-range marked numbers are refused, not clamped: "150%" becomes 1.5 and fails.
        // Written as a negated range test so that NaN fails too.
        if (!(number >= 0.0f && number <= 1.0f)) return false;
        normalised = number;
        return true;
    }
    // Starts from the current value because textToValue compares and may change its argument even
    // when it fails. The local copy keeps normalised untouched in that case.
    float real = getReal(index);
    if (!textToValue(index, text, real)) return false;
    normalised = realToNormalised(index, real);
    return true;
}
