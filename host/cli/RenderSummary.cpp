/*
 * Turns the figures gathered during a render into text, either as a block of aligned lines or as a
 * single line. The levels come from SignalSummary and the timing from RenderReport; nothing is
 * measured here except in the AudioBuffer overload, which summarizes its buffers and forwards to
 * the stream version.
 */
#include "host/cli/RenderSummary.h"

#include "host/cli/LevelStats.h"

#include <algorithm>
#include <limits>

namespace
{
// The names are padded to five characters so the level columns line up. Each channel after the
// first is called "right", which fits mono and stereo only.
const char* channelName(std::size_t channel, std::size_t numChannels)
{
    if (numChannels == 1) return "mono ";
    return channel == 0 ? "left " : "right";
}

void printLevels(std::FILE* to, const char* what, const SignalSummary& audio, bool withLimit)
{
    const auto levels = audio.levels();
    for (std::size_t c = 0; c < levels.size(); ++c)
    {
        // The label stands on the first channel's row only; later rows print seven blanks in its
        // place.
        std::fprintf(to, "  %-7s %s  peak %10s  RMS %10s", c == 0 ? what : "", channelName(c, levels.size()),
                     LevelStats::formatDbfs(levels[c].peakDbfs).c_str(),
                     LevelStats::formatDbfs(levels[c].rmsDbfs).c_str());
        // limitShare is a fraction of the frames, so 0.0125 prints as 1.25 %.
        if (withLimit) std::fprintf(to, "  on the limit %6.2f %%", 100.0 * levels[c].limitShare);
        std::fprintf(to, "\n");
    }
}
} // namespace

void RenderSummary::print(std::FILE* to, const std::string& heading, const std::string& inPath,
                          const std::string& outPath, const SignalSummary& input, const SignalSummary& output,
                          const RenderReport& report)
{
    std::fprintf(to, "%s\n", heading.c_str());
    std::fprintf(to, "  %-7s %s: %.0f Hz, %s, %.2f s\n", "in", inPath.c_str(), input.sampleRateHz(),
                 input.numChannels() == 1 ? "mono" : "stereo", input.seconds());
    // Without an output file this line is dropped, but the output levels below still appear, since
    // the plug-in was played all the same.
    if (!outPath.empty())
        std::fprintf(to, "  %-7s %s: %s, %.2f s\n", "out", outPath.c_str(),
                     output.numChannels() == 1 ? "mono" : "stereo", output.seconds());
    printLevels(to, "input", input, false);
    printLevels(to, "output", output, true);
    std::fprintf(to, "  %-7s %.3f s, %.1fx real time\n", "time", report.seconds, report.realTimeMultiple);
    std::fflush(to);
}

void RenderSummary::print(const std::string& heading, const std::string& inPath, const std::string& outPath,
                          const AudioBuffer& input, const AudioBuffer& output, const RenderReport& report)
{
    print(stdout, heading, inPath, outPath, SignalSummary::of(input), SignalSummary::of(output), report);
}

void RenderSummary::printLine(std::FILE* to, const std::string& inPath, const std::string& outPath,
                              const SignalSummary& output, const RenderReport& report)
{
    // Starting at minus infinity lets the first channel's peak replace it whatever its level;
    // peaks of -3.2 and -1.5 give -1.5.
    double peak = -std::numeric_limits<double>::infinity();
    for (const ChannelLevels& levels : output.levels())
        peak = std::max(peak, levels.peakDbfs);
    std::fprintf(to, "%s -> %s: %.2f s, peak %s, %.1fx real time\n", inPath.c_str(), outPath.c_str(),
                 output.seconds(), LevelStats::formatDbfs(peak).c_str(), report.realTimeMultiple);
    // Flushing makes each line show at once even when the stream is a buffered file or pipe.
    std::fflush(to);
}
