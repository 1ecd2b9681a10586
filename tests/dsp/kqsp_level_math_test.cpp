#include "dsp/kqsp_level_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Every float of the compressor's ranges in an optimised build; under the sanitizers or without
// optimisation every 257th (a prime step, so the sample meets every row and every low-bit pattern).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
constexpr uint32_t kExhaustiveStep = 257;
#else
constexpr uint32_t kExhaustiveStep = 1;
#endif
constexpr uint32_t kSampledStep = 4099; // over the whole normal range: about half a million floats
constexpr int kMostReported = 20;

float libraryLevel(float e)
{
    return static_cast<float>(20.0 * std::log10(static_cast<double>(e)));
}

float libraryPower(float q)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(q)));
}

bool sameFloat(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

/// Compares f against the library on the floats from `first` up to `last` of one sign, every step-th
/// bit pattern; reports the first mismatches.
template <typename Fast, typename Library>
void expectSameFloats(float first, float last, uint32_t step, Fast fast, Library library)
{
    const uint32_t from = std::bit_cast<uint32_t>(first), to = std::bit_cast<uint32_t>(last);
    ASSERT_EQ(from >> 31, to >> 31) << "one sign per range";
    const uint32_t low = std::min(from, to), high = std::max(from, to);
    int failures = 0;
    for (uint64_t bits = low; bits <= high && failures < kMostReported; bits += step)
    {
        const float x = std::bit_cast<float>(static_cast<uint32_t>(bits));
        const float got = fast(x), expected = library(x);
        if (!sameFloat(got, expected))
        {
            ++failures;
            ADD_FAILURE() << std::hexfloat << "x = " << x << ": " << got << " instead of " << expected;
        }
    }
}

/// How many double ulps `got` lies off `exact` (a long double, 11 bits more precise).
double ulpsOff(double got, long double exact)
{
    const double nearest = static_cast<double>(exact);
    const double ulp = std::nextafter(std::fabs(nearest), HUGE_VAL) - std::fabs(nearest);
    return static_cast<double>(std::fabs((static_cast<long double>(got) - exact) / ulp));
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kSmallestNormal = std::numeric_limits<float>::min();
const float kLargest = std::numeric_limits<float>::max();
} // namespace

TEST(KqspLevelMath, LevelMatchesTheRoundedLibraryOnEveryEnvelopeFromMinus100To20Db)
{
    expectSameFloats(1e-5f, 10.0f, kExhaustiveStep, kqsp_levelDb, libraryLevel);
}

TEST(KqspLevelMath, LevelMatchesTheRoundedLibraryAcrossTheWholeNormalRange)
{
    expectSameFloats(kSmallestNormal, kLargest, kSampledStep, kqsp_levelDb, libraryLevel);
}

TEST(KqspLevelMath, LevelMatchesTheRoundedLibraryOnEdges)
{
    // Row edges around 1 (the rows with c = 1), the ends of the mantissa range, powers of two and ten,
    // and the values the library handles itself.
    const auto below = [](float x) { return std::nextafter(x, 0.0f); };
    const float envelopes[] = {1.0f,
                               std::nextafter(1.0f, 2.0f),
                               below(1.0f),
                               0.99609375f,
                               below(0.99609375f),
                               1.0078125f,
                               below(1.0078125f),
                               0.6875f,
                               below(0.6875f),
                               1.375f,
                               below(1.375f),
                               0.5f,
                               2.0f,
                               1e-5f,
                               0.1f,
                               10.0f,
                               1e10f,
                               1e30f,
                               kSmallestNormal,
                               kLargest,
                               1e-40f,
                               1e-45f,
                               0.0f,
                               -0.0f,
                               -1.0f,
                               -kSmallestNormal,
                               kInf,
                               -kInf,
                               kNaN};
    for (float e : envelopes)
        EXPECT_TRUE(sameFloat(kqsp_levelDb(e), libraryLevel(e))) << std::hexfloat << "e = " << e;
}

TEST(KqspLevelMath, LevelOfExactPowersOfTenIsExact)
{
    const struct
    {
        float envelope, levelDb;
    } cases[] = {{1.0f, 0.0f}, {10.0f, 20.0f}, {100.0f, 40.0f}, {1000.0f, 60.0f}, {1e-5f, -100.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(kqsp_levelDb(c.envelope), c.levelDb) << "e = " << c.envelope;
}

// The error bounds that the doubt window relies on, measured against long double: the level within 4
// double ulps, the power within 1, over a sample of their whole ranges and every envelope near 0 dB.
TEST(KqspLevelMath, LevelAndPowerInDoubleStayWithinTheirErrorBounds)
{
    using namespace kqsp_level_detail;
    constexpr double kLevelUlps = 4.0, kPowerUlps = 1.0;
    double worstLevel = 0.0, worstPower = 0.0;
    const auto level = [&](float e)
    {
        const long double exact = 20.0L * std::log10(static_cast<long double>(e));
        if (exact != 0.0L) worstLevel = std::max(worstLevel, ulpsOff(levelDbNear(e), exact));
    };
    const auto power = [&](float q)
    {
        worstPower =
            std::max(worstPower, ulpsOff(powerOfTenNear(q), std::pow(10.0L, static_cast<long double>(q))));
    };
    for (uint32_t bits = std::bit_cast<uint32_t>(kSmallestNormal); bits < std::bit_cast<uint32_t>(kInf);
         bits += kSampledStep)
        level(std::bit_cast<float>(bits));
    for (float e = 0.99f; e < 1.01f; e = std::nextafter(e, 2.0f))
        level(e);
    for (uint32_t bits = 0; bits <= std::bit_cast<uint32_t>(37.0f); bits += kSampledStep)
    {
        power(std::bit_cast<float>(bits));
        power(-std::bit_cast<float>(bits));
    }
    EXPECT_LE(worstLevel, kLevelUlps);
    EXPECT_LE(worstPower, kPowerUlps);
}

TEST(KqspLevelMath, PowerMatchesTheRoundedLibraryOnEveryExponentOfReductionsUpTo80Db)
{
    // q = reduction / 20 with reductions from -80 dB to -2^-14 dB; closer to 0 the sample below covers it.
    expectSameFloats(-4.0f, -0x1p-14f, kExhaustiveStep, kqsp_powerOfTen, libraryPower);
}

TEST(KqspLevelMath, PowerMatchesTheRoundedLibraryAcrossBothSignsAndBeyondTheFastRange)
{
    for (float q : {-40.0f, 40.0f})
        expectSameFloats(q > 0.0f ? kSmallestNormal : -kSmallestNormal, q, kSampledStep, kqsp_powerOfTen,
                         libraryPower);
}

TEST(KqspLevelMath, PowerMatchesTheRoundedLibraryOnEdges)
{
    // Zero of either sign, tiny and denormal exponents (10^q rounds to 1), the ends of the fast range and
    // the float range, and the values the library handles itself.
    for (float q : {0.0f,
                    -0.0f,
                    1e-30f,
                    -1e-30f,
                    1e-45f,
                    -1e-45f,
                    -1e-8f,
                    1.0f,
                    -1.0f,
                    0.5f,
                    -0.5f,
                    37.0f,
                    -37.0f,
                    std::nextafter(37.0f, 38.0f),
                    std::nextafter(-37.0f, -38.0f),
                    38.5f,
                    -38.0f,
                    -45.0f,
                    -46.0f,
                    39.0f,
                    kInf,
                    -kInf,
                    kNaN})
        EXPECT_TRUE(sameFloat(kqsp_powerOfTen(q), libraryPower(q))) << std::hexfloat << "q = " << q;
    for (int n = -37; n <= 37; ++n)
    {
        const float q = static_cast<float>(n);
        EXPECT_TRUE(sameFloat(kqsp_powerOfTen(q), libraryPower(q))) << "q = " << n;
    }
}

TEST(KqspLevelMath, PowerOfIntegersWithExactResultsIsExact)
{
    const struct
    {
        float q, power;
    } cases[] = {{0.0f, 1.0f}, {-0.0f, 1.0f}, {1.0f, 10.0f}, {2.0f, 100.0f}, {6.0f, 1e6f}, {-1.0f, 0.1f}};
    for (const auto& c : cases)
        EXPECT_EQ(kqsp_powerOfTen(c.q), c.power) << "q = " << c.q;
}
