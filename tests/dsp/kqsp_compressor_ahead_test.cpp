/*
 * Holds a gain formed in two calls, prepare before the sample's magnitude is passed and gain with
 * it, against processStereoFast and processFast. Both sides take the same signal and settings one
 * sample at a time, and outputs and envelope must agree at each sample. The envelope lives in the
 * compressor and carries over to the next sample, so prepare has to follow the previous sample's
 * gain.
 */
#include "dsp/kqsp_compressor_ahead.h"

#include "tests/dsp/kqspDetectorSignals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{
struct AheadCase
{
    float amount;
    DetectorSignal signal;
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
    const std::vector<float> left = makeDetectorSignal(c.signal, kLength, 3, 0.9f);
    const std::vector<float> right = makeDetectorSignal(c.signal, kLength, 4, 0.9f);
    // Each path needs its own compressor: a sample's step moves the envelope, so stereo and mono
    // on one object would advance it twice per sample.
    kqsp_compressor plain, ahead, plainMono, aheadMono;
    for (kqsp_compressor* compressor : {&plain, &ahead, &plainMono, &aheadMono})
        applyFrameAmount(*compressor, c.amount);
    for (int i = 0; i < kLength; ++i)
    {
        float wantLeft = 0.0f, wantRight = 0.0f;
        plain.processStereoFast(left[i], right[i], wantLeft, wantRight);
        kqsp_compressor_ahead step;
        step.prepare(ahead);
        const float gain = step.gain(ahead, ahead.stereoMagnitude(left[i], right[i]));
        ASSERT_TRUE(sameFloat(ahead.stereo(left[i], gain), wantLeft)) << "sample " << i;
        ASSERT_TRUE(sameFloat(ahead.stereo(right[i], gain), wantRight)) << "sample " << i;
        // Below the threshold the gain is 1 whatever the envelope, so the outputs alone could hide
        // a wrong envelope until a later sample crosses the threshold.
        ASSERT_TRUE(sameFloat(ahead.getEnvelope(), plain.getEnvelope())) << "sample " << i;

        const float wantMono = plainMono.processFast(left[i]);
        kqsp_compressor_ahead monoStep;
        monoStep.prepare(aheadMono);
        const float monoGain = monoStep.gain(aheadMono, aheadMono.monoMagnitude(left[i]));
        ASSERT_TRUE(sameFloat(aheadMono.mono(left[i], monoGain), wantMono)) << "sample " << i;
        ASSERT_TRUE(sameFloat(aheadMono.getEnvelope(), plainMono.getEnvelope())) << "sample " << i;
    }
}

// Amount 0 sets a 0 dB threshold, and noise within 0.9 never lifts the envelope above its start at
// 1, so that row runs without reduction. The odd values sit at sample 6000 / 3 = 2000. After the
// infinite one the next release forms inf - inf, and the envelope stays not-a-number from there
// on.
INSTANTIATE_TEST_SUITE_P(AmountsAndSignals, KqspCompressorAhead,
                         ::testing::Values(AheadCase{0.0f, DetectorSignal::Noise},
                                           AheadCase{0.1f, DetectorSignal::Noise},
                                           AheadCase{0.4f, DetectorSignal::Noise},
                                           AheadCase{1.0f, DetectorSignal::Noise},
                                           AheadCase{0.4f, DetectorSignal::QuietThenBurst},
                                           AheadCase{1.0f, DetectorSignal::QuietThenBurst},
                                           AheadCase{0.4f, DetectorSignal::NotANumberInside},
                                           AheadCase{0.4f, DetectorSignal::InfinityInside}));
} // namespace
