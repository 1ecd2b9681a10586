#include "dsp/kqsp_distort_parabolic.h"

#include "tests/dsp/kqspShaperInputs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
struct ShapeCase
{
    float drive;
    float x;
    float expected;
    float tolerance; // 0 = exact
};

class KqspDistortParabolicValues : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(KqspDistortParabolicValues, MatchTheWorkedValues)
{
    const ShapeCase c = GetParam();
    kqsp_distort_parabolic shaper;
    shaper.setDrive(c.drive);
    const float y = shaper.process(c.x);
    if (c.tolerance == 0.0f)
        EXPECT_EQ(y, c.expected);
    else
        EXPECT_NEAR(y, c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, KqspDistortParabolicValues,
                         ::testing::Values(ShapeCase{1.0f, 0.2f, 0.4f, 0.0f},       // linear piece, gain 2
                                           ShapeCase{1.0f, 0.5f, 0.916667f, 1e-6f}, // (3 − 0.25) / 3
                                           ShapeCase{1.0f, -0.5f, -0.916667f, 1e-6f},
                                           ShapeCase{1.0f, 0.7f, 1.0f, 0.0f}, // above the upper knee
                                           ShapeCase{1.0f, -0.7f, -1.0f, 0.0f},
                                           ShapeCase{1.5f, 0.1f, 0.3f, 1e-7f}, // drive scales the input
                                           ShapeCase{16.5f, 1.0f, 1.0f, 0.0f},
                                           ShapeCase{16.5f, -1.0f, -1.0f, 0.0f},
                                           ShapeCase{1.0f, 0.0f, 0.0f, 0.0f}));

TEST(KqspDistortParabolic, PiecesMeetAtBothKnees)
{
    kqsp_distort_parabolic shaper;
    EXPECT_NEAR(shaper.process(0.3333329f), shaper.process(0.3333336f), 1e-5f);
    EXPECT_NEAR(shaper.process(0.6666659f), shaper.process(0.6666666f), 1e-5f);
    EXPECT_NEAR(shaper.process(1.0f / 3.0f), 2.0f / 3.0f, 1e-5f);
}

TEST(KqspDistortParabolic, IsOddRisingAndBoundedByOne)
{
    kqsp_distort_parabolic shaper;
    shaper.setDrive(3.0f);
    float previous = -1.0f;
    for (int n = -2000; n <= 2000; ++n)
    {
        const float x = static_cast<float>(n) / 1000.0f;
        const float y = shaper.process(x);
        EXPECT_GE(y, previous) << x;
        EXPECT_LE(y, 1.0f) << x;
        EXPECT_GE(y, -1.0f) << x;
        EXPECT_EQ(shaper.process(-x), -y) << x;
        previous = y;
    }
}

TEST(KqspDistortParabolic, IgnoresMix)
{
    kqsp_distort_parabolic shaper;
    shaper.setMix(0.0f);
    EXPECT_EQ(shaper.process(0.2f), 0.4f);
}

// The curve as its pieces define it, branch by branch: the independent check of the one masked form.
float plainParabolic(float drive, float x)
{
    const float a = drive * x;
    const float b = a < 0.0f ? -a : a;
    if (b < std::bit_cast<float>(std::uint32_t{0x3eaaaa9f})) return 2.0f * a;
    if (b > std::bit_cast<float>(std::uint32_t{0x3f2aaa9f})) return a > 0.0f ? 1.0f : -1.0f;
    const float d = 2.0f - 3.0f * b;
    const float y = (3.0f - d * d) / 3.0f;
    return a > 0.0f ? y : -y;
}

// process and the four-lane step (the block loops and the pair form of "Saturate") must give the bits
// of the plain curve in every lane, a not-a-number's sign and payload included: inputs a few ulps around
// both knees (drive 1, where a is x), a stride through every bit pattern, and the odd values, with a
// different drive in each lane.
TEST(KqspDistortParabolic, ProcessAndShapeGiveTheBitsOfThePlainCurveInEveryLane)
{
    const std::vector<float> inputs =
        kqspShaperInputs({std::bit_cast<float>(std::uint32_t{0x3eaaaa9f}),
                          std::bit_cast<float>(std::uint32_t{0x3f2aaa9f}), 1.0f / 3.0f, 2.0f / 3.0f});

    const float drives[4] = {1.0f, 1.5f, 16.5f, 5.25f};
    kqsp_distort_parabolic shapers[4];
    for (int lane = 0; lane < 4; ++lane)
        shapers[lane].setDrive(drives[lane]);
    const kqsp_simd::f32x4 gain = kqsp_simd::loadUnaligned4(drives);
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        // Each input goes through every lane in turn, beside three others.
        alignas(16) float x[4], y[4];
        for (int lane = 0; lane < 4; ++lane)
            x[lane] = inputs[(i + static_cast<size_t>(lane) * 977) % inputs.size()];
        kqsp_simd::store4(y, kqsp_distort_parabolic::shape(kqsp_simd::load4(x), gain));
        for (int lane = 0; lane < 4; ++lane)
        {
            const std::uint32_t plain = std::bit_cast<std::uint32_t>(plainParabolic(drives[lane], x[lane]));
            ASSERT_EQ(std::bit_cast<std::uint32_t>(y[lane]), plain)
                << "lane " << lane << " x " << x[lane] << " bits " << std::bit_cast<std::uint32_t>(x[lane]);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(shapers[lane].process(x[lane])), plain)
                << "x " << x[lane] << " bits " << std::bit_cast<std::uint32_t>(x[lane]);
        }
    }
}
} // namespace
