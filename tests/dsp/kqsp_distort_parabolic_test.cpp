#include "dsp/kqsp_distort_parabolic.h"

#include <gtest/gtest.h>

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
                         ::testing::Values(ShapeCase{1.0f, 0.2f, 0.4f, 0.0f},           // linear piece, gain 2
                                           ShapeCase{1.0f, 0.5f, 0.916667f, 1e-6f},     // (3 − 0.25) / 3
                                           ShapeCase{1.0f, -0.5f, -0.916667f, 1e-6f},
                                           ShapeCase{1.0f, 0.7f, 1.0f, 0.0f},           // above the upper knee
                                           ShapeCase{1.0f, -0.7f, -1.0f, 0.0f},
                                           ShapeCase{1.5f, 0.1f, 0.3f, 1e-7f},          // drive scales the input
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
} // namespace
