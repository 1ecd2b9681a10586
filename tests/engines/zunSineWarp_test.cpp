/*
 * Checks a waveshaper whose output is sin(x × 2πk), with the cycle count k set by one knob. The
 * first tests use settings that can be worked by hand: k is 0.5 at knob 0, 4.5 at knob 1 and 1 on
 * construction. The last holds the sample, block and pair forms to std::sin computed in double,
 * bit for bit except for NaNs.
 */
#include "engines/zunSineWarp.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

TEST(ZunSineWarp, KnobZeroIsHalfACycleSoHalfScaleMapsToOne)
{
    zunSineWarp warp;
    warp.setKnob(kEngineKnob1, 0.0f);
    EXPECT_EQ(warp.getCycles(), 0.5f);
    EXPECT_EQ(warp.getAngularFactor(), std::numbers::pi);
    // 0.5 × π is a quarter turn, where the sine peaks at 1.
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
        // A turn is a sign change between successive steps; the initial slope of 0 keeps the first
        // step from counting. sin(9πx) turns at x = 1/18, 3/18 … 17/18, about 111 steps apart.
        if (slope != 0.0f && (d > 0.0f) != (slope > 0.0f)) ++turns;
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

// process, the block form and the pair form all give the library's float(sin(x × 2πk)): across the
// range at several knob values (knobs are not clamped, so 3 too), and at the arguments the polynomial
// leaves to the library (huge, infinite, not a number).
TEST(ZunSineWarp, EveryFormGivesTheLibrarysSine)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> inputs = {0.0f, -0.0f, 1e-45f, 1e-20f, 1.0f, -1.0f,
                                 3.5f, 1e6f,  1e30f,  -1e30f, inf,  -inf};
    for (int n = -2000; n <= 2000; ++n)
        inputs.push_back(static_cast<float>(n) / 1999.0f);
    // Any NaN matches any other; all else is compared as bits, so −0 and +0 differ.
    const auto same = [](float got, float want)
    {
        return std::isnan(want) ? std::isnan(got)
                                : std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(want);
    };
    for (float knob : {0.0f, 0.3f, 0.77f, 1.0f, 3.0f})
    {
        zunSineWarp warp, right;
        warp.setKnob(kEngineKnob1, knob);
        right.setKnob(kEngineKnob1, knob);
        std::vector<float> block = inputs;
        warp.processBlock(block.data(), static_cast<int>(block.size()));
        for (std::size_t i = 0; i < inputs.size(); ++i)
        {
            const float x = inputs[i];
            // The product stays in double and only the sine is rounded to float; rounding earlier
            // could change the last bits.
            const float want = static_cast<float>(std::sin(static_cast<double>(x) * warp.getAngularFactor()));
            alignas(16) float lanes[4];
            // Lane 0 belongs to warp and lane 1 to right; opposite signs expose swapped lanes.
            kqsp_simd::store4(lanes, warp.processPair(right, kqsp_simd::make4(x, -x, 0.0f, 0.0f)));
            const float wantRight =
                static_cast<float>(std::sin(static_cast<double>(-x) * warp.getAngularFactor()));
            EXPECT_TRUE(same(warp.process(x), want)) << knob << " " << x;
            EXPECT_TRUE(same(block[i], want)) << knob << " " << x;
            EXPECT_TRUE(same(lanes[0], want)) << knob << " " << x;
            EXPECT_TRUE(same(lanes[1], wantRight)) << knob << " " << -x;
        }
    }
}
