#include "dsp/kqsp_limit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace
{
// The limit as a reader states it: above upper gives upper, else below lower gives lower, else a.
float plainLimit(float a, float lower, float upper)
{
    if (a > upper) return upper;
    if (a < lower) return lower;
    return a;
}

// The float and the four-lane form give the plain limit's bits for every pair of limits and input of the
// table: signed zeros at zero limits, infinities, not-a-numbers and a lower limit above the upper one.
TEST(KqspLimit, FloatAndFourLanesGiveThePlainLimitsBits)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float limits[][2] = {{-1.0f, 1.0f}, {-0.5f, 0.25f}, {0.0f, 0.0f}, {-0.0f, -0.0f},
                               {-0.0f, 0.0f}, {0.4f, -0.6f},  {-inf, inf}};
    const float inputs[] = {0.0f,    -0.0f, 0.25f, -0.5f, 0.5f, -0.6f, 0.4f, 1e-45f,
                            -1e-45f, 3.0f,  -3.0f, 1e30f, inf,  -inf,  nan,  -nan};
    for (const auto& limit : limits)
    {
        const float lower = limit[0], upper = limit[1];
        for (float a : inputs)
        {
            const std::uint32_t want = std::bit_cast<std::uint32_t>(plainLimit(a, lower, upper));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(kqsp_limit(a, lower, upper)), want)
                << a << " in " << lower << " … " << upper;
            alignas(16) float lanes[4];
            kqsp_simd::store4(lanes, kqsp_limit(kqsp_simd::make4(0.0f, a, 1.0f, -1.0f),
                                                kqsp_simd::fill4(lower), kqsp_simd::fill4(upper)));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes[1]), want) << a << " in " << lower << " … " << upper;
        }
    }
}
} // namespace
