/*
 * Checks the fuzz engine sample by sample against zunFuzzTable: the input is multiplied by a drive
 * set by the knob, limited to -1..1 and turned into a position in the table. An input that lands
 * on a whole position must give that entry exactly; one in between is interpolated.
 */
#include "engines/zunFuzz.h"

#include "engines/zunFuzzTable.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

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

// The position is 256 + 255 * a, where a is the driven and limited input: -1 gives 1, 0 gives 256
// and 1 gives 511. At full drive 0.05 becomes about 1.62, which is limited to 1.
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
                      FuzzCase{"not-a-number is treated as silence", 0.0f, std::numeric_limits<float>::quiet_NaN(), 256}));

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
