/*
 * Checks a one-pole smoother whose ticks each close a fixed fraction, 1 - coefficient, of the gap
 * between the current value and the target. The coefficient is exp(-interval / (seconds × rate)),
 * where the interval is the number of samples one tick stands for. Setting a target starts a
 * glide, while setting a value moves both current value and target and so ends any glide.
 */
#include "dsp/kqsp_smoother.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace
{
struct CoefficientCase
{
    float seconds;
    int interval;
    float rateHz;
    double expected; // exp(-interval / (seconds * rate))
};

class KqspSmootherCoefficient : public ::testing::TestWithParam<CoefficientCase>
{
};

// Each setter has to recompute from all three settings, whichever comes last. For 5 ms at 44100 Hz
// the time constant is 220.5 samples: interval 1 gives exp(-1 / 220.5) = 0.995475, and interval 32
// gives exp(-32 / 220.5) = 0.864914.
TEST_P(KqspSmootherCoefficient, MatchesOnePoleFormulaAfterSettingsInFrameOrder)
{
    const CoefficientCase c = GetParam();
    kqsp_smoother smoother;
    smoother.setUpdateInterval(c.interval);
    smoother.setTime(c.seconds);
    smoother.setSampleRate(c.rateHz);
    EXPECT_NEAR(smoother.getCoefficient(), c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(WorkedSettings, KqspSmootherCoefficient,
                         ::testing::Values(CoefficientCase{0.005f, 1, 44100.0f, 0.995475},
                                           CoefficientCase{0.005f, 32, 44100.0f, 0.864914},
                                           CoefficientCase{0.01f, 32, 44100.0f, 0.930008},
                                           CoefficientCase{0.005f, 32, 48000.0f, 0.875173}));

TEST(KqspSmoother, ConstructedCoefficientIsTheDefaultFiveMsAtOneSampleInterval)
{
    kqsp_smoother smoother;
    EXPECT_NEAR(smoother.getCoefficient(), 0.995475, 1e-6);
    EXPECT_EQ(smoother.getCurrent(), 0.0f);
    EXPECT_EQ(smoother.getTarget(), 0.0f);
}

TEST(KqspSmoother, FreshSmootherTicksZeroThenGlidesTowardNewTarget)
{
    kqsp_smoother smoother;
    EXPECT_EQ(smoother.tick(), 0.0f);
    smoother.setTarget(1.0f);
    const float first = smoother.tick();
    EXPECT_FLOAT_EQ(first, 1.0f - smoother.getCoefficient());
    float previous = first;
    // 5000 ticks are about 22 time constants, so what remains of the gap is far below the
    // tolerance. The bounds inside the loop also rule out overshoot and any step backwards.
    for (int i = 0; i < 5000; ++i)
    {
        const float value = smoother.tick();
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 1.0f);
        previous = value;
    }
    EXPECT_NEAR(previous, 1.0f, 1e-5f);
}

// The equality is exact, so a tick at rest must not round. A blend such as c × v + (1 - c) × v
// could drift by a last bit, whereas adding a fraction of a zero gap cannot.
TEST(KqspSmoother, TickAfterSetValueReturnsItExactly)
{
    kqsp_smoother smoother;
    smoother.setUpdateInterval(32);
    for (float v : {0.73f, -12.5f, 23544.68f, 1e-30f})
    {
        smoother.setValue(v);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(smoother.tick(), v);
    }
}

TEST(KqspSmoother, ProcessAimsAtItsInputAndGlides)
{
    kqsp_smoother smoother;
    const float out = smoother.process(2.0f);
    EXPECT_EQ(smoother.getTarget(), 2.0f);
    EXPECT_FLOAT_EQ(out, 2.0f * (1.0f - smoother.getCoefficient()));
}

// The exponents add up to 1 in both cases, 320 × 1/320 or 10 × 32/320, so the value falls to
// exp(-1), about 0.368.
TEST(KqspSmoother, GlideLastsTheSameInSecondsAtAnyUpdateInterval)
{
    // 10 ms at 32 kHz is 320 samples: 320 ticks at interval 1 or 10 ticks at interval 32.
    for (int interval : {1, 32})
    {
        kqsp_smoother smoother;
        smoother.setUpdateInterval(interval);
        smoother.setTime(0.01f);
        smoother.setSampleRate(32000.0f);
        smoother.setValue(1.0f);
        smoother.setTarget(0.0f);
        float value = 1.0f;
        for (int i = 0; i < 320 / interval; ++i)
            value = smoother.tick();
        EXPECT_NEAR(value, std::exp(-1.0), 1e-4) << "interval " << interval;
    }
}

// At 220.5 samples per time constant, a decay from 1 nears the smallest normal float after roughly
// 19000 ticks. It has to jump to zero there, since subnormal arithmetic can be very slow. The
// limit of 100000 ends the loop if the value ever stalls above zero.
TEST(KqspSmoother, DecayReachesExactlyZeroWithoutDenormals)
{
    for (float start : {1.0f, -1.0f})
    {
        kqsp_smoother smoother;
        smoother.setValue(start);
        smoother.setTarget(0.0f);
        int ticks = 0;
        float value = start;
        while (value != 0.0f && ticks < 100000)
        {
            value = smoother.tick();
            ASSERT_NE(std::fpclassify(value), FP_SUBNORMAL) << "tick " << ticks;
            ++ticks;
        }
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), 0u) << "start " << start; // +0.0, not -0.0
        EXPECT_LT(ticks, 100000);
        EXPECT_EQ(smoother.tick(), 0.0f);
    }
}

TEST(KqspSmoother, ResetAndRateChangeKeepValueAndTarget)
{
    kqsp_smoother smoother;
    // The value goes first because setting it also moves the target; in the other order the 0.75
    // would be lost.
    smoother.setValue(0.25f);
    smoother.setTarget(0.75f);
    smoother.reset();
    smoother.setSampleRate(96000.0f);
    EXPECT_EQ(smoother.getCurrent(), 0.25f);
    EXPECT_EQ(smoother.getTarget(), 0.75f);
    EXPECT_NEAR(smoother.getCoefficient(), std::exp(-1.0 / (0.005 * 96000.0)), 1e-6);
}
} // namespace
