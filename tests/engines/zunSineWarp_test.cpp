/*
 * Checks the sine-shaped engine, whose output is the sine of the input times an angular factor of
 * 2π times the cycles, at both ends of its knob and as constructed.
 */
#include "engines/zunSineWarp.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

TEST(ZunSineWarp, KnobZeroIsHalfACycleSoHalfScaleMapsToOne)
{
    zunSineWarp warp;
    warp.setKnob(kEngineKnob1, 0.0f);
    EXPECT_EQ(warp.getCycles(), 0.5f);
    EXPECT_EQ(warp.getAngularFactor(), std::numbers::pi);
    // Half scale at half a cycle is sin(π / 2), the peak.
    EXPECT_EQ(warp.process(0.5f), 1.0f);
    EXPECT_EQ(warp.process(-0.5f), -1.0f);
    EXPECT_NEAR(warp.process(1e-4f), std::numbers::pi * 1e-4, 1e-9); // small-signal gain π
}

// 4.5 cycles between 0 and full scale: nine turning points there, eighteen across −1 … +1.
TEST(ZunSineWarp, KnobOneFoldsNineTimesBetweenZeroAndFullScale)
{
    zunSineWarp warp;
    warp.setKnob(kEngineKnob1, 1.0f);
    EXPECT_EQ(warp.getCycles(), 4.5f);
    int turns = 0;
    float previous = warp.process(0.0f);
    float slope = 0.0f;
    for (int n = 1; n <= 1000; ++n)
    {
        const float y = warp.process(static_cast<float>(n) / 1000.0f);
        const float d = y - previous;
        // A turn is a change of sign between neighbouring steps; the zero start keeps the first
        // step from counting. The peaks lie at 1/18, 3/18 up to 17/18, far wider apart than the
        // 0.001 step.
        if (slope != 0.0f && (d > 0.0f) != (slope > 0.0f))
            ++turns;
        slope = d;
        previous = y;
    }
    EXPECT_EQ(turns, 9);
}

TEST(ZunSineWarp, ConstructionIsOneFullCycle)
{
    zunSineWarp warp;
    EXPECT_EQ(warp.getCycles(), 1.0f);
    EXPECT_EQ(warp.process(0.25f), 1.0f);
    EXPECT_NEAR(warp.process(0.5f), 0.0f, 1e-7f);
}
