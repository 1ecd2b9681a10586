/*
 * Computes the averaged spectrum that the plot draws. averagedLevelsDb() windows overlapping
 * frames of each channel, transforms them with fft(), adds up the power per bin, and converts the
 * mean to decibels at the end. Averaging power rather than complex values keeps frames with
 * different phases from cancelling.
 */
#include "host/cli/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

void Spectrum::fft(std::vector<std::complex<double>>& data)
{
    const std::size_t n = data.size();
    // Bit-reversal permutation, then log2(n) passes of butterflies.
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        // Adds one to `j` with its bits mirrored, carrying from the top bit downwards. For n = 8,
        // `j` runs 4, 2, 6, 1 and so on while `i` runs 1, 2, 3, 4.
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        // Each pair comes up twice, so swapping just when i < j avoids undoing the exchange.
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += length)
        {
            std::complex<double> twiddle(1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k)
            {
                const std::complex<double> even = data[start + k];
                // Each butterfly reads both halves before writing, which is what allows working in
                // place.
                const std::complex<double> odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}

std::vector<double> Spectrum::averagedLevelsDb(const AudioBuffer& audio, std::size_t frameSize)
{
    const std::size_t numBins = frameSize / 2 + 1;
    std::vector<double> window(frameSize);
    double windowSum = 0.0;
    for (std::size_t i = 0; i < frameSize; ++i)
    {
        // Dividing by frameSize, not frameSize - 1, gives the periodic Hann window: for 4 points
        // 0, 0.5, 1, 0.5, with sum 2.
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(frameSize));
        windowSum += window[i];
    }

    std::vector<double> power(numBins, 0.0);
    std::size_t numFrames = 0;
    const std::size_t hop = frameSize / 2;
    std::vector<std::complex<double>> frame(frameSize);
    for (const auto& channel : audio.channels)
    {
        // The first frame always runs, padded with zeros if needed; later ones must fit
        // completely. With frames of 8 and 20 samples the starts are 0, 4, 8 and 12.
        for (std::size_t start = 0; start == 0 || start + frameSize <= channel.size(); start += hop)
        {
            for (std::size_t i = 0; i < frameSize; ++i)
                frame[i] = start + i < channel.size() ? channel[start + i] * window[i] : 0.0;
            fft(frame);
            // The upper half mirrors the lower for real input, so it is not needed.
            for (std::size_t k = 0; k < numBins; ++k)
                power[k] += std::norm(frame[k]);
            ++numFrames;
        }
    }

    // A sine of amplitude A gives |X| = A * windowSum / 2 at its bin: scale so that A = 1 reads 0 dB.
    const double fullScale = windowSum / 2.0;
    std::vector<double> levels(numBins);
    for (std::size_t k = 0; k < numBins; ++k)
    {
        // The lower bound of 1 avoids dividing by zero when there are no channels.
        const double magnitude = std::sqrt(power[k] / static_cast<double>(std::max<std::size_t>(numFrames, 1))) / fullScale;
        // Exact silence is handled apart because its logarithm is minus infinity.
        levels[k] = magnitude > 0.0 ? std::max(kFloorDb, 20.0 * std::log10(magnitude)) : kFloorDb;
    }
    return levels;
}
