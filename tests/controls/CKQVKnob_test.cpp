/*
 * Tests the vector knob as a picture, by drawing it and sampling pixels, and as a control, by
 * sending mouse and wheel events through a frame and reading the edits its listener recorded. The
 * drawing, state and copy tests make a knob without a listener. The gesture tests share a fixture
 * whose bench supplies the frame, the listener and the log; take returns the entries since the
 * previous take, and the order of begin, value and end in them is part of what is checked. The
 * last test sends similar gestures to a bitmap knob.
 */
#include "controls/CKQVKnob.h"

#include "ControlHarness.h"
#include "controls/CAnimKnob.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
// The editor's knob colours (red, green, blue, alpha).
constexpr CColor activeOutline{255, 0, 0, 175};
// The four colours differ in alpha alone, so the drawing test tells states and parts apart by
// opacity.
constexpr CColor activeFill{255, 0, 0, 90};
constexpr CColor inactiveOutline{255, 0, 0, 80};
constexpr CColor inactiveFill{255, 0, 0, 25};

constexpr int32_t knobTag = 9;
const CRect knobRect(299, 60, 326, 87); // "HiKnob 1", 27 x 27
// The knob's sides are odd, so the halves are cut off: (299 + 326) / 2 = 312 and (60 + 87) / 2 =
// 73.
const CPoint knobCentre{312, 73};

// A null listener will do for tests that send no gestures. A caller that does not hand the knob to
// a frame releases it with forget.
CKQVKnob* makeKnob(CControlListener* listener, const CRect& rect = knobRect)
{
    return new CKQVKnob(listener, rect, knobTag, activeOutline, activeFill, inactiveOutline, inactiveFill);
}

struct SweepCase
{
    float value;
    float sweepDegrees;
};

class CKQVKnobSweep : public ::testing::TestWithParam<SweepCase>
{
};

// A value of 0.25 gives 6 + 270 * 0.25 = 73.5 degrees. Values are limited first, so 1.7 gives the
// same 276 as 1 does, and a NaN counts as the minimum.
TEST_P(CKQVKnobSweep, WedgeSweepsSixPlus270TimesTheLimitedValue)
{
    EXPECT_FLOAT_EQ(CKQVKnob::wedgeSweepDegrees(GetParam().value, 0.0f, 1.0f), GetParam().sweepDegrees);
}

INSTANTIATE_TEST_SUITE_P(Values, CKQVKnobSweep,
                         ::testing::Values(SweepCase{0.0f, 6.0f}, SweepCase{0.5f, 141.0f},
                                           SweepCase{1.0f, 276.0f}, SweepCase{0.25f, 73.5f},
                                           SweepCase{1.7f, 276.0f}, SweepCase{-0.3f, 6.0f},
                                           SweepCase{std::numeric_limits<float>::quiet_NaN(), 6.0f}));

/// Whether the wedge of value covers the direction angleDegrees (clockwise from +x, y down).
bool wedgeCovers(float value, double angleDegrees)
{
    const double start = CKQVKnob::wedgeStartDegrees;
    const double end = start + CKQVKnob::wedgeSweepDegrees(value, 0.0f, 1.0f);
    // The wedge starts at 129 degrees and can run past 360, so smaller angles are lifted by a full
    // turn. At value 1 it ends at 129 + 276 = 405: 40 degrees becomes 400 and is covered, 50
    // becomes 410 and is not.
    const double angle = angleDegrees < start ? angleDegrees + 360.0 : angleDegrees;
    return angle <= end;
}

struct LookCase
{
    const char* name;
    float value;
    bool active;
};

class CKQVKnobLook : public ::testing::TestWithParam<LookCase>
{
};

// A 27 x 27 knob at (10, 10) on a transparent canvas: the wedge is where the formula puts it, in the
// state's fill colour, inside an outline on the knob's outermost pixels.
TEST_P(CKQVKnobLook, WedgeAndOutlineInTheStatesColours)
{
    const LookCase c = GetParam();
    CKQVKnob* knob = makeKnob(nullptr, CRect(10, 10, 37, 37));
    knob->setValue(c.value);
    knob->setActive(c.active);
    ControlCanvas canvas(50, 50);
    knob->draw(*canvas.context);
    EXPECT_FALSE(knob->isDirty());
    const CColor fill = c.active ? activeFill : inactiveFill;
    const CColor outline = c.active ? activeOutline : inactiveOutline;

    constexpr double centre = 23.5;
    // Samples about halfway between the centre and the outline at 13.5, so that the outline's ink
    // does not mix with the wedge's.
    constexpr double radius = 7.0;
    for (double angle : {20.0, 40.0, 50.0, 90.0, 100.0, 150.0, 180.0, 250.0, 290.0, 340.0})
    {
        const double radians = angle * 3.14159265358979 / 180.0;
        // Floor picks the pixel that contains the point: at 180 degrees x is 23.5 - 7 = 16.5,
        // which lies in pixel 16.
        const auto x = static_cast<int32_t>(std::floor(centre + radius * std::cos(radians)));
        const auto y = static_cast<int32_t>(std::floor(centre + radius * std::sin(radians)));
        const CColor pixel = canvas.at(x, y);
        // Pixels within 8 degrees of an edge are partly covered; the others are all in or all out.
        const bool in = wedgeCovers(c.value, angle - 8.0) && wedgeCovers(c.value, angle + 8.0);
        // An angle with one side in and the other out is not checked at all. At value 0.5 the
        // wedge ends at 270 degrees, so 250 is in and 290 is out; at value 1 it ends at 45, and
        // both 40 and 50 are skipped.
        const bool out = !wedgeCovers(c.value, angle - 8.0) && !wedgeCovers(c.value, angle + 8.0);
        if (in)
        {
            EXPECT_NEAR(pixel.alpha, fill.alpha, 2) << "angle " << angle;
            EXPECT_EQ(pixel.red, 255) << "angle " << angle;
        }
        else if (out)
        {
            EXPECT_EQ(pixel.alpha, 0) << "angle " << angle;
        }
    }
    // Even at 0 the 6-degree sliver from 129 to 135 degrees shows.
    EXPECT_GT(canvas.at(16, 31).alpha, 0); // 10 pixels from the centre at 132 degrees
    // Outline: the leftmost, rightmost, top and bottom pixels of the 27-pixel circle, nothing beyond.
    for (CPoint edge : {CPoint{10, 23}, CPoint{36, 23}, CPoint{23, 10}, CPoint{23, 36}})
        EXPECT_NEAR(canvas.at(edge.x, edge.y).alpha, outline.alpha, outline.alpha / 3)
            << edge.x << "," << edge.y;
    // The first four points lie one pixel beyond the knob's sides; the last is a corner that
    // belongs to the view's rectangle but not to the circle.
    for (CPoint outside : {CPoint{9, 23}, CPoint{37, 23}, CPoint{23, 9}, CPoint{23, 37}, CPoint{10, 10}})
        EXPECT_EQ(canvas.at(outside.x, outside.y).alpha, 0) << outside.x << "," << outside.y;
    knob->forget();
}

INSTANTIATE_TEST_SUITE_P(
    States, CKQVKnobLook,
    ::testing::Values(LookCase{"ZeroActive", 0.0f, true}, LookCase{"HalfActive", 0.5f, true},
                      LookCase{"OneActive", 1.0f, true}, LookCase{"ZeroInactive", 0.0f, false},
                      LookCase{"HalfInactive", 0.5f, false}, LookCase{"OneInactive", 1.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CKQVKnob, SetActiveSwapsColoursAndMarksDirtyOnlyOnAChange)
{
    CKQVKnob* knob = makeKnob(nullptr);
    knob->setDirty(false);
    // A new knob is active, so this is no change and must leave the flag alone.
    knob->setActive(true);
    EXPECT_FALSE(knob->isDirty());
    EXPECT_EQ(knob->getFillColour(), activeFill);
    knob->setActive(false);
    EXPECT_TRUE(knob->isDirty());
    EXPECT_EQ(knob->getOutlineColour(), inactiveOutline);
    EXPECT_EQ(knob->getFillColour(), inactiveFill);
    knob->setDirty(false);
    knob->setActive(false);
    EXPECT_FALSE(knob->isDirty());
    knob->setActive(true);
    EXPECT_EQ(knob->getOutlineColour(), activeOutline);
    knob->forget();
}

TEST(CKQVKnob, CopyKeepsColoursStateAndTypes)
{
    CKQVKnob* knob = makeKnob(nullptr);
    knob->setActive(false);
    knob->setValue(0.3f);
    CView* copy = knob->newCopy();
    // newCopy returns the base type, so the cast shows that the copy is a complete knob with its
    // own state.
    auto* copied = dynamic_cast<CKQVKnob*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->isActive());
    EXPECT_EQ(copied->getFillColour(), inactiveFill);
    EXPECT_EQ(copied->getValue(), 0.3f);
    EXPECT_EQ(copied->getViewSize(), knobRect);
    for (const char* type : {"CKQVKnob", "CKnob", "CControl", "CView"})
        EXPECT_TRUE(copied->isTypeOf(type)) << type;
    EXPECT_FALSE(copied->isTypeOf("CKQVMeter"));
    copy->forget();
    knob->forget();
}

/// A vector knob of tag 9 in the editor-sized logging frame.
class CKQVKnobInFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The frame is given the knob here, and the tests on this fixture never call forget on it,
        // unlike those that keep a knob to themselves.
        knob = makeKnob(&bench.listener);
        bench.frame->addControl(knob);
    }
    void press(CButtonState buttons, CPoint where = knobCentre) { bench.frame->onMouseDown(where, buttons); }
    void moveBy(int32_t dx, int32_t dy, CButtonState buttons = kLButton)
    {
        // Offsets count from the knob's centre and not from the last position, so a repeated call
        // with the same offset means no movement.
        bench.frame->onMouseMoved({knobCentre.x + dx, knobCentre.y + dy}, buttons);
    }
    void release() { bench.frame->onMouseUp(knobCentre, 0); }

    ControlBench bench;
    CKQVKnob* knob = nullptr;
};

struct DragCase
{
    const char* name;
    float start;
    CButtonState buttons;
    int32_t dx, dy;
    float expected;
};

class CKQVKnobDrag : public CKQVKnobInFrame, public ::testing::WithParamInterface<DragCase>
{
};

// Moving up or right raises the value, by the whole span over 200 pixels, or over 300 with Shift:
// 100 pixels add 0.5 or a third. Going 400 down from 0.5 would reach -1.5 and stops at 0.
TEST_P(CKQVKnobDrag, LinearDragInOneEdit)
{
    const DragCase c = GetParam();
    knob->setValue(c.start);
    press(c.buttons);
    moveBy(c.dx, c.dy, c.buttons);
    release();
    EXPECT_NEAR(knob->getValue(), c.expected, 1e-6f);
    EditLog log = bench.take();
    // Searching backwards from position 0 can match at the start of the entry alone, which makes
    // this a prefix test.
    if (!log.empty() && log.front().rfind("modifier", 0) == 0) // Shift: the listener is asked first
        log.erase(log.begin());
    // With fewer than two entries, begin and end could not both be there. The number of value
    // entries between them is left open.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "begin 9");
    EXPECT_EQ(log.back(), "end 9");
}

INSTANTIATE_TEST_SUITE_P(Cases, CKQVKnobDrag,
                         ::testing::Values(DragCase{"HundredUpIsHalf", 0.25f, kLButton, 0, -100, 0.75f},
                                           DragCase{"HundredUpWithShiftIsAThird", 0.25f, kLButton | kShift, 0,
                                                    -100, 0.25f + 1.0f / 3.0f},
                                           DragCase{"HundredRightIsHalf", 0.0f, kLButton, 100, 0, 0.5f},
                                           DragCase{"FarDownStopsAtZero", 0.5f, kLButton, 0, 400, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CKQVKnobInFrame, ShiftPressedMidDragContinuesFromTheCurrentValue)
{
    knob->setValue(0.2f);
    press(kLButton);
    moveBy(0, -100);
    // The pointer stays put while Shift changes the scale, so the drag has to start afresh from
    // 0.7. Rescaling the whole drag instead would make the value jump back to 0.2 + 100 / 300 =
    // 0.53.
    moveBy(0, -100, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.7f, 1e-6f);
    moveBy(0, -130, kLButton | kShift); // 30 pixels at 300 for the span
    release();
    EXPECT_NEAR(knob->getValue(), 0.8f, 1e-6f);
    // The move that merely added Shift leaves no entry, and since Shift was up at the press, the
    // listener was not asked about a modifier.
    EXPECT_EQ(bench.take(), (EditLog{"begin 9", valueEntry(9, 0.7f), valueEntry(9, 0.8f), "end 9"}));
}

TEST_F(CKQVKnobInFrame, ControlClickSetsTheDefaultOnceInOnePairAndDoesNotDrag)
{
    knob->setValue(0.9f);
    press(kLButton | kControl);
    // The press has already completed its edit, so this move must neither change the value nor add
    // an entry.
    moveBy(0, -50, kLButton | kControl);
    release();
    EXPECT_EQ(knob->getValue(), 0.5f);
    EXPECT_EQ(bench.take(), (EditLog{"modifier 9 34", "begin 9", valueEntry(9, 0.5f), "end 9"}));
}

TEST_F(CKQVKnobInFrame, SwallowedModifierClickLeavesTheKnobAlone)
{
    // The listener keeps the click for itself: it is asked once, and no begin, value or end
    // follows.
    bench.listener.swallowModifierClicks = true;
    knob->setValue(0.9f);
    press(kLButton | kControl | kShift);
    moveBy(0, -50, kLButton | kControl | kShift);
    release();
    EXPECT_EQ(knob->getValue(), 0.9f);
    EXPECT_EQ(bench.take(), (EditLog{"modifier 9 50"}));
}

TEST_F(CKQVKnobInFrame, WheelStepsInAnEditOfItsOwn)
{
    knob->setValue(0.5f);
    // One notch is 0.1, or 0.01 with Shift: 0.5 + 0.1 = 0.6, then 0.6 - 0.01 = 0.59.
    bench.frame->onWheel(knobCentre, 1.0f, 0);
    bench.frame->onWheel(knobCentre, -1.0f, kShift);
    EXPECT_NEAR(knob->getValue(), 0.59f, 1e-6f);
    EXPECT_EQ(bench.take(),
              (EditLog{"begin 9", valueEntry(9, 0.6f), "end 9", "begin 9", valueEntry(9, 0.59f), "end 9"}));
}

TEST_F(CKQVKnobInFrame, InactiveKnobIgnoresPressesButFollowsTheWheel)
{
    knob->setValue(0.3f);
    knob->setActive(false);
    press(kLButton);
    moveBy(0, -100);
    release();
    // The listener is asked about a modifier click even when the knob is inactive, so that entry
    // appears although the value stays at 0.3.
    press(kLButton | kControl);
    EXPECT_EQ(knob->getValue(), 0.3f);
    EXPECT_EQ(bench.take(), (EditLog{"modifier 9 34"}));

    // Two notches in one event add 2 * 0.1 and make a single value entry.
    bench.frame->onWheel(knobCentre, 2.0f, 0);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6f);
    EXPECT_EQ(bench.take(), (EditLog{"begin 9", valueEntry(9, 0.5f), "end 9"}));
}

TEST_F(CKQVKnobInFrame, FrameKeepsLinearDragWhateverKnobModeIsSet)
{
    // The frame does not take over the circular mode, and the drag below confirms it: 100 pixels
    // up still add 100 / 200 = 0.5.
    bench.frame->setKnobMode(kCircularMode);
    EXPECT_EQ(bench.frame->getKnobMode(), kLinearMode);
    knob->setValue(0.0f);
    press(kLButton);
    moveBy(0, -100);
    release();
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6f);
}

TEST_F(CKQVKnobInFrame, AltDragTurnsTheKnobAroundItsCentre)
{
    knob->setValue(0.2f);
    // The press sets the starting angle without moving the value. The value then follows the turn,
    // with 270 degrees for the whole span, so 90 degrees add a third.
    press(kLButton | kAlt, {knobCentre.x + 10, knobCentre.y}); // right of the centre: 0 degrees
    moveBy(0, 10, kLButton | kAlt);                            // straight below: a quarter turn clockwise
    release();
    EXPECT_NEAR(knob->getValue(), 0.2f + 90.0f / 270.0f, 1e-5f);
}

TEST(CAnimKnob, BitmapKnobsTakeTheSameGestures)
{
    ControlBench bench;
    // The bitmap can be null because nothing is drawn here.
    auto* knob = new CAnimKnob(CRect(25, 106, 80, 161), &bench.listener, 0, nullptr);
    bench.frame->addControl(knob);
    knob->setValue(0.25f);
    bench.frame->onMouseDown({50, 130}, kLButton);
    bench.frame->onMouseMoved({50, 30}, kLButton);
    bench.frame->onMouseUp({50, 30}, 0);
    // Setting the default opens and closes its edit at the press, so the wheel can follow without
    // a release in between.
    bench.frame->onMouseDown({50, 130}, kLButton | kControl);
    bench.frame->onWheel({50, 130}, 1.0f, kShift);
    EXPECT_EQ(bench.take(),
              (EditLog{"begin 0", valueEntry(0, 0.75f), "end 0", "modifier 0 34", "begin 0",
                       valueEntry(0, 0.5f), "end 0", "begin 0", valueEntry(0, 0.51f), "end 0"}));
}
} // namespace
