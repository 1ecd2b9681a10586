/*
 * Checks that a radio group, acting as its buttons' listener, zeroes the other members once one is
 * reported as changed, and ignores controls it does not hold.
 */
#include "controls/CRadioGroup.h"

#include "controls/CKQMovieButton.h"

#include <gtest/gtest.h>

namespace
{
TEST(CRadioGroup, ChoosingOneSetsEveryOtherNonZeroMemberToZero)
{
    CRadioGroup group;
    CControl* members[3];
    for (int32_t i = 0; i < 3; ++i)
    {
        members[i] = new CKQMovieButton(CRect(i * 10, 0, i * 10 + 10, 10), &group, i, nullptr);
        group.addControl(members[i]);
    }
    group.addControl(members[1]); // listed once
    group.addControl(nullptr);
    EXPECT_EQ(group.getControls().size(), 3u);

    members[0]->setValue(1.0f);
    // Any non-zero value has to be cleared, not just 1.
    members[1]->setValue(0.4f);
    members[2]->setValue(1.0f);
    // Clears the flags so that a dirty member below was changed by valueChanged.
    for (CControl* member : members)
        member->setDirty(false);
    group.valueChanged(members[2]);
    EXPECT_EQ(members[0]->getValue(), 0.0f);
    EXPECT_EQ(members[1]->getValue(), 0.0f);
    EXPECT_EQ(members[2]->getValue(), 1.0f);
    EXPECT_TRUE(members[0]->isDirty());
    EXPECT_FALSE(members[2]->isDirty());

    CKQMovieButton stranger(CRect(0, 20, 10, 30), nullptr, 9, nullptr);
    members[0]->setValue(1.0f);
    group.select(&stranger); // not a member: nothing changes
    EXPECT_EQ(members[0]->getValue(), 1.0f);
    // The test still owns the reference from each new.
    for (CControl* member : members)
        member->forget();
}
} // namespace
