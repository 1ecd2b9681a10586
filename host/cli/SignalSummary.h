#pragma once
// What the tool reports and draws of one signal, gathered block by block as it streams through:
// peak, RMS and limit share per channel, and for a picture the minimum and maximum under every pixel
// column and the averaged spectrum. Memory does not grow with the length. Main thread.

#include "host/cli/AudioBuffer.h"
#include "host/cli/LevelStats.h"
#include "host/cli/SpectrumAverage.h"

#include <cstddef>
#include <memory>
#include <vector>

class SignalSummary final
{
public:
    /// `axisFrames` is the length of the picture's time axis in frames and `columns` its width in
    /// pixels; with `columns` 0 only the levels are gathered.
    SignalSummary(std::size_t numChannels, double sampleRateHz, std::size_t axisFrames = 0, int columns = 0);

    /// Adds the next `frames` samples of every channel.
    void add(const float* const* channels, std::size_t frames);

    std::size_t numChannels() const noexcept { return peak.size(); }
    double sampleRateHz() const noexcept { return rateHz; }
    std::size_t numFrames() const noexcept { return framesSeen; }
    double seconds() const noexcept { return static_cast<double>(framesSeen) / rateHz; }
    std::vector<ChannelLevels> levels() const;

    /// Per channel, per column: the sample range under it; a column no sample reached has low > high.
    struct Range
    {
        float low;
        float high;
    };
    const std::vector<std::vector<Range>>& columnRanges() const noexcept { return ranges; }
    std::size_t axisFrames() const noexcept { return axis; }
    /// The averaged spectrum in dB (bins of sampleRate / kSpectrumFrameSize); empty without a picture.
    std::vector<double> spectrumDb() const;

    static constexpr std::size_t kSpectrumFrameSize = 8192;
    /// At most about this many spectrum frames per channel, whatever the length.
    static constexpr std::size_t kMaxSpectrumFrames = 512;

    /// The summary of a whole buffer.
    static SignalSummary of(const AudioBuffer& audio, std::size_t axisFrames = 0, int columns = 0);

private:
    double rateHz;
    std::size_t axis;
    std::size_t framesSeen = 0;
    std::vector<double> peak;
    std::vector<double> sumOfSquares;
    std::vector<std::size_t> onLimit;
    std::vector<std::vector<Range>> ranges;
    std::unique_ptr<SpectrumAverage> spectrum;
};
