#include "dsp/kqsp_distort_cubic_sigmoid.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

namespace
{
struct SigmoidCase
{
    float drive;
    float mix;
    float x;
    float expected;
};

class KqspDistortCubicSigmoidValues : public ::testing::TestWithParam<SigmoidCase>
{
};

TEST_P(KqspDistortCubicSigmoidValues, MatchTheWorkedValues)
{
    const SigmoidCase c = GetParam();
    kqsp_distort_cubic_sigmoid shaper;
    shaper.setDrive(c.drive);
    shaper.setMix(c.mix);
    EXPECT_NEAR(shaper.process(c.x), c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, KqspDistortCubicSigmoidValues,
                         ::testing::Values(SigmoidCase{1.0f, 1.0f, 0.39f, 0.533871f},   // 9 × 0.39³
                                           SigmoidCase{1.0f, 1.0f, 0.4f, 0.450790f},    // 9 × (0.4 − 0.7937)³ + 1
                                           SigmoidCase{1.0f, 1.0f, 0.8f, 1.0f},
                                           SigmoidCase{1.0f, 1.0f, -0.39f, -0.533871f},
                                           SigmoidCase{1.0f, 1.0f, -0.8f, -1.0f},
                                           SigmoidCase{1.0f, 0.5f, 0.0f, 0.0f},
                                           // The dry share takes the undriven input: 0.5 × 9 × 0.2³ + 0.5 × 0.1.
                                           SigmoidCase{2.0f, 0.5f, 0.1f, 0.086f}));

TEST(KqspDistortCubicSigmoid, StepsDownAtTheLowerPieceEnd)
{
    kqsp_distort_cubic_sigmoid shaper;
    shaper.setMix(1.0f);
    EXPECT_NEAR(shaper.process(0.396849f), 0.5625f, 1e-4f);
    EXPECT_NEAR(shaper.process(0.39685f), 0.4375f, 1e-4f);
}

TEST(KqspDistortCubicSigmoid, IsCutToOneAboveTheSaturationStart)
{
    kqsp_distort_cubic_sigmoid shaper;
    shaper.setMix(1.0f);
    EXPECT_LT(shaper.process(0.7631f), 1.0f);
    EXPECT_EQ(shaper.process(0.76311f), 1.0f);
}

TEST(KqspDistortCubicSigmoid, MixZeroPassesTheInputBitForBit)
{
    kqsp_distort_cubic_sigmoid shaper;
    shaper.setDrive(5.0f);
    for (float x : {0.3f, -0.3f, 1e-30f, 0.7999f, -3.0f, 1e-42f})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(shaper.process(x)), std::bit_cast<std::uint32_t>(x)) << x;
}
} // namespace
