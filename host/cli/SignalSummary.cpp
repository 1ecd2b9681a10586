/*
 * Gathers the levels of a signal block by block without keeping its samples, and on request the
 * data for a waveform and spectrum picture. add updates per-channel totals that levels later turns
 * into peak, RMS and limit share. framesSeen ties the blocks together, so they must arrive in
 * order and without gaps.
 */
#include "host/cli/SignalSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

SignalSummary::SignalSummary(std::size_t numChannels, double sampleRateHz, std::size_t axisFrames,
                             int columns)
    : rateHz(sampleRateHz), axis(axisFrames), peak(numChannels, 0.0), sumOfSquares(numChannels, 0.0),
      onLimit(numChannels, 0)
{
    if (columns > 0)
    {
        // With low at plus and high at minus infinity, the first sample sets both; a column that
        // gets no sample keeps low above high.
        constexpr float kNone = std::numeric_limits<float>::infinity();
        ranges.assign(numChannels,
                      std::vector<Range>(static_cast<std::size_t>(columns), Range{kNone, -kNone}));
        // Half-overlapped frames, spread further apart where more would add nothing to the picture.
        const std::size_t hop = std::max(kSpectrumFrameSize / 2, axisFrames / kMaxSpectrumFrames);
        // The larger of the two hops wins, which holds long recordings to about kMaxSpectrumFrames
        // frames. Without columns, spectrum stays null and ranges empty, and the other methods
        // test for that.
        spectrum = std::make_unique<SpectrumAverage>(numChannels, kSpectrumFrameSize, hop);
    }
}

void SignalSummary::add(const float* const* channels, std::size_t frames)
{
    for (std::size_t c = 0; c < peak.size(); ++c)
    {
        const float* samples = channels[c];
        for (std::size_t i = 0; i < frames; ++i)
        {
            const double magnitude = std::fabs(static_cast<double>(samples[i]));
            // fmax passes over a NaN sample and keeps the peak found so far.
            peak[c] = std::fmax(peak[c], magnitude);
            sumOfSquares[c] += magnitude * magnitude;
            // The comparison adds 1 or 0; a sample at exactly 1.0 or -1.0 counts.
            onLimit[c] += magnitude >= 1.0;
        }
        if (ranges.empty()) continue;
        std::vector<Range>& columns = ranges[c];
        // An axis of 1000 frames over 100 columns gives 0.1, so frame 255 lands in column 25. The
        // lower bound of 1 avoids dividing by zero.
        const double columnsPerFrame =
            static_cast<double>(columns.size()) / static_cast<double>(std::max<std::size_t>(axis, 1));
        for (std::size_t i = 0; i < frames; ++i)
        {
            const auto column =
                static_cast<std::size_t>(static_cast<double>(framesSeen + i) * columnsPerFrame);
            // Frames past the axis have no column. Columns only rise with i, so the loop can end,
            // while levels and spectrum still take the whole block.
            if (column >= columns.size()) break;
            columns[column].low = std::min(columns[column].low, samples[i]);
            columns[column].high = std::max(columns[column].high, samples[i]);
        }
        spectrum->add(c, samples, frames);
    }
    // Advanced after all channels are done, because each one places its samples from the same
    // starting frame.
    framesSeen += frames;
}

std::vector<ChannelLevels> SignalSummary::levels() const
{
    std::vector<ChannelLevels> result;
    // Before any frame arrives the count is taken as 1, giving zeros instead of a division by
    // zero. Samples 0.5, -0.5, 1 and 0 give an RMS of sqrt(1.5 / 4), about 0.61, and a limit share
    // of 0.25.
    const double count = framesSeen == 0 ? 1.0 : static_cast<double>(framesSeen);
    for (std::size_t c = 0; c < peak.size(); ++c)
        result.push_back({LevelStats::toDbfs(peak[c]), LevelStats::toDbfs(std::sqrt(sumOfSquares[c] / count)),
                          static_cast<double>(onLimit[c]) / count});
    return result;
}

std::vector<double> SignalSummary::spectrumDb() const
{
    return spectrum ? spectrum->levelsDb() : std::vector<double>();
}

SignalSummary SignalSummary::of(const AudioBuffer& audio, std::size_t axisFrames, int columns)
{
    SignalSummary summary(audio.numChannels(), audio.sampleRateHz, axisFrames, columns);
    std::vector<const float*> channels;
    for (const auto& channel : audio.channels)
        channels.push_back(channel.data());
    // The whole recording goes in as one block, through the same path as a streamed render.
    summary.add(channels.data(), audio.numFrames());
    return summary;
}
