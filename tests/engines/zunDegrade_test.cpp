#include "engines/zunDegrade.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
constexpr double kStep = 1.1920928955e-07; // one integer step of the output

// A test signal inside ±1 that never repeats a value.
float signal(int n)
{
    return 0.9f * static_cast<float>(std::sin(0.0123 * n + 0.3));
}

// Engine with every knob at 0: no rate reduction, no bits cleared, no bit errors.
class ZunDegrade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int knob = 0; knob < 3; ++knob)
            degrade.setKnob(knob, 0.0f);
    }

    zunDegrade degrade;
};

TEST_F(ZunDegrade, AllKnobsAtZeroTruncateTheInputToTwentyThreeBitSteps)
{
    for (int n = 0; n < 1000; ++n)
    {
        const float x = signal(n);
        const auto s = static_cast<std::int32_t>(x * 8388608.0f);
        EXPECT_EQ(degrade.process(x), static_cast<float>(s * kStep)) << n;
    }
}

TEST_F(ZunDegrade, RateKnobAtOneTakesANewInputAboutEveryHundredSamples)
{
    degrade.setKnob(kEngineKnob1, 1.0f);
    EXPECT_LT(degrade.getRate(), 0.01f); // 1 − 0.99f is a hair below 0.01
    std::vector<int> takes;
    float held = degrade.process(signal(1));
    for (int n = 2; n <= 1200; ++n)
    {
        const float y = degrade.process(signal(n));
        if (y != held)
            takes.push_back(n);
        held = y;
    }
    ASSERT_GE(takes.size(), 11u);
    EXPECT_EQ(takes[0], 101);
    for (std::size_t k = 1; k < takes.size(); ++k)
    {
        EXPECT_GE(takes[k] - takes[k - 1], 100) << k;
        EXPECT_LE(takes[k] - takes[k - 1], 101) << k;
    }
    EXPECT_NEAR(static_cast<double>(takes[10] - takes[0]) / 10.0, 100.0, 0.2);
}

TEST_F(ZunDegrade, RateKnobRestartsTheHoldPhase)
{
    degrade.setKnob(kEngineKnob1, 1.0f);
    for (int n = 1; n <= 60; ++n)
        degrade.process(0.0f); // phase ≈ 0.6, nothing taken yet
    degrade.setKnob(kEngineKnob1, 1.0f);
    for (int n = 1; n <= 100; ++n)
        ASSERT_EQ(degrade.process(0.5f), 0.0f) << n;
    EXPECT_EQ(degrade.process(0.5f), 0.5f); // 101 samples after the restart
}

struct BitsCase
{
    float knob;
    int shift;
};

class ZunDegradeBits : public ::testing::TestWithParam<BitsCase>
{
};

TEST_P(ZunDegradeBits, KnobTwoMapsToTheClearedBitCount)
{
    zunDegrade degrade;
    degrade.setKnob(kEngineKnob2, GetParam().knob);
    EXPECT_EQ(degrade.getShift(), GetParam().shift) << GetParam().knob;
}

INSTANTIATE_TEST_SUITE_P(Cases, ZunDegradeBits,
                         ::testing::Values(BitsCase{0.0f, 0}, BitsCase{1e-6f, 8}, BitsCase{0.01f, 8},
                                           BitsCase{0.25f, 12}, BitsCase{0.5f, 16}, BitsCase{0.99f, 23},
                                           BitsCase{1.0f, 24}));

TEST_F(ZunDegrade, BitsAtHalfGivesMultiplesOfOne128th)
{
    degrade.setKnob(kEngineKnob2, 0.5f);
    for (int n = 0; n < 1000; ++n)
    {
        const float x = signal(n);
        const float y = degrade.process(x);
        const float steps = y / 0.0078125f;
        EXPECT_EQ(steps, std::floor(steps)) << x;
        EXPECT_LE(y, x) << x; // the arithmetic shift rounds toward minus infinity
        EXPECT_GT(y, x - 0.0078125f) << x;
    }
}

TEST_F(ZunDegrade, BitsAtOneGivesZeroOrMinusTwo)
{
    degrade.setKnob(kEngineKnob2, 1.0f);
    for (float x : {0.0f, 0.3f, 0.999f, 1.5f})
        EXPECT_EQ(degrade.process(x), 0.0f) << x;
    for (float x : {-1e-6f, -0.3f, -0.999f})
        EXPECT_EQ(degrade.process(x), -2.0f) << x;
}

TEST(ZunDegradeErrors, KnobThreeSetsTheErrorPeriod)
{
    zunDegrade degrade;
    EXPECT_EQ(degrade.getErrorPeriod(), 100);
    for (auto [knob, period] : {std::pair{1.0f, 100}, std::pair{0.5f, 50}, std::pair{0.333f, 33},
                                std::pair{0.0f, 0}})
    {
        degrade.setKnob(kEngineKnob3, knob);
        EXPECT_EQ(degrade.getErrorPeriod(), period) << knob;
    }
}

TEST(ZunDegradeErrors, ErrorWordIsAStaleSampleRefreshedEveryPeriodPlusOneSamples)
{
    zunDegrade degrade;
    degrade.setKnob(kEngineKnob1, 0.0f);
    degrade.setKnob(kEngineKnob2, 0.0f);
    degrade.setKnob(kEngineKnob3, 0.05f); // period 5
    // The counter starts at 1: the word is taken at sample 2, then every 6 samples.
    EXPECT_EQ(degrade.process(0.5f), 0.5f);
    EXPECT_EQ(degrade.process(0.5f), 0.5f);
    for (int n = 3; n <= 7; ++n)
        EXPECT_EQ(degrade.process(0.0f), 0.5f) << n; // 0 OR the stale 0.5
    EXPECT_EQ(degrade.process(0.0f), 0.0f);           // sample 8 refreshes the word to 0
}

TEST(ZunDegradeIntegers, ConversionIsPlainInsideTheRangeAndSaturatedOutside)
{
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(zunDegrade::toSampleInteger(0.5f), 4194304);
    EXPECT_EQ(zunDegrade::toSampleInteger(-0.5f), -4194304);
    EXPECT_EQ(zunDegrade::toSampleInteger(1e-7f), 0); // truncated toward zero
    EXPECT_EQ(zunDegrade::toSampleInteger(-1e-7f), 0);
    EXPECT_EQ(zunDegrade::toSampleInteger(255.99998f), 2147483520);
    EXPECT_EQ(zunDegrade::toSampleInteger(-256.0f), kMin);
    EXPECT_EQ(zunDegrade::toSampleInteger(256.0f), kMax);
    EXPECT_EQ(zunDegrade::toSampleInteger(1e30f), kMax);
    EXPECT_EQ(zunDegrade::toSampleInteger(-1e30f), kMin);
    EXPECT_EQ(zunDegrade::toSampleInteger(kInf), kMax);
    EXPECT_EQ(zunDegrade::toSampleInteger(-kInf), kMin);
    EXPECT_EQ(zunDegrade::toSampleInteger(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(ZunDegrade, OutOfRangeInputsGiveDefinedOutputs)
{
    EXPECT_NEAR(degrade.process(1000.0f), 256.0f, 1e-3f);
    EXPECT_NEAR(degrade.process(-1000.0f), -256.0f, 1e-3f);
    EXPECT_EQ(degrade.process(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}
} // namespace
