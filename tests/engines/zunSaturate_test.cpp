/*
 * Checks the saturating engine through its first knob and single samples: small inputs gain twice
 * the drive, while full scale and beyond end at 1.
 */
#include "engines/zunSaturate.h"

#include <gtest/gtest.h>

TEST(ZunSaturate, KnobOneSetsTheDriveFromOneAndAHalfToSixteenAndAHalf)
{
    zunSaturate saturate;
    // The three points lie on 1.5 + 15 * knob, so 0.5 gives 9.
    for (auto [knob, drive] : {std::pair{0.0f, 1.5f}, std::pair{0.5f, 9.0f}, std::pair{1.0f, 16.5f}})
    {
        saturate.setKnob(kEngineKnob1, knob);
        EXPECT_EQ(saturate.getDrive(), drive) << knob;
    }
}

TEST(ZunSaturate, ConstructionDriveIsOne)
{
    zunSaturate saturate;
    // Lower than the 1.5 of knob 0: a new engine differs from one whose knob was set to 0.
    EXPECT_EQ(saturate.getDrive(), 1.0f);
    EXPECT_EQ(saturate.process(0.2f), 0.4f);
}

TEST(ZunSaturate, SmallSignalsGainTwiceTheDrive)
{
    zunSaturate saturate;
    saturate.setKnob(kEngineKnob1, 0.0f);
    EXPECT_FLOAT_EQ(saturate.process(0.1f), 0.3f);
}

TEST(ZunSaturate, FullScaleGivesFullScaleAtEverySetting)
{
    zunSaturate saturate;
    for (float knob : {0.0f, 0.3f, 1.0f})
    {
        saturate.setKnob(kEngineKnob1, knob);
        EXPECT_EQ(saturate.process(1.0f), 1.0f) << knob;
        EXPECT_EQ(saturate.process(-1.0f), -1.0f) << knob;
        EXPECT_EQ(saturate.process(50.0f), 1.0f) << knob;
    }
}
