/*
 * Pins down a lookup table that is built from a type and a range, then read by raw point or by a
 * position from 0 to 1. Points 0 to 1023 span the range and point 1024 repeats the last, so
 * position x lies at x * 1023 and is mixed from its two neighbours. A curve has to be built before
 * it is read, and each lookup also leaves its result behind as the last value.
 */
#include "params/kqsp_curve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace
{
std::unique_ptr<kqsp_curve> builtCurve(int type, float minimum, float maximum)
{
    auto curve = std::make_unique<kqsp_curve>();
    curve->build(type, minimum, maximum);
    return curve;
}
} // namespace

TEST(KqspCurve, ExponentialCurveEndsExactlyOnItsRange)
{
    const float ranges[][2] = {{1000.0f, 10000.0f}, {100.0f, 1000.0f}, {40.0f, 20000.0f}};
    for (const auto& range : ranges)
    {
        auto curve = builtCurve(kqsp_curve::kTypeExponential, range[0], range[1]);
        EXPECT_EQ(curve->lookup(0.0f), range[0]) << range[0];
        EXPECT_EQ(curve->lookup(1.0f), range[1]) << range[1];
        EXPECT_EQ(curve->getPoint(1024), curve->getPoint(1023));
    }
}

TEST(KqspCurve, ExponentialPointsFollowTheGeometricSeries)
{
    auto curve = builtCurve(kqsp_curve::kTypeExponential, 1000.0f, 10000.0f);
    for (int i : {0, 1, 100, 511, 512, 1000, 1022, 1023})
        EXPECT_FLOAT_EQ(curve->getPoint(i), 1000.0f * std::pow(10.0f, i / 1023.0f)) << i;
}

TEST(KqspCurve, LookupInterpolatesBetweenNeighbouringPoints)
{
    auto curve = builtCurve(kqsp_curve::kTypeExponential, 1000.0f, 10000.0f);
    const float midpoint = curve->lookup(0.5f);
    EXPECT_NEAR(midpoint, 3162.28f, 0.01f);
    // 0.5 * 1023 is 511.5, so points 511 and 512, about 3158.7 and 3165.8, weigh the same.
    EXPECT_FLOAT_EQ(midpoint, 0.5f * curve->getPoint(511) + 0.5f * curve->getPoint(512));
    // The two getPoint calls above must not disturb the value kept from the lookup.
    EXPECT_EQ(curve->getLastValue(), midpoint);
}

TEST(KqspCurve, DecibelCurveDependsOnTheMaximumExceptAtItsFirstPoint)
{
    auto input = builtCurve(kqsp_curve::kTypeDecibel, -40.0f, 6.0f);
    auto output = builtCurve(kqsp_curve::kTypeDecibel, -60.0f, 6.0f);
    EXPECT_EQ(input->getPoint(0), -40.0f);
    EXPECT_EQ(output->getPoint(0), -60.0f);
    for (int i = 1; i <= 1024; ++i)
        EXPECT_EQ(input->getPoint(i), output->getPoint(i)) << i;
    // The table does not rise from its first point: it drops from -40 at point 0 to -75.71 at
    // point 1 and is above -40 again at point 80.
    EXPECT_NEAR(input->getPoint(1), -75.71f, 0.005f);
    EXPECT_LT(input->getPoint(79), -40.0f);
    EXPECT_NEAR(input->getPoint(80), -39.99f, 0.005f);
    EXPECT_LT(output->getPoint(19), -60.0f);
    EXPECT_GT(output->getPoint(20), -60.0f);
    EXPECT_EQ(input->getPoint(1023), 6.0f);
    EXPECT_EQ(input->getPoint(1024), 6.0f);
}

TEST(KqspCurve, PositionsOutsideTheTableAreLimitedToItsEnds)
{
    auto curve = builtCurve(kqsp_curve::kTypeDecibel, -80.0f, 12.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN fails every ordered comparison, so the range check has to send it to the minimum
    // explicitly or by its form. 1e30 and infinity must be limited before they become an index,
    // since they fit no integer type.
    const struct
    {
        float x;
        float expected;
    } cases[] = {{-0.5f, -80.0f},  {-inf, -80.0f}, {nan, -80.0f},
                 {1.0001f, 12.0f}, {1e30f, 12.0f}, {inf, 12.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(curve->lookup(c.x), c.expected) << c.x;
}
