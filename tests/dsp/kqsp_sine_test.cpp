#include "dsp/kqsp_sine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{
/// Both lanes through the pair, each compared with the library sine rounded to a float, bit for bit.
void expectSameAsLibrary(double a, double b)
{
    alignas(16) float got[4];
    _mm_store_ps(got, kqsp_sinToFloatPair(_mm_setr_pd(a, b)));
    for (int lane = 0; lane < 2; ++lane)
    {
        const double t = lane == 0 ? a : b;
        const float want = static_cast<float>(std::sin(t));
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got[lane])) << "t = " << t;
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(got[lane]), std::bit_cast<uint32_t>(want))
                << "t = " << t << " got " << got[lane] << " want " << want;
    }
}
} // namespace

TEST(KqspSine, MatchesTheRoundedLibrarySineOnSpecialArguments)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double cases[] = {0.0,      -0.0,       1e-300, -4.9e-324, 1e-20,    1.4e-8,   1.5e-8,
                            1e-7,     0.5,        1.0,    M_PI / 4,  M_PI / 2, M_PI,     3 * M_PI / 2,
                            2 * M_PI, 100 * M_PI, 1e3,    1e5,       524287.9, 524288.0, 524288.1,
                            1e6,      1e30,       -1e30,  inf,       -inf,     nan};
    for (double a : cases)
        for (double b : {0.0, a, -a})
            expectSameAsLibrary(a, b);
}

TEST(KqspSine, MatchesTheRoundedLibrarySineOnMillionsOfWarpArguments)
{
    // Band samples (floats) times the angular factors the "FREQ" knob gives, as the engine forms them.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> knob(0.0f, 1.0f);
    std::uniform_real_distribution<float> exponent(-30.0f, 4.0f);
    std::uniform_int_distribution<int> sign(0, 1);
    int failures = 0;
    for (int i = 0; i < 4000000 && failures < 20; ++i)
    {
        const double factor = static_cast<double>(4.0f * knob(random) + 0.5f) * 6.283185307179586476925;
        float x = std::exp2(exponent(random));
        if (sign(random)) x = -x;
        const double t = static_cast<double>(x) * factor;
        alignas(16) float got[4];
        _mm_store_ps(got, kqsp_sinToFloatPair(_mm_set1_pd(t)));
        const float want = static_cast<float>(std::sin(t));
        if (std::bit_cast<uint32_t>(got[0]) != std::bit_cast<uint32_t>(want))
        {
            ++failures;
            ADD_FAILURE() << "t = " << t << " got " << got[0] << " want " << want;
        }
    }
}

TEST(KqspSine, MatchesTheRoundedLibrarySineNearMultiplesOfHalfPi)
{
    for (int k = -2000; k <= 2000; ++k)
        for (double offset : {0.0, 1e-12, -1e-12, 1e-9, -1e-6, 1e-3})
        {
            const double t = k * (M_PI / 2) + offset;
            expectSameAsLibrary(t, std::nextafter(t, 1e9));
        }
}
