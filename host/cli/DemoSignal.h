#pragma once
// The built-in test signal of `ferrovox demo`: a few seconds of stereo music made in code, so the demo
// needs no input file. A plucked bass line, a strummed chord, and a kick and a hand-clap as transients;
// the same samples on every run and machine. Main thread.

#include "host/cli/AudioBuffer.h"

class DemoSignal final
{
public:
    static constexpr double kSampleRateHz = 48000.0;
    static constexpr double kSeconds = 4.0;

    /// The signal at kSampleRateHz, stereo, kSeconds long, peaking near -6 dBFS.
    static AudioBuffer make();
};
