#pragma once
// What one distortion engine does, measured through the plug-in as a host drives it: the Series mode
// with the engine as the only one in the chain (high and mid "Thru", band gains at -6.02 dB so that
// "Thru" passes the input unchanged, the filter open, no compression), fed a slow staircase from -1 to +1 for
// the static transfer curve and a sine for the spectrum. Main thread.

#include "host/cli/PluginSession.h"

#include <string>
#include <vector>

struct EngineCurve
{
    float knobValue = 0.0f;         ///< the setting of the knob that varies
    std::vector<double> input;      ///< staircase levels, -1..1
    std::vector<double> low, high;  ///< output range on each level once settled (time-varying engines)
    std::vector<double> spectrumDb; ///< of the sine's output, bins of kSampleRateHz / kSpectrumFrameSize
};

struct EngineCurveSet
{
    int engineType = 0;
    int variedKnob = 0;              ///< 0..2
    std::vector<EngineCurve> curves; ///< one per knob setting
};

class EngineCurves final
{
public:
    static constexpr double kSampleRateHz = 48000.0;
    static constexpr double kSineHz = 220.0;
    static constexpr double kSineAmplitude = 0.5;

    /// Measures engine type 0..7 at a few settings of its main knob, each on a fresh instance of the
    /// plug-in at `library`. On failure returns false and sets `error`.
    static bool measure(const std::string& library, int engineType, EngineCurveSet& set, std::string& error);
};
