/*
 * Measures each channel in one pass, gathering peak, sum of squares and samples at the limit, and
 * converts the linear results to decibels.
 */
#include "host/cli/LevelStats.h"

#include <cmath>
#include <cstdio>
#include <limits>

std::vector<ChannelLevels> LevelStats::measure(const AudioBuffer& audio)
{
    std::vector<ChannelLevels> levels;
    for (const auto& channel : audio.channels)
    {
        double peak = 0.0;
        double sumOfSquares = 0.0;
        std::size_t onLimit = 0;
        for (float sample : channel)
        {
            const double magnitude = std::fabs(static_cast<double>(sample));
            peak = std::fmax(peak, magnitude);
            sumOfSquares += magnitude * magnitude;
            onLimit += magnitude >= 1.0;
        }
        // An empty channel divides by 1 instead of 0, so it reports silence and a limit share of
        // 0.
        const double count = channel.empty() ? 1.0 : static_cast<double>(channel.size());
        levels.push_back({toDbfs(peak), toDbfs(std::sqrt(sumOfSquares / count)), static_cast<double>(onLimit) / count});
    }
    return levels;
}

double LevelStats::toDbfs(double magnitude)
{
    // The factor 20 is for amplitudes: 1.0 gives 0 dBFS and 0.5 about -6.0.
    return magnitude > 0.0 ? 20.0 * std::log10(magnitude) : -std::numeric_limits<double>::infinity();
}

std::string LevelStats::formatDbfs(double dbfs)
{
    if (std::isinf(dbfs) && dbfs < 0.0)
        return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dBFS", dbfs);
    return text;
}
