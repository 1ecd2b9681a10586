/*
 * Prints the result of a render as aligned text on standard output. print() writes the heading and
 * file lines, hands both buffers to printLevels() for one row per channel, and ends with the
 * timing. The fixed-width label column is what keeps the rows under each other.
 */
#include "host/cli/RenderSummary.h"

#include "host/cli/LevelStats.h"

#include <cstdio>

namespace
{
// Names are padded to five characters so that the level columns line up.
const char* channelName(std::size_t channel, std::size_t numChannels)
{
    if (numChannels == 1)
        return "mono ";
    return channel == 0 ? "left " : "right";
}

void printLevels(const char* what, const AudioBuffer& audio, bool withLimit)
{
    const auto levels = LevelStats::measure(audio);
    for (std::size_t c = 0; c < levels.size(); ++c)
    {
        // The label stands on the first channel's row; later rows get blanks of the same width.
        std::printf("  %-7s %s  peak %10s  RMS %10s", c == 0 ? what : "", channelName(c, levels.size()),
                    LevelStats::formatDbfs(levels[c].peakDbfs).c_str(), LevelStats::formatDbfs(levels[c].rmsDbfs).c_str());
        if (withLimit)
            std::printf("  on the limit %6.2f %%", 100.0 * levels[c].limitShare);
        std::printf("\n");
    }
}
}  // namespace

void RenderSummary::print(const std::string& heading, const std::string& inPath, const std::string& outPath,
                          const AudioBuffer& input, const AudioBuffer& output, const RenderReport& report)
{
    std::printf("%s\n", heading.c_str());
    std::printf("  %-7s %s: %.0f Hz, %s, %.2f s\n", "in", inPath.c_str(), input.sampleRateHz,
                input.numChannels() == 1 ? "mono" : "stereo", input.seconds());
    if (!outPath.empty())
        std::printf("  %-7s %s: %s, %.2f s\n", "out", outPath.c_str(), output.numChannels() == 1 ? "mono" : "stereo",
                    output.seconds());
    printLevels("input", input, false);
    printLevels("output", output, true);
    std::printf("  %-7s %.3f s, %.1fx real time\n", "time", report.seconds, report.realTimeMultiple);
    std::fflush(stdout);
}
