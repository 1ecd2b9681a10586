#pragma once
// The picture of what a program does to a sound: the input and output waveforms above each other on
// one time axis, and both magnitude spectra on a log frequency axis in dB, drawn with Cairo into a
// PNG. Main thread.

#include "host/cli/AudioBuffer.h"

#include <string>

class WaveformPlot final
{
public:
    /// Draws the picture titled `title` and writes it to `pngPath` (through a temporary file).
    static bool write(const std::string& pngPath, const AudioBuffer& input, const AudioBuffer& output,
                      const std::string& title, std::string& error);
};
