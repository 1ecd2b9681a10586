#pragma once
// The eight engine types: id, display name, knob labels and which knobs mean something. The parameter
// display, the processing frame and the editor all read this one table.

constexpr int kNumEngineTypes = 8;
/// The type id of "Thru", which passes its input as it is; every band starts on it.
constexpr int kEngineTypeThru = 0;

struct zunEngineTypeInfo
{
    const char* name;         ///< display name, e.g. "Saturate"
    const char* knobLabel[3]; ///< label per knob; "-" marks a knob without effect
    bool knobActive[3];       ///< true exactly where the label is not "-"
};

/// The row of engine type id 0..7 ("Thru", "Fuzz", "Saturate", "Distort", "Clip", "Warp", "Degrade",
/// "RingMod"); an id outside that range is limited to it.
const zunEngineTypeInfo& zunEngineType(int typeId) noexcept;
