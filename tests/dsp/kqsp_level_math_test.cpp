#include "dsp/kqsp_level_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace
{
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
} // namespace

TEST(KqspLevelMath, LevelMatchesTheRoundedLibraryOnSpecialAndRandomEnvelopes)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (float e : {1.0f, 1e-5f, 0.5f, 2.0f, 1.4142135f, 1.4142137f, 0.70710677f, 1e-38f, 1e-45f, 0.0f, -1.0f,
                    3e38f, inf, std::numeric_limits<float>::quiet_NaN(), std::nextafter(1.0f, 2.0f),
                    std::nextafter(1.0f, 0.0f)})
        EXPECT_TRUE(sameFloat(kqsp_levelDb(e), libraryLevel(e))) << "e = " << e;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> exponent(-17.0f, 8.0f);
    int failures = 0;
    for (int i = 0; i < 5000000 && failures < 20; ++i)
    {
        const float e = std::exp2(exponent(random));
        if (!sameFloat(kqsp_levelDb(e), libraryLevel(e)))
        {
            ++failures;
            ADD_FAILURE() << "e = " << e;
        }
    }
}

TEST(KqspLevelMath, LevelMatchesTheRoundedLibraryOnEveryFloatNearFullScale)
{
    // Every envelope from -1 dB to +1 dB above full scale, where the compressor works hardest.
    int failures = 0;
    for (float e = 0.89f; e < 1.13f && failures < 20; e = std::nextafter(e, 2.0f))
        if (!sameFloat(kqsp_levelDb(e), libraryLevel(e)))
        {
            ++failures;
            ADD_FAILURE() << "e = " << e;
        }
}

TEST(KqspLevelMath, PowerMatchesTheRoundedLibraryOnSpecialAndRandomExponents)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (float q : {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -5.0f, 29.9f, -30.0f, 30.5f, -45.0f, 1e-30f, -1e-8f, inf,
                    -inf, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_TRUE(sameFloat(kqsp_powerOfTen(q), libraryPower(q))) << "q = " << q;
    std::mt19937 random(12);
    std::uniform_real_distribution<float> exponent(-6.0f, 1.0f);
    int failures = 0;
    for (int i = 0; i < 5000000 && failures < 20; ++i)
    {
        const float q = exponent(random);
        if (!sameFloat(kqsp_powerOfTen(q), libraryPower(q)))
        {
            ++failures;
            ADD_FAILURE() << "q = " << q;
        }
    }
}
