/*
 * Cuts each channel's stream into windowed frames, transforms them and sums their power into one
 * array shared by all channels. `add` keeps an unfinished frame per channel, so the block sizes do
 * not affect the result. `levelsDb` works on a copy of the sum and may be called between blocks.
 */
#include "host/cli/SpectrumAverage.h"

#include "host/cli/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SpectrumAverage::SpectrumAverage(std::size_t numChannels, std::size_t size, std::size_t frameHop)
    : frameSize(size), hop(frameHop == 0 ? size / 2 : frameHop), window(size),
      pending(numChannels, std::vector<float>(size)), pendingCount(numChannels, 0), skipCount(numChannels, 0),
      framesDone(numChannels, 0), power(size / 2 + 1, 0.0), scratch(size)
{
    for (std::size_t i = 0; i < frameSize; ++i)
    {
        // Dividing by the size, not size - 1, makes windows half a frame apart add up to exactly
        // 1.
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                         static_cast<double>(frameSize));
        windowSum += window[i];
    }
}

// Samples from `count` on are taken as zero, whatever the vector still holds. `scratch` is
// overwritten by each call, so two calls on one object must not overlap in time. Only the bins up
// to Nyquist are summed.
void SpectrumAverage::addFrame(const std::vector<float>& samples, std::size_t count,
                               std::vector<double>& into) const
{
    for (std::size_t i = 0; i < frameSize; ++i)
        scratch[i] = i < count ? samples[i] * window[i] : 0.0;
    Spectrum::fft(scratch);
    for (std::size_t k = 0; k < into.size(); ++k)
        into[k] += std::norm(scratch[k]);
}

void SpectrumAverage::add(std::size_t channel, const float* samples, std::size_t frames)
{
    std::vector<float>& frame = pending[channel];
    std::size_t& count = pendingCount[channel];
    std::size_t& skip = skipCount[channel];
    for (std::size_t i = 0; i < frames;)
    {
        const std::size_t skipped = std::min(frames - i, skip);
        skip -= skipped;
        i += skipped;
        if (i == frames) break;
        const std::size_t taken = std::min(frames - i, frameSize - count);
        std::copy_n(samples + i, taken, frame.begin() + static_cast<std::ptrdiff_t>(count));
        count += taken;
        i += taken;
        // The block ran out before the frame was full; the next call continues at `count`.
        if (count < frameSize) continue;
        addFrame(frame, frameSize, power);
        ++framesDone[channel];
        if (hop < frameSize)
        {
            // Keeps the overlap: with size 8192 and hop 4096 the last 4096 samples open the next
            // frame. A hop of 12288 instead skips 4096 samples.
            std::copy(frame.begin() + static_cast<std::ptrdiff_t>(hop), frame.end(), frame.begin());
            count = frameSize - hop;
        }
        else
        {
            count = 0;
            skip = hop - frameSize;
        }
    }
}

std::vector<double> SpectrumAverage::levelsDb() const
{
    std::vector<double> total = power;
    std::size_t numFrames = 0;
    for (std::size_t c = 0; c < pending.size(); ++c)
    {
        numFrames += framesDone[c];
        // Only a channel without a full frame adds its partial one; otherwise an incomplete tail
        // is left out.
        if (framesDone[c] == 0)
        {
            addFrame(pending[c], pendingCount[c], total);
            ++numFrames;
        }
    }
    // A sine of amplitude A gives |X| = A * windowSum / 2 at its bin: scale so that A = 1 reads 0 dB.
    const double fullScale = windowSum / 2.0;
    std::vector<double> levels(total.size());
    for (std::size_t k = 0; k < total.size(); ++k)
    {
        // The mean is over power, not dB: a full-scale sine in one channel and equally long
        // silence in the other read about -3 dB.
        const double meanPower = total[k] / static_cast<double>(std::max<std::size_t>(numFrames, 1));
        const double magnitude = std::sqrt(meanPower) / fullScale;
        levels[k] = magnitude > 0.0 ? std::max(kFloorDb, 20.0 * std::log10(magnitude)) : kFloorDb;
    }
    return levels;
}
