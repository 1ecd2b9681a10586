/*
 * Checks how pointer and wheel input becomes knob values, and that value changes lie between one
 * begin and one end. KnobDriver keeps the value in its GestureLog and feeds it back into the
 * gesture, so each result builds on the last one applied. The expected numbers rest on three
 * scales: a linear drag covers the range in 200 pixels, or 300 with Shift; a circular drag covers
 * it in 270 degrees; and the wheel moves 0.1 a notch, or 0.01 with Shift. Results are limited to 0
 * to 1.
 */
#include "controls/zunKnobGesture.h"

#include "GestureLog.h"
#include "controls/CButtonState.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
using Pointer = zunKnobGesture::Pointer;
using Events = std::vector<std::string>;

// This point is both the default press position and the knob centre passed to mouseDown. In the
// circular tests moveBy therefore gives offsets from the centre, even when the press was
// elsewhere.
constexpr double startX = 100.0;
constexpr double startY = 100.0;

/// A knob value driven by a gesture, with the notifications it received.
struct KnobDriver
{
    zunKnobGesture gesture;
    GestureLog log;

    explicit KnobDriver(float value) { log.value = value; }

    void down(std::int32_t buttons, double x = startX, double y = startY, bool linearMode = true)
    {
        log.apply(gesture.mouseDown(log.value, Pointer{x, y, buttons}, linearMode, startX, startY));
    }
    /// Moves by (dx, dy) from the mouse-down point.
    void moveBy(double dx, double dy, std::int32_t buttons = kLButton)
    {
        log.apply(gesture.mouseMoved(log.value, Pointer{startX + dx, startY + dy, buttons}));
    }
    void up() { log.apply(gesture.mouseUp()); }
    void wheel(float distance, std::int32_t buttons = 0)
    {
        log.apply(gesture.wheel(log.value, distance, buttons, 0.1f));
    }
};

struct LinearDragCase
{
    const char* name;
    float start;
    std::int32_t buttons;
    double dx; ///< pixels right of the mouse-down point
    double dy; ///< pixels below it
    float expected;
};

class ZunKnobGestureLinearDrag : public ::testing::TestWithParam<LinearDragCase>
{
};

TEST_P(ZunKnobGestureLinearDrag, MovesBySpanOverRangeAndLimits)
{
    const LinearDragCase c = GetParam();
    KnobDriver knob(c.start);
    knob.down(c.buttons);
    knob.moveBy(c.dx, c.dy, c.buttons);
    EXPECT_NEAR(knob.log.value, c.expected, 1e-6f);
    knob.up();
    ASSERT_FALSE(knob.log.events.empty());
    EXPECT_EQ(knob.log.events.front(), "begin");
    EXPECT_EQ(knob.log.events.back(), "end");
    EXPECT_FALSE(knob.gesture.isDragging());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZunKnobGestureLinearDrag,
    ::testing::Values(LinearDragCase{"Up100", 0.5f, kLButton, 0, -100, 1.0f},
                      LinearDragCase{"Up100FromLow", 0.2f, kLButton, 0, -100, 0.7f},
                      LinearDragCase{"Up100Shift", 0.2f, kLButton | kShift, 0, -100, 0.2f + 1.0f / 3.0f},
                      LinearDragCase{"Down100", 0.8f, kLButton, 0, 100, 0.3f},
                      LinearDragCase{"Right100", 0.1f, kLButton, 100, 0, 0.6f},
                      LinearDragCase{"LeftCancelsUp", 0.4f, kLButton, -50, -50, 0.4f},
                      LinearDragCase{"UpAndRightAdd", 0.1f, kLButton, 40, -40, 0.5f},
                      LinearDragCase{"BeyondTopLimitsToOne", 0.5f, kLButton, 0, -1000, 1.0f},
                      LinearDragCase{"BeyondBottomLimitsToZero", 0.5f, kLButton, 0, 1000, 0.0f},
                      LinearDragCase{"RightButtonDragsToo", 0.2f, kRButton, 0, -100, 0.7f},
                      LinearDragCase{"ControlShiftIsAFineDrag", 0.2f, kLButton | kControl | kShift, 0, -100,
                                     0.2f + 1.0f / 3.0f}),
    [](const ::testing::TestParamInfo<LinearDragCase>& info) { return std::string(info.param.name); });

TEST(ZunKnobGesture, DragSendsBeginThenEveryChangeThenEnd)
{
    KnobDriver knob(0.5f);
    knob.down(kLButton);
    knob.moveBy(0, -20);
    knob.moveBy(0, -20); // same place again: no notification
    knob.moveBy(0, -40);
    knob.up();
    EXPECT_EQ(knob.log.events, (Events{"begin", "value 0.6000", "value 0.7000", "end"}));
}

TEST(ZunKnobGesture, DragPastTheEndNotifiesOnceAtTheLimit)
{
    KnobDriver knob(0.9f);
    knob.down(kLButton);
    // 0.9 + 100 / 200 = 1.4 is limited to 1, and the next move is limited to the same 1, so only
    // the first one notifies.
    knob.moveBy(0, -100);
    knob.moveBy(0, -150);
    knob.up();
    EXPECT_EQ(knob.log.events, (Events{"begin", "value 1.0000", "end"}));
}

// Each modifier change starts a new stretch from the shown value and the last pointer position:
// 0.2 + 100 / 200 = 0.7, then + 30 / 300 = 0.8, + 30 / 300 = 0.9 and + 10 / 200 = 0.95. Dividing
// the whole distance by the new span would make the knob jump, as 0.2 + 130 / 300 is about 0.63.
TEST(ZunKnobGesture, ShiftPressedAndReleasedMidDragContinuesWithoutJump)
{
    KnobDriver knob(0.2f);
    knob.down(kLButton);
    knob.moveBy(0, -100);
    EXPECT_NEAR(knob.log.value, 0.7f, 1e-6f);
    knob.moveBy(0, -130, kLButton | kShift); // the 30 pixels of this event already count at 300
    EXPECT_NEAR(knob.log.value, 0.8f, 1e-6f);
    knob.moveBy(0, -160, kLButton | kShift);
    EXPECT_NEAR(knob.log.value, 0.9f, 1e-6f);
    knob.moveBy(0, -170, kLButton); // released: back to 200 pixels from here
    EXPECT_NEAR(knob.log.value, 0.95f, 1e-6f);
    knob.moveBy(0, -170, kLButton | kShift); // a change without movement moves nothing
    EXPECT_NEAR(knob.log.value, 0.95f, 1e-6f);
}

// The unlimited sum is 0.5 + 300 / 200 = 2, yet the new stretch has to start from the limited 1.
// Starting from 2 would give 1.9 after the 30 pixels down, and the knob would seem stuck at 1.
TEST(ZunKnobGesture, ModifierChangeAtTheLimitContinuesFromTheShownValue)
{
    KnobDriver knob(0.5f);
    knob.down(kLButton);
    knob.moveBy(0, -300); // limited to 1, 0.5 beyond it
    knob.moveBy(0, -300, kLButton | kShift);
    knob.moveBy(0, -270, kLButton | kShift); // 30 pixels back down at 300: 1 - 0.1
    EXPECT_NEAR(knob.log.value, 0.9f, 1e-6f);
}

struct DefaultClickCase
{
    const char* name;
    float start;
    Events expected;
};

class ZunKnobGestureDefaultClick : public ::testing::TestWithParam<DefaultClickCase>
{
};

TEST_P(ZunKnobGestureDefaultClick, SetsDefaultOnceInOneEditAndDoesNotDrag)
{
    const DefaultClickCase& c = GetParam();
    KnobDriver knob(c.start);
    knob.down(kLButton | kControl);
    EXPECT_FALSE(knob.gesture.isDragging());
    // As a drag these 80 pixels would add 80 / 200 = 0.4, so a value still at 0.5 shows that the
    // click started none.
    knob.moveBy(0, -80, kLButton | kControl);
    knob.up();
    EXPECT_EQ(knob.log.value, 0.5f);
    EXPECT_EQ(knob.log.events, c.expected);
}

// AlreadyThere still opens and closes an edit, but sends no value since nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZunKnobGestureDefaultClick,
    ::testing::Values(DefaultClickCase{"FromLow", 0.25f, {"begin", "value 0.5000", "end"}},
                      DefaultClickCase{"FromHigh", 1.0f, {"begin", "value 0.5000", "end"}},
                      DefaultClickCase{"AlreadyThere", 0.5f, {"begin", "end"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WheelCase
{
    const char* name;
    float start;
    float distance;
    std::int32_t buttons;
    float expected;
};

class ZunKnobGestureWheel : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P(ZunKnobGestureWheel, StepsPerNotchInsideOneEditOnlyWhenItChanges)
{
    const WheelCase c = GetParam();
    KnobDriver knob(c.start);
    knob.wheel(c.distance, c.buttons);
    EXPECT_NEAR(knob.log.value, c.expected, 1e-6f);
    // Exact comparison works because the unmoved cases repeat the same literal in both fields. A
    // wheel turn that can't move the value must not open an edit, unlike a default click on a knob
    // already at its default.
    if (c.expected == c.start)
        EXPECT_TRUE(knob.log.events.empty());
    else
        EXPECT_EQ(knob.log.events, (Events{"begin", GestureLog::valueText(knob.log.value), "end"}));
    EXPECT_FALSE(knob.gesture.isDragging());
}

INSTANTIATE_TEST_SUITE_P(Cases, ZunKnobGestureWheel,
                         ::testing::Values(WheelCase{"Up", 0.5f, 1.0f, 0, 0.6f},
                                           WheelCase{"Down", 0.5f, -1.0f, 0, 0.4f},
                                           WheelCase{"ThreeNotches", 0.2f, 3.0f, 0, 0.5f},
                                           WheelCase{"ShiftFine", 0.5f, 1.0f, kShift, 0.51f},
                                           WheelCase{"ShiftFineDown", 0.5f, -1.0f, kShift | kLButton, 0.49f},
                                           WheelCase{"LimitedAtTop", 0.95f, 1.0f, 0, 1.0f},
                                           WheelCase{"AtTopStays", 1.0f, 1.0f, 0, 1.0f},
                                           WheelCase{"AtBottomStays", 0.0f, -2.0f, 0, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CircularCase
{
    const char* name;
    double fromX, fromY; ///< relative to the centre
    double toX, toY;
    float start;
    float expected;
};

class ZunKnobGestureCircular : public ::testing::TestWithParam<CircularCase>
{
};

TEST_P(ZunKnobGestureCircular, TurnsWithThePointerAroundTheCentre)
{
    const CircularCase c = GetParam();
    KnobDriver knob(c.start);
    knob.down(kLButton | kAlt, startX + c.fromX, startY + c.fromY);
    EXPECT_TRUE(knob.gesture.isCircular());
    knob.moveBy(c.toX, c.toY, kLButton | kAlt);
    EXPECT_NEAR(knob.log.value, c.expected, 1e-5f);
    knob.up();
    EXPECT_EQ(knob.log.events.back(), "end");
}

// y grows downwards, so going from (20, 0) to (0, 20) is a clockwise quarter and adds 90 / 270.
// AcrossTheLeftNoJump crosses the line where atan2 flips from 180 to -180 degrees, so a raw
// difference of about -354 has to be wrapped to +5.7. The half turn in LimitedAtOne must count as
// clockwise: 0.9 + 180 / 270 is limited to 1, while the other way would give about 0.23.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZunKnobGestureCircular,
    ::testing::Values(CircularCase{"QuarterClockwise", 20, 0, 0, 20, 0.2f, 0.2f + 90.0f / 270.0f},
                      CircularCase{"QuarterAnticlockwise", 0, 20, 20, 0, 0.5f, 0.5f - 90.0f / 270.0f},
                      CircularCase{"AcrossTheLeftNoJump", -20, 1, -20, -1, 0.5f,
                                   0.5f + 5.7248f / 270.0f}, // 2 * atan(1/20) clockwise
                      CircularCase{"MouseDownAloneMovesNothing", 0, -20, 0, -20, 0.3f, 0.3f},
                      CircularCase{"LimitedAtOne", 20, 0, -20, 0, 0.9f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A pointer on the centre has no direction, so the first move away only sets the reference angle;
// the quarter turn after it adds 90 / 270.
TEST(ZunKnobGesture, CircularDragStartedOnTheCentreTakesItsFirstAngleFromTheFirstMove)
{
    KnobDriver knob(0.5f);
    knob.down(kLButton | kAlt, startX, startY);
    knob.moveBy(0, 0, kLButton | kAlt); // still no angle
    knob.moveBy(20, 0, kLButton | kAlt);
    knob.moveBy(0, 20, kLButton | kAlt);
    EXPECT_NEAR(knob.log.value, 0.5f + 90.0f / 270.0f, 1e-5f);
}

// Alt inverts the mode passed to mouseDown: true becomes circular and false becomes linear, so
// this drag gives 0.2 + 100 / 200 = 0.7.
TEST(ZunKnobGesture, AltTogglesAKnobWhoseModeIsNotLinearBackToLinear)
{
    KnobDriver knob(0.2f);
    knob.down(kLButton | kAlt, startX, startY, false);
    EXPECT_FALSE(knob.gesture.isCircular());
    knob.moveBy(0, -100, kLButton | kAlt);
    EXPECT_NEAR(knob.log.value, 0.7f, 1e-6f);
}

TEST(ZunKnobGesture, HostileSequencesSendNoUnpairedEdits)
{
    KnobDriver knob(0.4f);
    knob.up();
    knob.moveBy(0, -50);
    EXPECT_TRUE(knob.log.events.empty());

    knob.down(kLButton);
    knob.down(kLButton | kRButton); // second button during the drag: no second begin
    knob.moveBy(0, -20, kLButton | kRButton);
    knob.up();
    knob.up();
    EXPECT_EQ(knob.log.events, (Events{"begin", "value 0.5000", "end"}));
}

// NaN survives addition, so it has to be replaced by 0 for the drag to give a usable value: 0 + 40
// / 200 = 0.2.
TEST(ZunKnobGesture, NotANumberValueStartsTheDragFromTheMinimum)
{
    KnobDriver knob(std::numeric_limits<float>::quiet_NaN());
    knob.down(kLButton);
    knob.moveBy(0, -40);
    EXPECT_NEAR(knob.log.value, 0.2f, 1e-6f);
}
} // namespace
