/*
 * Checks the spectrum code against results known beforehand: the transform against the directly
 * computed sum, averaged levels against sines of known amplitude and against silence. The
 * streaming average is compared with itself, fed once as a whole and then in pieces, since block
 * boundaries must not alter the result.
 */
#include "host/cli/Spectrum.h"
#include "host/cli/SpectrumAverage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

// The sum has a negative exponent and no division by n, so this fixes both the direction and the
// scaling of the transform.
TEST(Spectrum, FftEqualsTheDefiningSum)
{
    const std::size_t n = 64;
    std::vector<std::complex<double>> data(n);
    for (std::size_t i = 0; i < n; ++i)
        data[i] = {std::sin(0.3 * i) + 0.25 * std::cos(1.7 * i), 0.1 * static_cast<double>(i % 5)};
    // fft overwrites its argument, so the sum needs a copy of the input.
    const auto input = data;
    Spectrum::fft(data);
    for (std::size_t k = 0; k < n; ++k)
    {
        std::complex<double> sum = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            sum += input[i] * std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k * i) / n);
        EXPECT_NEAR(std::abs(data[k] - sum), 0.0, 1e-9) << k;
    }
}

// Bin 64 of 1024 is a period of 16 samples, so each frame holds 64 whole cycles. Amplitude 1 is
// then 0 dB, and eight bins away hardly anything may leak.
TEST(Spectrum, AFullScaleSineOnABinReadsZeroDbThereAndFarLessElsewhere)
{
    const std::size_t frame = 1024;
    const std::size_t bin = 64;
    AudioBuffer audio;
    audio.sampleRateHz = 48000.0;
    audio.channels.assign(2, std::vector<float>(frame * 8));
    for (std::size_t i = 0; i < audio.numFrames(); ++i)
        audio.channels[0][i] = audio.channels[1][i] =
            static_cast<float>(std::sin(2.0 * std::numbers::pi * bin * static_cast<double>(i) / frame));
    const std::vector<double> levels = Spectrum::averagedLevelsDb(audio, frame);
    // Bins 0 to frame / 2 inclusive: 513 levels for 1024 samples.
    ASSERT_EQ(levels.size(), frame / 2 + 1);
    EXPECT_NEAR(levels[bin], 0.0, 0.01);
    EXPECT_LT(levels[bin + 8], -100.0);
}

TEST(Spectrum, SilenceGivesTheFloor)
{
    // The 100 samples are fewer than one frame of 256, and the floor is expected exactly, not as
    // the logarithm of zero.
    AudioBuffer audio;
    audio.channels.assign(1, std::vector<float>(100, 0.0f));
    for (double level : Spectrum::averagedLevelsDb(audio, 256))
        EXPECT_EQ(level, Spectrum::kFloorDb);
}

TEST(SpectrumAverage, StreamedInAnyBlocksGivesTheSameAsAtOnceAndALongHopStillReadsTheSine)
{
    const std::size_t frame = 256;
    // 5197 samples: 20 frames and 77 samples left over, so the end falls inside a frame.
    std::vector<float> sine(frame * 20 + 77);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(
            0.5 * std::sin(2.0 * std::numbers::pi * 16.0 * static_cast<double>(i) / frame));
    for (const std::size_t hop : {std::size_t{0}, frame, frame * 3})
    {
        SpectrumAverage whole(1, frame, hop);
        whole.add(0, sine.data(), sine.size());
        const std::vector<double> expected = whole.levelsDb();
        // Half amplitude is about -6.02 dB, also when a hop of three frames passes over samples.
        EXPECT_NEAR(expected[16], 20.0 * std::log10(0.5), 0.01) << hop;
        // Single samples, pieces of a frame, and blocks longer than a frame.
        for (const std::size_t block : {std::size_t{1}, std::size_t{37}, frame + 3})
        {
            SpectrumAverage streamed(1, frame, hop);
            // The last block is cut to what remains: 17 samples for blocks of 37.
            for (std::size_t at = 0; at < sine.size(); at += block)
                streamed.add(0, sine.data() + at, std::min(block, sine.size() - at));
            // Exact equality of the doubles, with no tolerance for a different order of summing.
            EXPECT_EQ(streamed.levelsDb(), expected) << "hop " << hop << ", blocks of " << block;
        }
    }
}
