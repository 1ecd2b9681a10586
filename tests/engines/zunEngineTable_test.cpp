/*
 * Pins what zunEngineType returns for a type id: the name, the knob labels with their active
 * flags, and the row chosen for an id out of range.
 */
#include "engines/zunEngineTable.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(ZunEngineTable, NamesFollowTheTypeIds)
{
    const char* names[kNumEngineTypes] = {"Thru", "Fuzz", "Saturate", "Distort",
                                          "Clip", "Warp", "Degrade",  "RingMod"};
    for (int id = 0; id < kNumEngineTypes; ++id)
        EXPECT_STREQ(zunEngineType(id).name, names[id]) << id;
}

TEST(ZunEngineTable, AKnobIsActiveExactlyWhereItsLabelIsNotAMinus)
{
    for (int id = 0; id < kNumEngineTypes; ++id)
        for (int knob = 0; knob < 3; ++knob)
            EXPECT_EQ(zunEngineType(id).knobActive[knob],
                      std::strcmp(zunEngineType(id).knobLabel[knob], "-") != 0)
                << id << " " << knob;
}

TEST(ZunEngineTable, ActiveKnobCountsPerType)
{
    // In id order: Thru has no active knob, while Clip, Degrade and RingMod use all three.
    const int activeCount[kNumEngineTypes] = {0, 1, 1, 2, 3, 1, 3, 3};
    for (int id = 0; id < kNumEngineTypes; ++id)
    {
        int n = 0;
        for (bool active : zunEngineType(id).knobActive)
            n += active;
        EXPECT_EQ(n, activeCount[id]) << id;
    }
}

TEST(ZunEngineTable, IdsOutsideTheTableAreLimitedToIt)
{
    // −3 is raised to id 0 and 99 lowered to the last id, so both still give a row.
    EXPECT_STREQ(zunEngineType(-3).name, "Thru");
    EXPECT_STREQ(zunEngineType(99).name, "RingMod");
}
