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
constexpr double kTwoPi = 6.283185307179586476925;

/// The "Warp" engine's angular factor for a "FREQ" knob value, formed as the engine forms it.
double warpFactor(float knob)
{
    return static_cast<double>(4.0f * knob + 0.5f) * kTwoPi;
}

/// Both lanes through the pair, each compared with the library sine rounded to a float, bit for bit.
void expectSameAsLibrary(double a, double b)
{
    alignas(16) float got[4];
    kqsp_simd::store4(got, kqsp_sinToFloatPair(kqsp_simd::make2(a, b)));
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
    // Band samples (floats) and the angular factors the "FREQ" knob gives, multiplied in the pair as the
    // engine's process multiplies them.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> knob(0.0f, 1.0f);
    std::uniform_real_distribution<float> exponent(-30.0f, 4.0f);
    std::uniform_int_distribution<int> sign(0, 1);
    int failures = 0;
    for (int i = 0; i < 4000000 && failures < 20; ++i)
    {
        const double factor = warpFactor(knob(random));
        float x = std::exp2(exponent(random));
        if (sign(random)) x = -x;
        alignas(16) float got[4];
        kqsp_simd::store4(got, kqsp_sinOfProductToFloatPair(kqsp_simd::fill2(x), kqsp_simd::fill2(factor)));
        const float want = static_cast<float>(std::sin(static_cast<double>(x) * factor));
        if (std::bit_cast<uint32_t>(got[0]) != std::bit_cast<uint32_t>(want))
        {
            ++failures;
            ADD_FAILURE() << "x = " << x << " factor " << factor << " got " << got[0] << " want " << want;
        }
    }
}

// Where x × factor lies near an odd multiple of pi/4 the quadrant, taken from x × (factor × 2/pi), may
// round to the other side than the product's own: the polynomials then run a hair beyond pi/4.
TEST(KqspSine, MatchesTheRoundedLibrarySineWhereTheQuadrantChanges)
{
    int failures = 0;
    for (float knob : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f})
    {
        const double factor = warpFactor(knob);
        for (int n = -40; n <= 40 && failures < 20; ++n)
        {
            float x = static_cast<float>((n + 0.5) * (M_PI / 2) / factor);
            for (int step = 0; step < 8; ++step)
                x = std::nextafter(x, -1e9f);
            for (int step = 0; step < 16; ++step, x = std::nextafter(x, 1e9f))
            {
                alignas(16) float got[4];
                kqsp_simd::store4(
                    got, kqsp_sinOfProductToFloatPair(kqsp_simd::make2(x, -x), kqsp_simd::fill2(factor)));
                for (int lane = 0; lane < 2; ++lane)
                {
                    const double t = (lane == 0 ? x : -x) * factor;
                    const float want = static_cast<float>(std::sin(t));
                    if (std::bit_cast<uint32_t>(got[lane]) != std::bit_cast<uint32_t>(want))
                    {
                        ++failures;
                        ADD_FAILURE() << "t = " << t << " got " << got[lane] << " want " << want;
                    }
                }
            }
        }
    }
}

TEST(KqspSine, MatchesTheRoundedLibrarySineNearMultiplesOfHalfPi)
{
    // Small multiples one by one, then large ones up to the end of the fast range (2^19), where the
    // reduction's rounding is largest against a result near 0.
    std::vector<long> multiples;
    for (long k = -2000; k <= 2000; ++k)
        multiples.push_back(k);
    std::mt19937 random(7);
    std::uniform_int_distribution<long> large(2000, 333772); // 2^19 × 2/pi
    for (int i = 0; i < 4000; ++i)
        multiples.push_back(i % 2 ? large(random) : -large(random));
    for (long k : multiples)
        for (double offset : {0.0, 1e-12, -1e-12, 1e-9, -1e-9, 1e-6, -1e-6, 1e-3})
        {
            const double t = static_cast<double>(k) * (M_PI / 2) + offset;
            expectSameAsLibrary(t, std::nextafter(t, 1e9));
        }
}

// The doubt window is only sound while the polynomial stays within a few double ulps of the sine. Measured
// against the long double sine, wherever the pair trusts its result (away from the reduction's doubt near
// multiples of pi/2).
TEST(KqspSine, PolynomialStaysWithinFiveUlpsOfTheSine)
{
    struct Range
    {
        const char* name;
        double center, halfWidth;
        double step; // the centre moves by this between arguments (0: fixed)
    };
    const Range ranges[] = {
        {"within pi/4", 0.0, M_PI / 4, 0.0}, {"around pi/4, the polynomials' edge", M_PI / 4, 1e-6, 0.0},
        {"the band range", 0.0, 40.0, 0.0},  {"odd multiples of pi/4 up to 2^19", M_PI / 4, 1e-9, M_PI / 2},
        {"up to 2^19", 0.0, 524288.0, 0.0},
    };
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<long> multiple(-333000, 333000);
    double worstUlps = 0.0, worstAt = 0.0;
    for (const Range& range : ranges)
        for (int i = 0; i < 1000000; ++i)
        {
            const double center = range.center + (range.step == 0.0 ? 0.0 : multiple(random) * range.step);
            const double t = center + range.halfWidth * unit(random);
            kqsp_simd::f64x2 k;
            const double y =
                kqsp_simd::first(kqsp_sine_detail::nearSine(kqsp_simd::fill2(t), kqsp_simd::fill2(1.0), k));
            if (std::fabs(y) < std::fabs(kqsp_simd::first(k)) * kqsp_sine_detail::kReductionDoubtPerMultiple)
                continue;
            const long double want = sinl(static_cast<long double>(t));
            const double magnitude = std::fabs(static_cast<double>(want));
            const double ulp = std::nextafter(magnitude, 1.0) - magnitude;
            const double ulps = static_cast<double>(std::fabs(static_cast<long double>(y) - want)) / ulp;
            if (ulps > worstUlps)
            {
                worstUlps = ulps;
                worstAt = t;
            }
        }
    EXPECT_LT(worstUlps, 5.0) << "at t = " << worstAt;
}
