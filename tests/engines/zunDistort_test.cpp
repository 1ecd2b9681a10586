/*
 * Checks how knob 1 sets the wet share and knob 2 the drive, and what process returns fully dry
 * and fully wet.
 */
#include "engines/zunDistort.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

TEST(ZunDistort, KnobOneAtZeroPassesTheBandBitForBit)
{
    zunDistort distort;
    distort.setKnob(kEngineKnob1, 0.0f);
    // At wet share 0 the drive must have no effect, so both its extremes are tried; 2.5 shows the
    // dry path is not limited.
    for (float knob2 : {0.0f, 1.0f})
    {
        distort.setKnob(kEngineKnob2, knob2);
        for (float x : {0.3f, -0.3f, 0.9999f, -1.0f, 1e-20f, 2.5f})
            EXPECT_EQ(std::bit_cast<std::uint32_t>(distort.process(x)), std::bit_cast<std::uint32_t>(x)) << x;
    }
}

TEST(ZunDistort, KnobsSetWetShareAndDrive)
{
    zunDistort distort;
    EXPECT_EQ(distort.getMix(), 0.0f);
    EXPECT_EQ(distort.getDrive(), 1.0f);
    distort.setKnob(kEngineKnob1, 0.25f);
    distort.setKnob(kEngineKnob2, 1.0f);
    EXPECT_EQ(distort.getMix(), 0.25f);
    EXPECT_EQ(distort.getDrive(), 5.0f);
    // The tested points fit drive = 1 + 4 × knob: 0.5 gives 3.
    distort.setKnob(kEngineKnob2, 0.5f);
    EXPECT_EQ(distort.getDrive(), 3.0f);
}

TEST(ZunDistort, FullyWetAtDriveOneGivesTheLowerCubic)
{
    zunDistort distort;
    distort.setKnob(kEngineKnob1, 1.0f);
    distort.setKnob(kEngineKnob2, 0.0f);
    EXPECT_NEAR(distort.process(0.3f), 0.243f, 1e-6f); // 9 × 0.3³
}

TEST(ZunDistort, DriveFiveSaturatesTheWetShare)
{
    zunDistort distort;
    distort.setKnob(kEngineKnob1, 1.0f);
    distort.setKnob(kEngineKnob2, 1.0f);
    EXPECT_EQ(distort.process(0.2f), 1.0f); // 5 × 0.2 = 1 lies above 0.7631
    // The negative side mirrors the positive: 5 × -0.2 = -1 saturates at -1.
    EXPECT_EQ(distort.process(-0.2f), -1.0f);
}
