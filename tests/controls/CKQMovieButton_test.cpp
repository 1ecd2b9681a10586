/*
 * Checks a two-state button that shows one of two frames from a bitmap strip and toggles on a left
 * click. Drawing and clicking use different thresholds: the on frame appears above 0.5, while a
 * press sends a value other than exactly 0 to 0. The press starts an edit, sliding off and back on
 * switches between the start value and the toggled one, and the release ends the edit. Mouse tests
 * go through the bench's frame, which passes the events on, and read the log of edits and values
 * with take.
 */
#include "controls/CKQMovieButton.h"

#include "ControlHarness.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
constexpr CColor offColour{10, 20, 30, 255};
constexpr CColor onColour{200, 210, 220, 255};
constexpr int32_t buttonTag = 5;
const CRect buttonRect(161, 65, 191, 95); // "HiActive", 30 x 30
constexpr CPoint inside{175, 80};
// In the button's columns but below its last row, 94.
constexpr CPoint outside{175, 120};

/// A 30 x 60 strip: the "off" frame above the "on" frame.
CBitmap* makeStrip()
{
    // The list runs from the top, so frame 0 is off and frame 1 is on, matching what frameForValue
    // returns.
    return makeFrameStrip(30, 30, {offColour, onColour});
}

/// A button of tag 5 with the strip in the editor-sized logging frame.
class CKQMovieButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CBitmap* strip = makeStrip();
        button = new CKQMovieButton(buttonRect, &bench.listener, buttonTag, strip);
        strip->forget(); // the button holds its own reference
        bench.frame->addControl(button);
    }

    ControlBench bench;
    CKQMovieButton* button = nullptr;
};

struct FrameCase
{
    float value;
    int32_t frame;
};

class CKQMovieButtonFrames : public CKQMovieButtonTest, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P(CKQMovieButtonFrames, ShowsTheOnFrameAboveOneHalf)
{
    const FrameCase c = GetParam();
    // The choice of frame is checked twice: directly here, and through the pixels of a real draw
    // below.
    EXPECT_EQ(CKQMovieButton::frameForValue(c.value, 0.0f, 1.0f), c.frame);
    button->setValue(c.value);
    ControlCanvas canvas(200, 100);
    button->draw(*canvas.context);
    const CColor expected = c.frame == 1 ? onColour : offColour;
    // The first pixel, the last one at (191 - 1, 95 - 1) and one within must have the frame's
    // colour; the columns just beside the button stay transparent.
    for (CPoint p : {CPoint{161, 65}, CPoint{190, 94}, inside})
        EXPECT_EQ(canvas.at(p.x, p.y), expected) << p.x << "," << p.y;
    EXPECT_EQ(canvas.at(160, 80).alpha, 0);
    EXPECT_EQ(canvas.at(191, 80).alpha, 0);
    EXPECT_EQ(button->getButtonState(), button->getValue());
    EXPECT_FALSE(button->isDirty());
}

INSTANTIATE_TEST_SUITE_P(Values, CKQMovieButtonFrames,
                         ::testing::Values(FrameCase{0.0f, 0}, FrameCase{0.5f, 0}, FrameCase{0.51f, 1},
                                           FrameCase{0.7f, 1}, FrameCase{1.0f, 1},
                                           FrameCase{3.0f, 1}, // limited to 1 on set
                                           FrameCase{-1.0f, 0}));

TEST(CKQMovieButton, FrameForValueLimitsFirst)
{
    EXPECT_EQ(CKQMovieButton::frameForValue(2.0f, 0.0f, 1.0f), 1);
    // NaN cannot be compared with the threshold in any useful way, so it counts as off.
    EXPECT_EQ(CKQMovieButton::frameForValue(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f), 0);
}

struct PressCase
{
    const char* name;
    float start;
    float pressed;
};

class CKQMovieButtonPress : public CKQMovieButtonTest, public ::testing::WithParamInterface<PressCase>
{
};

TEST_P(CKQMovieButtonPress, ClickTogglesInOneEditAndSlidingOffRestores)
{
    const PressCase c = GetParam();
    button->setValue(c.start);
    bench.frame->onMouseDown(inside, kLButton);
    EXPECT_EQ(button->getValue(), c.pressed);
    // Sliding off brings back the value from before the press, not simply the opposite state: from
    // 0.7 the values run 0, 0.7, 0.
    bench.frame->onMouseMoved(outside, kLButton);
    EXPECT_EQ(button->getValue(), c.start);
    bench.frame->onMouseMoved(inside, kLButton);
    bench.frame->onMouseUp(inside, 0);
    EXPECT_EQ(button->getValue(), c.pressed);
    // The whole gesture is one edit: one begin and one end around three value changes, however
    // often the pointer crosses the border.
    EXPECT_EQ(bench.take(),
              (EditLog{"begin 5", valueEntry(buttonTag, c.pressed), valueEntry(buttonTag, c.start),
                       valueEntry(buttonTag, c.pressed), "end 5"}));
}

// 0.001 is drawn as off but still goes to 0, because only an exact 0 turns into 1.
INSTANTIATE_TEST_SUITE_P(Values, CKQMovieButtonPress,
                         ::testing::Values(PressCase{"HostValueGoesToZero", 0.7f, 0.0f},
                                           PressCase{"ExactlyZeroGoesToOne", 0.0f, 1.0f},
                                           PressCase{"OneGoesToZero", 1.0f, 0.0f},
                                           PressCase{"SmallValueGoesToZero", 0.001f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CKQMovieButtonTest, ReleaseOutsideLeavesTheValueAsItWas)
{
    bench.frame->onMouseDown(inside, kLButton);
    // No move comes before this release, so the release itself must see that it is outside and
    // restore 0 before the edit ends.
    bench.frame->onMouseUp(outside, 0);
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_EQ(bench.take(),
              (EditLog{"begin 5", valueEntry(buttonTag, 1.0f), valueEntry(buttonTag, 0.0f), "end 5"}));
}

TEST_F(CKQMovieButtonTest, RightPressIsNotTaken)
{
    EXPECT_EQ(bench.frame->onMouseDown(inside, kRButton), CMouseResult::notHandled);
    // Nothing was captured by the right press, so this release must not toggle the button or log
    // an edit.
    bench.frame->onMouseUp(inside, 0);
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_TRUE(bench.take().empty());
}

TEST_F(CKQMovieButtonTest, CopyAndTypes)
{
    // The copy comes with a reference of its own and is released separately from the button in the
    // bench.
    CView* copy = button->newCopy();
    ASSERT_NE(dynamic_cast<CKQMovieButton*>(copy), nullptr);
    EXPECT_TRUE(copy->isTypeOf("CKQMovieButton"));
    EXPECT_TRUE(copy->isTypeOf("CMovieButton"));
    // The copy keeps the frame height, 30, which is half of the 60-pixel strip.
    EXPECT_EQ(static_cast<CKQMovieButton*>(copy)->getFrameHeight(), 30);
    EXPECT_EQ(static_cast<CKQMovieButton*>(copy)->getOffset(), (CPoint{0, 0}));
    copy->forget();
}
} // namespace
