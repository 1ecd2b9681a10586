/*
 * Checks a band split that returns the low band and hands back the high band through a reference
 * argument. Most gain checks go through measureSplit, which feeds a sine, lets the filters settle
 * and reads the complex gain of both bands, so phase can be compared as well as level. The
 * remaining tests compare samples directly: chained splits, repeated frequency settings, and
 * silence after a reset. The split keeps filter state between calls, so two measurements on one
 * instance need a reset between them.
 */
#include "dsp/kqsp_filter_crossover_lr_4.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

namespace
{
/// Settled complex amplitude (relative to the input sine) of a signal over whole periods.
struct Measure
{
    std::complex<double> low, high;
};

/// Runs a unit sine of frequencyHz through the split for 1 s, then measures both outputs.
Measure measureSplit(kqsp_filter_crossover_lr_4& split, double frequencyHz, double rateHz)
{
    const double step = 2.0 * std::numbers::pi * frequencyHz / rateHz;
    const int settle = static_cast<int>(rateHz);
    const int periods = static_cast<int>(frequencyHz); // one second of whole periods
    // 1000 periods at 44100 Hz give 44100 samples. Over whole periods the double-frequency part of
    // the correlation below cancels, which leaves the amplitude alone.
    const int length = static_cast<int>(std::lround(periods * rateHz / frequencyHz));
    Measure m;
    for (int i = 0; i < settle + length; ++i)
    {
        const double phase = step * i;
        float high = 0.0f;
        const float low = split.processSplit(static_cast<float>(std::sin(phase)), high);
        if (i >= settle)
        {
            // Summing sin(phase) * e^(-i phase) over the window gives -i * length / 2, so the 2 /
            // length scale makes a unit pass-through read -i until the rotation after the loop.
            const std::complex<double> reference = std::polar(2.0 / length, -phase);
            m.low += double(low) * reference;
            m.high += double(high) * reference;
        }
    }
    // A sine is the imaginary part of e^(i phase): rotate so a pass-through reads 1.
    m.low *= std::complex<double>(0.0, 1.0);
    m.high *= std::complex<double>(0.0, 1.0);
    return m;
}

struct SplitCase
{
    float splitHz;
    float rateHz;
};

class KqspCrossoverAtSplit : public ::testing::TestWithParam<SplitCase>
{
};

// 0.4242 is the square of 0.6513, the gain of one section at its cutoff. As both bands have the
// same phase there, they add directly: 0.4242 + 0.4242 = 0.8485, about 1.4 dB below unity.
TEST_P(KqspCrossoverAtSplit, EachOutputIsPoint424InPhaseAndTheSumDips)
{
    const SplitCase c = GetParam();
    kqsp_filter_crossover_lr_4 split;
    split.setSampleRate(c.rateHz);
    split.setFrequency(c.splitHz);
    const Measure m = measureSplit(split, c.splitHz, c.rateHz);
    // (1 / (2 sinh(1 / (2 * 0.707))))^2 per path.
    EXPECT_NEAR(std::abs(m.low), 0.4242, 2e-3);
    EXPECT_NEAR(std::abs(m.high), 0.4242, 2e-3);
    EXPECT_NEAR(std::arg(m.low / m.high), 0.0, 1e-2);
    EXPECT_NEAR(std::abs(m.low + m.high), 0.8485, 3e-3);
}

INSTANTIATE_TEST_SUITE_P(SplitsAndRates, KqspCrossoverAtSplit,
                         ::testing::Values(SplitCase{1000.0f, 44100.0f}, SplitCase{200.0f, 44100.0f},
                                           SplitCase{5000.0f, 48000.0f}, SplitCase{1000.0f, 96000.0f}));

TEST(KqspCrossover, NewSplitSeparatesAt1000Hz)
{
    kqsp_filter_crossover_lr_4 split;
    const Measure bass = measureSplit(split, 100.0, 44100.0);
    EXPECT_NEAR(std::abs(bass.low), 1.0, 0.01);
    EXPECT_LT(std::abs(bass.high), 1e-3);
    // Clears what the 100 Hz run left in the delay lines, so the second measurement starts from
    // rest.
    split.reset();
    const Measure treble = measureSplit(split, 10000.0, 44100.0);
    EXPECT_LT(std::abs(treble.low), 1e-3);
    EXPECT_NEAR(std::abs(treble.high), 1.0, 0.01);
}

TEST(KqspCrossover, SumIsNearlyAllPassAwayFromTheSplit)
{
    // These frequencies keep well away from the 1000 Hz a new split starts with, where the sum
    // falls to about 0.85 and would miss the 0.02 tolerance.
    for (double hz : {50.0, 100.0, 10000.0, 15000.0})
    {
        kqsp_filter_crossover_lr_4 split;
        const Measure m = measureSplit(split, hz, 44100.0);
        EXPECT_NEAR(std::abs(m.low + m.high), 1.0, 0.02) << hz << " Hz";
    }
}

TEST(KqspCrossover, TwoSplitsAt100And10000HzPutA1kHzSineInTheMidBand)
{
    kqsp_filter_crossover_lr_4 lowSplit, highSplit;
    lowSplit.setFrequency(100.0f);
    highSplit.setFrequency(10000.0f);
    const double step = 2.0 * std::numbers::pi * 1000.0 / 44100.0;
    double lowPeak = 0.0, midPeak = 0.0, highPeak = 0.0;
    for (int i = 0; i < 88200; ++i)
    {
        // The high band of the lower split is the input of the upper one, so mid has passed the
        // high side at 100 Hz and the low side at 10000 Hz. The 1 kHz sine lies a decade from
        // both.
        float upper = 0.0f, high = 0.0f;
        const float low = lowSplit.processSplit(static_cast<float>(std::sin(step * i)), upper);
        const float mid = highSplit.processSplit(upper, high);
        if (i >= 44100)
        {
            lowPeak = std::max(lowPeak, double(std::fabs(low)));
            midPeak = std::max(midPeak, double(std::fabs(mid)));
            highPeak = std::max(highPeak, double(std::fabs(high)));
        }
    }
    EXPECT_NEAR(midPeak, 1.0, 0.02);
    EXPECT_LT(lowPeak, 1e-3);
    EXPECT_LT(highPeak, 1e-3);
}

// Equality is exact: a repeated setFrequency that cleared or altered the delay lines would make
// the two noise-fed outputs part at some sample.
TEST(KqspCrossover, SameFrequencyEveryControlTickLeavesOutputUntouched)
{
    kqsp_filter_crossover_lr_4 plain, retold;
    plain.setFrequency(440.0f);
    retold.setFrequency(440.0f);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (int i = 0; i < 4000; ++i)
    {
        if (i % 32 == 0) retold.setFrequency(440.0f);
        const float x = noise(random);
        float highPlain = 0.0f, highRetold = 0.0f;
        ASSERT_EQ(plain.processSplit(x, highPlain), retold.processSplit(x, highRetold));
        ASSERT_EQ(highPlain, highRetold);
    }
}

TEST(KqspCrossover, QIsStoredButSectionsKeepTheirs)
{
    kqsp_filter_crossover_lr_4 split;
    // The value is stored as given, without a mapping to another range, and the sections stay at
    // 0.707. The plain process call returns its input; the filtering happens in processSplit.
    split.setQNormalised(0.3f);
    EXPECT_EQ(split.getQ(), 0.3f);
    EXPECT_EQ(split.getLowSectionA().getQ(), 0.707f);
    EXPECT_EQ(split.process(0.625f), 0.625f);
}

TEST(KqspCrossover, SilenceAfterResetStaysAtOffsetLevelWithoutDenormals)
{
    kqsp_filter_crossover_lr_4 split;
    for (int i = 0; i < 1000; ++i)
    {
        float high = 0.0f;
        split.processSplit(i % 40 < 20 ? 1.0f : -1.0f, high);
    }
    split.reset();
    for (int i = 0; i < 200000; ++i)
    {
        float high = 0.0f;
        const float low = split.processSplit(0.0f, high);
        ASSERT_NE(std::fpclassify(low), FP_SUBNORMAL);
        ASSERT_NE(std::fpclassify(high), FP_SUBNORMAL);
        // The bound is not zero because the filters may idle at a tiny non-zero offset, which
        // keeps the recursion out of the subnormal range.
        ASSERT_LE(std::fabs(low), 1e-11f);
        ASSERT_LE(std::fabs(high), 1e-11f);
    }
}
} // namespace
