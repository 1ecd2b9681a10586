#include "engines/zunFuzz.h"

#include "engines/zunFuzzTable.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
struct FuzzCase
{
    const char* what;
    float amount;
    float x;
    int entry; // the table entry the output must equal exactly
};

class ZunFuzzEntries : public ::testing::TestWithParam<FuzzCase>
{
};

TEST_P(ZunFuzzEntries, LandExactlyOnTheirTableEntry)
{
    const FuzzCase c = GetParam();
    zunFuzz fuzz;
    fuzz.setKnob(kEngineKnob1, c.amount);
    EXPECT_EQ(fuzz.process(c.x), zunFuzzTable[c.entry]) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZunFuzzEntries,
    ::testing::Values(FuzzCase{"silence gives T[256], not 0", 0.0f, 0.0f, 256},
                      FuzzCase{"silence at full drive", 1.0f, 0.0f, 256},
                      FuzzCase{"full drive limits 0.05 to 1", 1.0f, 0.05f, 511},
                      FuzzCase{"-1 undriven", 0.0f, -1.0f, 1}, FuzzCase{"+1 undriven", 0.0f, 1.0f, 511},
                      FuzzCase{"beyond +1 is limited", 0.0f, 7.0f, 511},
                      FuzzCase{"beyond -1 is limited", 0.5f, -7.0f, 1},
                      FuzzCase{"+infinity", 0.0f, std::numeric_limits<float>::infinity(), 511},
                      FuzzCase{"-infinity", 0.0f, -std::numeric_limits<float>::infinity(), 1},
                      FuzzCase{"not-a-number is treated as silence", 0.0f,
                               std::numeric_limits<float>::quiet_NaN(), 256}));

TEST(ZunFuzz, WorkedValuesOfTheEdges)
{
    zunFuzz fuzz;
    EXPECT_NEAR(fuzz.process(0.0f), 0.001333f, 1e-9f);
    fuzz.setKnob(kEngineKnob1, 1.0f);
    EXPECT_NEAR(fuzz.process(0.05f), 0.98073f, 1e-9f);
}

TEST(ZunFuzz, InterpolatesBetweenNeighbouringEntries)
{
    zunFuzz fuzz;
    // a = 0.5 / 255 lands halfway between entries 256 and 257.
    const float y = fuzz.process(0.5f / 255.0f);
    EXPECT_NEAR(y, 0.5f * (zunFuzzTable[256] + zunFuzzTable[257]), 1e-6f);
}

TEST(ZunFuzz, DriveRisesFromOneToOnePlusTenPi)
{
    zunFuzz fuzz;
    fuzz.setKnob(kEngineKnob1, 1.0f);
    EXPECT_EQ(fuzz.getAmount(), 1.0f);
    // 1 / (1 + 10π) at full drive reaches the top just like 1 undriven.
    zunFuzz undriven;
    // Dividing by the drive cancels it, so both engines look up 0.9, near position 485.5.
    EXPECT_NEAR(fuzz.process(0.9f / 32.415926536f), undriven.process(0.9f), 1e-6f);
}

TEST(ZunFuzz, OutputRisesWithTheInput)
{
    zunFuzz fuzz;
    fuzz.setKnob(kEngineKnob1, 0.3f);
    // Below the lowest table entry, -0.988682, so the first comparison holds.
    float previous = -1.0f;
    for (int n = -1000; n <= 1000; ++n)
    {
        const float y = fuzz.process(static_cast<float>(n) / 1000.0f);
        // Entries 510 and 511 are equal, so the output may repeat at the top and a strict rise
        // would fail.
        EXPECT_GE(y, previous) << n;
        previous = y;
    }
}
} // namespace

namespace
{
// The curve as a reader states it: the input driven by 1 + amount × 10π in double and rounded to a
// float, limited to −1 … +1 (a not-a-number read as 0), placed on the table at 255 a + 256 and read
// between its two neighbours in double (at a = +1 the last entry alone).
float plainFuzz(float amount, float x)
{
    const double drive = 1.0 + static_cast<double>(amount) * 31.415926536;
    float a = static_cast<float>(drive * static_cast<double>(x));
    if (a > 1.0f)
        a = 1.0f;
    else if (a < -1.0f)
        a = -1.0f;
    else if (std::isnan(a))
        a = 0.0f;
    const float p = static_cast<float>(static_cast<double>(a) * 255.0 + 256.0);
    const int i = static_cast<int>(p);
    const float f = p - static_cast<float>(i);
    const int upper = i < kFuzzTableSize - 1 ? i + 1 : kFuzzTableSize - 1;
    return static_cast<float>((1.0 - static_cast<double>(f)) * static_cast<double>(zunFuzzTable[i]) +
                              static_cast<double>(f) * static_cast<double>(zunFuzzTable[upper]));
}

// process, the block form and the pair form give the plain curve's bits across the range, beyond the
// limits and for infinities and not-a-numbers, at several amounts (not clamped, so 2 too).
TEST(ZunFuzz, EveryFormGivesThePlainCurve)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> inputs = {0.0f, -0.0f, 1e-45f, -1e-45f, 1.0f, -1.0f,
                                 5.0f, -5.0f, 1e30f,  inf,     -inf, nan};
    for (int n = -3000; n <= 3000; ++n)
        inputs.push_back(static_cast<float>(n) / 2999.0f);
    for (float amount : {0.0f, 0.01f, 0.5f, 1.0f, 2.0f})
    {
        zunFuzz fuzz, right;
        fuzz.setKnob(kEngineKnob1, amount);
        right.setKnob(kEngineKnob1, amount);
        std::vector<float> block = inputs;
        fuzz.processBlock(block.data(), static_cast<int>(block.size()));
        for (std::size_t i = 0; i < inputs.size(); ++i)
        {
            const float x = inputs[i];
            const std::uint32_t want = std::bit_cast<std::uint32_t>(plainFuzz(amount, x));
            alignas(16) float lanes[4];
            kqsp_simd::store4(lanes, fuzz.processPair(right, kqsp_simd::make4(x, -x, 0.0f, 0.0f)));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(fuzz.process(x)), want) << amount << " " << x;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(block[i]), want) << amount << " " << x;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes[0]), want) << amount << " " << x;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes[1]),
                      std::bit_cast<std::uint32_t>(plainFuzz(amount, -x)))
                << amount << " " << -x;
        }
    }
}
} // namespace
