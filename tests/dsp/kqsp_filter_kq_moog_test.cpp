/*
 * Checks a resonant ladder low-pass: the level it settles at, how Q and cutoff turn into feedback,
 * and how it behaves at extreme cutoffs and in silence. Cutoff in Hz becomes a relative cutoff, 2
 * * cutoff / rate, from which both the stage feedback and the overall feedback follow, so a rate
 * change has to recompute them while the cutoff in Hz stays. The instances also share the sign of
 * a small offset, so the output of one can depend on calls made to another.
 */
#include "dsp/kqsp_filter_kq_moog.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace
{
// The "FiltFreq" default as the frame hands it over: 20000 Hz warped to 23544.68 Hz.
constexpr float openCutoffHz = 23544.68f;

struct SettleCase
{
    float cutoffHz;
    float input;
    float settled;
};

class KqspMoogSettle : public ::testing::TestWithParam<SettleCase>
{
};

// With no resonance the settled output is twice the input, whatever the cutoff: 0.25 gives 0.5. An
// input of 1.0 gives 0.99 instead of 2, which is twice an input limit of 0.495.
TEST_P(KqspMoogSettle, DcInputSettlesAtDoubleUpToTheInputLimit)
{
    const SettleCase c = GetParam();
    kqsp_filter_kq_moog ladder;
    ladder.setFrequency(c.cutoffHz);
    float out = 0.0f;
    for (int i = 0; i < 44100; ++i)
        out = ladder.process(c.input);
    EXPECT_NEAR(out, c.settled, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(WorkedValues, KqspMoogSettle,
                         ::testing::Values(SettleCase{20000.0f, 0.25f, 0.5f},
                                           SettleCase{20000.0f, 1.0f, 0.99f},
                                           SettleCase{1000.0f, -0.25f, -0.5f},
                                           SettleCase{1000.0f, -1.0f, -0.99f}));

TEST(KqspMoog, ResonanceIsPointFourOfQ)
{
    kqsp_filter_kq_moog ladder;
    EXPECT_EQ(ladder.getResonance(), 0.0f);
    EXPECT_EQ(ladder.getFeedback(), 0.0);
    ladder.setQ(1.0f);
    EXPECT_EQ(ladder.getResonance(), 0.4f);
    ladder.setQ(0.4f);
    EXPECT_EQ(ladder.getResonance(), 0.16f);
    // The normalised range ends at a resonance of 4.2, which is what a Q of 10.5 gives at 0.4 per
    // unit.
    ladder.setQNormalised(1.0f);
    EXPECT_EQ(ladder.getResonance(), 4.2f);
    ladder.setQNormalised(0.0f);
    EXPECT_EQ(ladder.getResonance(), 0.0f);
}

TEST(KqspMoog, FeedbackShrinksWithCutoff)
{
    kqsp_filter_kq_moog ladder;
    ladder.setQNormalised(1.0f);
    ladder.setFrequency(1000.0f);
    // Here f is about 0.0526, so the overall feedback is 4.2 * (1 - 0.15 * 0.00277), about 4.1983,
    // and the stage feedback is about 0.9474.
    const double f = 1.16 * 2.0 * 1000.0 / 44100.0;
    EXPECT_NEAR(ladder.getFeedback(), 4.2 * (1.0 - 0.15 * f * f), 1e-6);
    EXPECT_NEAR(ladder.getStageFeedback(), 1.0 - f, 1e-9);
}

TEST(KqspMoog, RateChangeKeepsCutoffInHzAndClearsStages)
{
    kqsp_filter_kq_moog ladder;
    ladder.setFrequency(5000.0f);
    for (int i = 0; i < 100; ++i)
        ladder.process(0.3f);
    ladder.setSampleRate(96000.0f);
    EXPECT_EQ(ladder.getFrequency(), 5000.0f);
    EXPECT_NEAR(ladder.getRelativeCutoff(), 2.0 * 5000.0 / 96000.0, 1e-8);
    // The stages start again from zero, unlike the cutoff in Hz, which survives the rate change.
    EXPECT_EQ(ladder.getState(), (kqsp_filter_kq_moog::State{}));
}

struct RateCase
{
    float rateHz;
    double relativeCutoff; // fc for the open cutoff
};

class KqspMoogOpenCutoff : public ::testing::TestWithParam<RateCase>
{
};

// Below 44100 Hz the relative cutoff is held at its 44100 Hz value, 1.0678. There f = 1.16 *
// 1.0678 = 1.2386, so the stage feedback is -0.2386, just inside the -0.25 limit. Without the cap,
// 22050 Hz would give f = 2.477 and a stage feedback of -1.477, whose magnitude is above 1. Noise
// up to 2 in magnitude drives the input far into its limit.
TEST_P(KqspMoogOpenCutoff, StaysBoundedAndNeverExceedsItsFcAt44100)
{
    const RateCase c = GetParam();
    for (float resonance : {0.0f, 0.5f, 1.0f})
    {
        kqsp_filter_kq_moog ladder;
        ladder.setSampleRate(c.rateHz);
        ladder.setFrequency(openCutoffHz);
        ladder.setQNormalised(resonance);
        EXPECT_NEAR(ladder.getRelativeCutoff(), c.relativeCutoff, 1e-6);
        EXPECT_GT(ladder.getStageFeedback(), -0.25);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> noise(-2.0f, 2.0f);
        double peak = 0.0;
        for (int i = 0; i < 48000; ++i)
        {
            const float out = ladder.process(noise(random));
            ASSERT_TRUE(std::isfinite(out)) << "sample " << i;
            peak = std::max(peak, double(std::fabs(out)));
        }
        EXPECT_LT(peak, 1.2) << "resonance " << resonance;
    }
}

INSTANTIATE_TEST_SUITE_P(HostRates, KqspMoogOpenCutoff,
                         ::testing::Values(RateCase{22050.0f, 2.0 * 23544.68 / 44100.0},
                                           RateCase{32000.0f, 2.0 * 23544.68 / 44100.0},
                                           RateCase{44100.0f, 2.0 * 23544.68 / 44100.0},
                                           RateCase{48000.0f, 2.0 * 23544.68 / 48000.0},
                                           RateCase{96000.0f, 2.0 * 23544.68 / 96000.0}));

TEST(KqspMoog, FcAtAndAbove44100IsExactlyTwiceCutoffOverRate)
{
    for (float rateHz : {44100.0f, 48000.0f, 96000.0f})
    {
        kqsp_filter_kq_moog ladder;
        ladder.setSampleRate(rateHz);
        ladder.setFrequency(openCutoffHz);
        // Exact equality needs the same arithmetic as the filter: the float cutoff widened to
        // double, then multiplied by the inverse rate. Dividing by the rate could differ in the
        // last bit.
        EXPECT_EQ(ladder.getRelativeCutoff(), 2.0 * openCutoffHz * ladder.getInverseSampleRate());
    }
}

// Both filters have the same settings and cleared stages, so opposite first outputs mean that the
// sign flips across instances. The check holds whichever sign earlier calls left behind.
TEST(KqspMoog, AnyInstanceFlipsTheSharedOffset)
{
    kqsp_filter_kq_moog first, second;
    first.setFrequency(openCutoffHz);
    second.setFrequency(openCutoffHz);
    // From cleared stages with silence the first output is the offset scaled by the input gain.
    const float a = first.process(0.0f);
    const float b = second.process(0.0f);
    EXPECT_NE(a, 0.0f);
    EXPECT_EQ(b, -a);
}

TEST(KqspMoog, DecayIntoSilenceStaysAtOffsetLevelWithoutDenormals)
{
    for (float cutoffHz : {107.11f, 2523.16f, openCutoffHz})
    {
        kqsp_filter_kq_moog ladder;
        ladder.setFrequency(cutoffHz);
        ladder.setQNormalised(0.3f);
        for (int i = 0; i < 2000; ++i)
            ladder.process(i % 100 < 50 ? 0.8f : -0.8f);
        for (int i = 0; i < 200000; ++i)
        {
            ASSERT_NE(std::fpclassify(ladder.process(0.0f)), FP_SUBNORMAL);
            for (double s : ladder.getState())
                ASSERT_NE(std::fpclassify(s), FP_SUBNORMAL);
        }
        // The level bound applies from a reset on, because the tail above begins at signal level;
        // that loop checks outputs and stage values for subnormals.
        ladder.reset();
        for (int i = 0; i < 20000; ++i)
        {
            const float out = ladder.process(0.0f);
            ASSERT_NE(std::fpclassify(out), FP_SUBNORMAL);
            ASSERT_LE(std::fabs(out), 1e-4f) << cutoffHz << " Hz, sample " << i;
        }
    }
}
} // namespace
