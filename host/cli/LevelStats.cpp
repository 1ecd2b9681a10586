/*
 * Leaves channel measurement to SignalSummary and converts magnitudes to decibels and text.
 */
#include "host/cli/LevelStats.h"

#include "host/cli/SignalSummary.h"

#include <cmath>
#include <cstdio>
#include <limits>

std::vector<ChannelLevels> LevelStats::measure(const AudioBuffer& audio)
{
    return SignalSummary::of(audio).levels();
}

double LevelStats::toDbfs(double magnitude)
{
    // Zero and negative magnitudes skip the logarithm; 0.5 gives about -6.02.
    return magnitude > 0.0 ? 20.0 * std::log10(magnitude) : -std::numeric_limits<double>::infinity();
}

std::string LevelStats::formatDbfs(double dbfs)
{
    if (std::isinf(dbfs) && dbfs < 0.0) return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dBFS", dbfs);
    return text;
}
