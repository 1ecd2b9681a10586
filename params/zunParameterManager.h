#pragma once
// The parameter manager of Ferrovox: defines the effect's 26 parameters (indices of zunParameterId) in
// its constructor, warps the filter frequency for the ladder filter, and shows mode and engine names and
// the 0..1 knobs as the host and the editor display them. Thread rules as for kq_paramManager.

#include "params/kq_paramManager.h"

class zunParameterManager final : public kq_paramManager
{
public:
    zunParameterManager();

    /// The filter frequency (index 21) as the ladder filter takes it, f / (f * 0.00002384848 +
    /// 0.37247932) of the clamped frequency in Hz; every other index as the base. Audio thread.
    float getProcessingValue(int index) const noexcept override;

    /// Mode and engine types show their names, knobs, resonance and compressor "%3.2f" of the
    /// normalised value (at most length characters plus the terminator); the rest as the base.
    void getDisplay(int index, char* buffer, int length) const noexcept override;

    /// Reads a real value as the display and the label show it: mode names ("Multi", "Series"),
    /// engine names ("Fuzz"), "On" / "Off" for the band switches (case ignored), and for all other
    /// parameters a number with or without the unit ("1000Hz", "1 kHz", "-3 dB"). The value is then
    /// clamped to the range whatever the outcome; false when the text is none of these. Any thread.
    bool textToValue(int index, const char* text, float& value) const noexcept override;

    /// The normalised value a typed text stands for: "n:X" is X itself and "X%" is X / 100 (both
    /// 0..1 exactly as given, for every parameter); anything else is read by textToValue and
    /// converted with realToNormalised. False, and `normalised` untouched, when the text cannot be read.
    bool textToNormalised(int index, const char* text, float& normalised) const noexcept;
};
