/*
 * Checks how a control stores its value and counts its references. The value cases share one body:
 * set 0.25 as a known start, clear the dirty flag, set the case's value, then compare the stored
 * value, the flag and what the listener recorded. Objects are made with new and given back with
 * forget, so a test has to balance its own references.
 */
#include "RecordingView.h"

#include "controls/CControl.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

TEST(CControl, DefaultsAreZeroToOneWithDefaultHalfAndWheelStepATenth)
{
    CControl* control = new CControl(CRect(0, 0, 10, 10));
    EXPECT_EQ(control->getMin(), 0.0f);
    EXPECT_EQ(control->getMax(), 1.0f);
    EXPECT_EQ(control->getDefaultValue(), 0.5f);
    EXPECT_EQ(control->getWheelInc(), 0.1f);
    EXPECT_EQ(control->getValue(), 0.0f);
    EXPECT_EQ(control->getTag(), 0);
    control->forget();
}

struct SetValueCase
{
    float given;
    float stored;
};

class CControlSetValue : public ::testing::TestWithParam<SetValueCase>
{
};

TEST_P(CControlSetValue, LimitsToTheRangeIgnoresNonFiniteAndNotifiesNobody)
{
    RecordingListener listener;
    CControl* control = new CControl(CRect(0, 0, 10, 10), &listener, 4);
    control->setValue(0.25f);
    // The first setValue may itself mark the control dirty. With the flag cleared here, it can
    // only come from the second setValue.
    control->setDirty(false);
    control->setValue(GetParam().given);
    EXPECT_EQ(control->getValue(), GetParam().stored);
    // A case that stores the start value expects no redraw: 1.5 is stored as 1.0 and marks the
    // control dirty, while NaN leaves 0.25 and a clear flag.
    EXPECT_EQ(control->isDirty(), GetParam().stored != 0.25f);
    EXPECT_TRUE(listener.changed.empty());
    control->forget();
}

INSTANTIATE_TEST_SUITE_P(Values, CControlSetValue,
                         ::testing::Values(SetValueCase{0.6f, 0.6f}, SetValueCase{0.25f, 0.25f},
                                           SetValueCase{1.5f, 1.0f}, SetValueCase{-0.1f, 0.0f},
                                           SetValueCase{std::numeric_limits<float>::quiet_NaN(), 0.25f},
                                           SetValueCase{std::numeric_limits<float>::infinity(), 0.25f},
                                           SetValueCase{-std::numeric_limits<float>::infinity(), 0.25f}));

TEST(CControl, CopyTakesItsOwnReferenceOnTheBackground)
{
    auto* bitmap = new CBitmap(std::make_shared<CPixelImage>(4, 4));
    auto* control = new CControl(CRect(0, 0, 4, 4), nullptr, 7, bitmap);
    // One reference is the test's own from new, the other is the control's.
    EXPECT_EQ(bitmap->getNbReference(), 2);
    auto* copy = static_cast<CControl*>(control->newCopy());
    EXPECT_EQ(bitmap->getNbReference(), 3);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getBackground(), bitmap);
    copy->forget();
    control->forget();
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->forget();
}

} // namespace
