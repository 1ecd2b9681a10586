#include "dsp/kqsp_compressor_ahead.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{
/// The compressor as the frame drives it at amount c.
void applyAmount(kqsp_compressor& compressor, float c)
{
    compressor.setAttack(0.0005f);
    compressor.setInputGain(10.0f * c);
    compressor.setOutputGain(18.0f * c);
    compressor.setRatio(1000.0f);
    compressor.setRelease(0.05f);
    compressor.setThreshold(-30.0f * c);
}

enum class Signal
{
    Noise,          // the envelope rises on some samples and is released on the others
    QuietThenBurst, // long below the threshold, then a sudden attack
    NotANumberInside,
    InfinityInside
};

std::vector<float> makeSignal(Signal signal, int length, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
    std::vector<float> x(length);
    for (int i = 0; i < length; ++i)
    {
        x[i] = noise(random);
        if (signal == Signal::QuietThenBurst && i < length / 2) x[i] *= 1e-4f;
    }
    if (signal == Signal::NotANumberInside) x[length / 3] = std::numeric_limits<float>::quiet_NaN();
    if (signal == Signal::InfinityInside) x[length / 3] = std::numeric_limits<float>::infinity();
    return x;
}

bool sameFloat(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

struct AheadCase
{
    float amount;
    Signal signal;
};

class KqspCompressorAhead : public ::testing::TestWithParam<AheadCase>
{
};

// The gain formed ahead, or the sample's own where it raises the envelope, gives the samples and the
// envelope of the per-sample fast forms, stereo and mono.
TEST_P(KqspCompressorAhead, GivesTheSamplesAndEnvelopeOfTheFastForms)
{
    const AheadCase c = GetParam();
    constexpr int kLength = 6000;
    const std::vector<float> left = makeSignal(c.signal, kLength, 3);
    const std::vector<float> right = makeSignal(c.signal, kLength, 4);
    kqsp_compressor plain, ahead, plainMono, aheadMono;
    for (kqsp_compressor* compressor : {&plain, &ahead, &plainMono, &aheadMono})
        applyAmount(*compressor, c.amount);
    for (int i = 0; i < kLength; ++i)
    {
        float wantLeft = 0.0f, wantRight = 0.0f;
        plain.processStereoFast(left[i], right[i], wantLeft, wantRight);
        kqsp_compressor_ahead step;
        step.prepare(ahead);
        const float gain = step.gain(ahead, ahead.stereoMagnitude(left[i], right[i]));
        ASSERT_TRUE(sameFloat(ahead.stereo(left[i], gain), wantLeft)) << "sample " << i;
        ASSERT_TRUE(sameFloat(ahead.stereo(right[i], gain), wantRight)) << "sample " << i;
        ASSERT_TRUE(sameFloat(ahead.getEnvelope(), plain.getEnvelope())) << "sample " << i;

        const float wantMono = plainMono.processFast(left[i]);
        kqsp_compressor_ahead monoStep;
        monoStep.prepare(aheadMono);
        const float monoGain = monoStep.gain(aheadMono, aheadMono.monoMagnitude(left[i]));
        ASSERT_TRUE(sameFloat(aheadMono.mono(left[i], monoGain), wantMono)) << "sample " << i;
        ASSERT_TRUE(sameFloat(aheadMono.getEnvelope(), plainMono.getEnvelope())) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AmountsAndSignals, KqspCompressorAhead,
    ::testing::Values(AheadCase{0.0f, Signal::Noise}, AheadCase{0.1f, Signal::Noise},
                      AheadCase{0.4f, Signal::Noise}, AheadCase{1.0f, Signal::Noise},
                      AheadCase{0.4f, Signal::QuietThenBurst}, AheadCase{1.0f, Signal::QuietThenBurst},
                      AheadCase{0.4f, Signal::NotANumberInside}, AheadCase{0.4f, Signal::InfinityInside}));
} // namespace
