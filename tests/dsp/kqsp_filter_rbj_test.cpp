/*
 * Checks second-order low-pass and high-pass sections from two sides: the gain worked out from
 * their stored coefficients and the output they settle at when run. Both kinds are handled through
 * their common base, so the same parameterised test covers them. The other tests pin down what a
 * setter may disturb: a repeated frequency changes nothing, a new frequency keeps the delay line,
 * and a new rate clears it. The coefficients are floats, so tolerances widen at low cutoffs.
 */
#include "dsp/kqsp_filter_rbj.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace
{
bool isZeroOrNormal(double v)
{
    return std::fpclassify(v) != FP_SUBNORMAL;
}

/// Gain of the stored coefficients at DC (z = 1) and at half the rate (z = -1).
double dcGain(const kqsp_filter_rbj& f)
{
    return (double(f.getB0()) + f.getB1() + f.getB2()) / (1.0 + f.getA1() + f.getA2());
}
// At z = -1 the odd powers change sign, so b1 and a1 are subtracted. The leading 1 stands for a0,
// by which the stored coefficients are already divided.
double nyquistGain(const kqsp_filter_rbj& f)
{
    return (double(f.getB0()) - f.getB1() + f.getB2()) / (1.0 - f.getA1() + f.getA2());
}

/// Settled response to a constant and to an alternating +-1 input.
double settledDc(kqsp_filter_rbj& f)
{
    float out = 0.0f;
    for (int i = 0; i < 20000; ++i)
        out = f.processPlain(1.0f);
    return out;
}
double settledNyquist(kqsp_filter_rbj& f)
{
    float out = 0.0f;
    for (int i = 0; i < 20000; ++i)
        out = f.processPlain(i % 2 == 0 ? 1.0f : -1.0f);
    // The last input, at i = 19999, is -1, so a section that passes this frequency ends near -1;
    // the absolute value turns that into a gain.
    return std::fabs(out);
}

struct GainCase
{
    bool highPass;
    float frequencyHz;
    float rateHz;
    double tolerance; // float coefficients: the pass gain loses precision at low cutoffs
};

class KqspFilterRbjGain : public ::testing::TestWithParam<GainCase>
{
protected:
    void SetUp() override
    {
        const GainCase c = GetParam();
        // The cast gives the conditional a common type: pointers to two different derived classes
        // do not convert to each other, but both convert to the base. The pointer refers to a
        // fixture member and owns nothing.
        filter = c.highPass ? static_cast<kqsp_filter_rbj*>(&highPass) : &lowPass;
        filter->setSampleRate(c.rateHz);
        filter->setFrequency(c.frequencyHz);
    }
    kqsp_filter_rbj_low_pass lowPass;
    kqsp_filter_rbj_high_pass highPass;
    kqsp_filter_rbj* filter = nullptr;
};

TEST_P(KqspFilterRbjGain, LowPassPassesDcAndHighPassPassesHalfTheRate)
{
    const double passDc = GetParam().highPass ? 0.0 : 1.0;
    const double tolerance = GetParam().tolerance;
    EXPECT_NEAR(dcGain(*filter), passDc, tolerance);
    EXPECT_NEAR(nyquistGain(*filter), 1.0 - passDc, tolerance);
    EXPECT_NEAR(settledDc(*filter), passDc, 10.0 * tolerance);
    // Drops the delay line left by the constant input, so the alternating input starts from rest.
    filter->reset();
    EXPECT_NEAR(settledNyquist(*filter), 1.0 - passDc, 10.0 * tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, KqspFilterRbjGain,
    ::testing::Values(GainCase{false, 1000.0f, 44100.0f, 1e-5}, GainCase{false, 100.0f, 44100.0f, 1e-4},
                      GainCase{false, 10000.0f, 48000.0f, 1e-5}, GainCase{true, 1000.0f, 44100.0f, 1e-5},
                      GainCase{true, 100.0f, 44100.0f, 1e-4}, GainCase{true, 10000.0f, 96000.0f, 1e-5}));

TEST(KqspFilterRbj, ConstructedSectionIsUsableAt1000HzAndQ0707)
{
    kqsp_filter_rbj_low_pass lowPass;
    EXPECT_EQ(lowPass.getFrequency(), 1000.0f);
    EXPECT_EQ(lowPass.getQ(), 0.707f);
    EXPECT_NEAR(dcGain(lowPass), 1.0, 1e-5);
    kqsp_filter_rbj_low_pass told;
    // The detour over 1001 Hz makes the return to 1000 Hz a real change, even if setting an
    // unchanged frequency does nothing. The coefficients from construction must then equal those
    // the setter computes.
    told.setFrequency(1001.0f);
    told.setFrequency(1000.0f);
    EXPECT_EQ(told.getA1(), lowPass.getA1());
    EXPECT_EQ(told.getB0(), lowPass.getB0());
}

TEST(KqspFilterRbj, AlphaUsesHyperbolicSineBandwidth)
{
    // At the cutoff a section's gain is 1 / (2 sinh(1 / 2Q)): 0.6513 for Q 0.707, not 0.707.
    kqsp_filter_rbj_low_pass lowPass;
    const double w0 = 2.0 * 3.141592653589793 * 1000.0 / 44100.0;
    const double cr = std::cos(w0), ci = -std::sin(w0); // z^-1 on the unit circle
    const double c2r = std::cos(2 * w0), c2i = -std::sin(2 * w0);
    // Evaluates the transfer function at the cutoff with real and imaginary parts kept apart. b0
    // and the leading 1 are real, so they are absent from the imaginary sums; the gain is the
    // ratio of the two magnitudes.
    const double numR = lowPass.getB0() + lowPass.getB1() * cr + lowPass.getB2() * c2r;
    const double numI = lowPass.getB1() * ci + lowPass.getB2() * c2i;
    const double denR = 1.0 + lowPass.getA1() * cr + lowPass.getA2() * c2r;
    const double denI = lowPass.getA1() * ci + lowPass.getA2() * c2i;
    EXPECT_NEAR(std::hypot(numR, numI) / std::hypot(denR, denI), 0.65133, 1e-4);
}

// The mapping is Q = 1 + 10 * value, so 0.5 gives 6 and the lowest setting still has a Q of 1.
TEST(KqspFilterRbj, QNormalisedMapsZeroToOneAndOneToEleven)
{
    kqsp_filter_rbj_high_pass highPass;
    const float cases[][2] = {{0.0f, 1.0f}, {0.5f, 6.0f}, {1.0f, 11.0f}};
    for (const auto& c : cases)
    {
        highPass.setQNormalised(c[0]);
        EXPECT_EQ(highPass.getQ(), c[1]);
    }
}

TEST(KqspFilterRbj, SameFrequencyAgainLeavesOutputUntouched)
{
    // Both sections hear the same noise, and retold is also given its present frequency every 32
    // samples, starting with the first. Equality is exact, so any touch on its state or
    // coefficients shows.
    kqsp_filter_rbj_low_pass plain, retold;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (int i = 0; i < 2000; ++i)
    {
        if (i % 32 == 0) retold.setFrequency(1000.0f);
        const float x = noise(random);
        ASSERT_EQ(plain.process(x), retold.process(x)) << "sample " << i;
    }
}

TEST(KqspFilterRbj, FrequencyChangeKeepsDelayLineAndRateChangeClearsIt)
{
    kqsp_filter_rbj_low_pass lowPass;
    for (int i = 0; i < 100; ++i)
        lowPass.process(0.5f);
    // Taken after 100 samples of signal, so the delay line holds values that a clearing
    // setFrequency would visibly lose.
    const kqsp_filter_rbj::State before = lowPass.getState();
    lowPass.setFrequency(2000.0f);
    EXPECT_EQ(lowPass.getState(), before);
    lowPass.setSampleRate(48000.0f);
    EXPECT_EQ(lowPass.getState(), (kqsp_filter_rbj::State{}));
}

TEST(KqspFilterRbj, SilenceAfterSignalStaysAtOffsetLevelWithoutDenormals)
{
    kqsp_filter_rbj_low_pass lowPass;
    kqsp_filter_rbj_high_pass highPass;
    for (kqsp_filter_rbj* f :
         {static_cast<kqsp_filter_rbj*>(&lowPass), static_cast<kqsp_filter_rbj*>(&highPass)})
    {
        for (int i = 0; i < 1000; ++i)
            f->process(i % 50 < 25 ? 1.0f : -1.0f);
        for (int i = 0; i < 200000; ++i)
        {
            const float out = f->process(0.0f);
            ASSERT_TRUE(isZeroOrNormal(out)) << "sample " << i;
            for (float s : f->getState())
                ASSERT_TRUE(isZeroOrNormal(s)) << "sample " << i;
        }
        f->reset();
        for (int i = 0; i < 10000; ++i)
        {
            const float out = f->process(0.0f);
            ASSERT_TRUE(isZeroOrNormal(out));
            // After a reset the output may sit at a tiny offset but no higher. The loop before the
            // reset sets no level bound, since its tail starts from a full-scale square wave.
            ASSERT_LE(std::fabs(out), 1e-11f);
        }
    }
}
} // namespace
