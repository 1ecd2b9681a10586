/*
 * Checks a group of vertical sliders that share one tag. A press picks a slider by x, the drag
 * then sets that slider by y alone, and the listener hears each change through the group's own
 * value. Drawing fills a slider from the bottom up.
 */
#include "controls/CSliderGroup.h"

#include "ControlHarness.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
constexpr CColor fill{0, 0, 255, 255};

/// Four 5-pixel sliders with 3-pixel gaps at x 100..129, y 50..90 (40 pixels high), tag 3.
class CSliderGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        group = new CSliderGroup(CRect(100, 50, 129, 90), &bench.listener, 3, 4, 5, 3, fill);
        bench.frame->addControl(group);
    }

    ControlBench bench;
    CSliderGroup* group = nullptr;
};

TEST_F(CSliderGroupTest, ColumnsPickSlidersAndGapsPickNone)
{
    // Sliders repeat every 5 + 3 = 8 pixels: x 107 is 7 into the first step, past its 5 slider
    // pixels, so it is a gap; 129 is the excluded right edge.
    const struct
    {
        int32_t x;
        int32_t slider;
    } cases[] = {{100, 0}, {104, 0}, {105, -1}, {107, -1}, {108, 1}, {112, 1},
                 {116, 2}, {124, 3}, {128, 3},  {129, -1}, {99, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(group->sliderAt(c.x), c.slider) << c.x;
}

TEST_F(CSliderGroupTest, PressAndDragSetThePickedSliderInOneEdit)
{
    // The value is the height above the bottom edge over 40: (90 - 70) / 40 = 0.5, and y 60 gives
    // 0.75.
    bench.frame->onMouseDown({109, 70}, kLButton);  // slider 1, half way up
    bench.frame->onMouseMoved({140, 60}, kLButton); // x no longer matters during the drag
    bench.frame->onMouseUp({140, 60}, 0);
    EXPECT_EQ(group->getPickedSlider(), 1);
    EXPECT_EQ(group->getSliderValue(1), 0.75f);
    EXPECT_EQ(group->getSliderValue(0), 0.0f);
    EXPECT_EQ(group->getValue(), 0.75f);
    EXPECT_EQ(bench.take(), (EditLog{"begin 3", valueEntry(3, 0.5f), valueEntry(3, 0.75f), "end 3"}));
}

TEST_F(CSliderGroupTest, PressInAGapIsNotTaken)
{
    EXPECT_EQ(bench.frame->onMouseDown({106, 70}, kLButton), CMouseResult::notHandled);
    // This point lies on slider 1, so it is the button that is refused.
    EXPECT_EQ(group->onMouseDown({109, 70}, kRButton), CMouseResult::notHandled);
    EXPECT_TRUE(bench.take().empty());
}

TEST_F(CSliderGroupTest, ValuesAreSetAndReadByIndexWithinRange)
{
    group->setSliderValue(2, 0.25f);
    group->setSliderValue(3, 4.0f);
    // NaN leaves the old 0 in place.
    group->setSliderValue(0, std::numeric_limits<float>::quiet_NaN());
    group->setSliderValue(7, 1.0f);
    group->setSliderValue(-1, 1.0f);
    EXPECT_EQ(group->getSliderValue(2), 0.25f);
    EXPECT_EQ(group->getSliderValue(3), 1.0f);
    EXPECT_EQ(group->getSliderValue(0), 0.0f);
    EXPECT_EQ(group->getSliderValue(7), 0.0f);

    ControlCanvas canvas(140, 100);
    group->draw(*canvas.context);
    // A quarter of 40 rows is 10, counted up from the bottom edge at 90.
    EXPECT_EQ(canvas.at(116, 80), fill); // slider 2: rows 80..89
    EXPECT_EQ(canvas.at(116, 79).alpha, 0);
    EXPECT_EQ(canvas.at(124, 50), fill); // slider 3: full
    EXPECT_EQ(canvas.at(126, 89).alpha, 255);
    EXPECT_EQ(canvas.at(121, 89).alpha, 0); // the gap
    EXPECT_EQ(canvas.at(100, 89).alpha, 0); // slider 0 empty
}
} // namespace
