#pragma once
// The picture of what a program does to a sound: the input and output waveforms above each other on
// one time axis, and both magnitude spectra on a log frequency axis in dB, drawn with Cairo into a
// PNG from what SignalSummary gathered. Main thread.

#include "host/cli/AudioBuffer.h"
#include "host/cli/OutputFile.h"
#include "host/cli/SignalSummary.h"

#include <string>

class WaveformPlot final
{
public:
    /// Width of the panels in pixels, so of the summaries' columns (a 1400-pixel picture less margins).
    static constexpr int kColumns = 1306;

    /// Draws the picture titled `title` into the temporary file of the created `file`; the caller
    /// commits it. The summaries share their time axis (`axisFrames`).
    static bool draw(OutputFile& file, const SignalSummary& input, const SignalSummary& output,
                     const std::string& title, std::string& error);

    /// Draws whole buffers and writes the picture to `pngPath` (through a temporary file).
    static bool write(const std::string& pngPath, const AudioBuffer& input, const AudioBuffer& output,
                      const std::string& title, std::string& error);
};
