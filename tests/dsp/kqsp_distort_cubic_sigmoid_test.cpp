#include "dsp/kqsp_distort_cubic_sigmoid.h"

#include "tests/dsp/kqspShaperInputs.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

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

INSTANTIATE_TEST_SUITE_P(
    Cases, KqspDistortCubicSigmoidValues,
    ::testing::Values(SigmoidCase{1.0f, 1.0f, 0.39f, 0.533871f}, // 9 × 0.39³
                      SigmoidCase{1.0f, 1.0f, 0.4f, 0.450790f},  // 9 × (0.4 − 0.7937)³ + 1
                      SigmoidCase{1.0f, 1.0f, 0.8f, 1.0f}, SigmoidCase{1.0f, 1.0f, -0.39f, -0.533871f},
                      SigmoidCase{1.0f, 1.0f, -0.8f, -1.0f}, SigmoidCase{1.0f, 0.5f, 0.0f, 0.0f},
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

// The curve as its pieces define it, branch by branch: the independent check of the one masked form.
float plainCubicSigmoid(float drive, float mix, float x)
{
    const float a = drive * x;
    if (a == 0.0f) return 0.0f;
    const float b = a < 0.0f ? -a : a;
    float s;
    if (b < 0.39685f)
        s = 9.0f * (b * b * b);
    else if (b > 0.7631f)
        s = 1.0f;
    else
    {
        const float d = b - 0.7937f;
        s = 9.0f * (d * d * d) + 1.0f;
    }
    const float wet = a > 0.0f ? s : -s;
    return mix * wet + (1.0f - mix) * x;
}

// process and the four-lane step (the block loops and the pair form of "Distort") must give the bits of
// the plain curve in every lane: inputs a few ulps around the three breakpoints (drive 1, where a is x),
// a stride through every bit pattern and the odd values, with a different drive and wet share in each
// lane (wet shares 0 and 1 among them). Which not-a-number comes out depends on the operand order.
TEST(KqspDistortCubicSigmoid, ProcessAndShapeGiveTheBitsOfThePlainCurveInEveryLane)
{
    const std::vector<float> inputs = kqspShaperInputs({0.39685f, 0.7631f, 0.7937f});

    const float drives[4] = {1.0f, 5.0f, 2.2f, 1.0f};
    const float wetShares[4] = {1.0f, 0.0f, 0.35f, 0.6f};
    kqsp_distort_cubic_sigmoid shapers[4];
    for (int lane = 0; lane < 4; ++lane)
    {
        shapers[lane].setDrive(drives[lane]);
        shapers[lane].setMix(wetShares[lane]);
    }
    const kqsp_simd::f32x4 gain = kqsp_simd::loadUnaligned4(drives),
                           wet = kqsp_simd::loadUnaligned4(wetShares);
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        // Each input goes through every lane in turn, beside three others.
        alignas(16) float x[4], y[4];
        for (int lane = 0; lane < 4; ++lane)
            x[lane] = inputs[(i + static_cast<size_t>(lane) * 977) % inputs.size()];
        kqsp_simd::store4(y, kqsp_distort_cubic_sigmoid::shape(kqsp_simd::load4(x), gain, wet));
        for (int lane = 0; lane < 4; ++lane)
        {
            const float expected = plainCubicSigmoid(drives[lane], wetShares[lane], x[lane]);
            const float processed = shapers[lane].process(x[lane]);
            if (std::isnan(expected))
            {
                ASSERT_TRUE(std::isnan(y[lane])) << "lane " << lane << " x " << x[lane];
                ASSERT_TRUE(std::isnan(processed)) << "x " << x[lane];
                continue;
            }
            ASSERT_EQ(std::bit_cast<std::uint32_t>(y[lane]), std::bit_cast<std::uint32_t>(expected))
                << "lane " << lane << " x " << x[lane] << " bits " << std::bit_cast<std::uint32_t>(x[lane]);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(processed), std::bit_cast<std::uint32_t>(expected))
                << "x " << x[lane] << " bits " << std::bit_cast<std::uint32_t>(x[lane]);
        }
    }
}
} // namespace
