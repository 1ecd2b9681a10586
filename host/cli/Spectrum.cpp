/*
 * Transforms complex data in place with a radix-2 FFT, and averages the spectrum of a buffer by
 * feeding each channel whole into a SpectrumAverage, which calls the same FFT for its frames.
 */
#include "host/cli/Spectrum.h"

#include "host/cli/SpectrumAverage.h"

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
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Each pass joins neighbouring transforms of half the length. The result is not divided by n,
    // which callers must allow for.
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
    SpectrumAverage average(audio.numChannels(), frameSize);
    for (std::size_t c = 0; c < audio.numChannels(); ++c)
        average.add(c, audio.channels[c].data(), audio.channels[c].size());
    return average.levelsDb();
}
