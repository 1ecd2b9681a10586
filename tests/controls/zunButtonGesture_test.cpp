/*
 * Drives the button's press gesture with pointer events and checks the edit it reports. Each call
 * yields a step, GestureLog applies it, and the resulting value goes back in with the next event.
 * A press toggles the value and remembers the old one, sliding out restores it, sliding back in
 * toggles again, and the release closes the edit.
 */
#include "controls/zunButtonGesture.h"

#include "GestureLog.h"
#include "controls/CButtonState.h"

#include <gtest/gtest.h>

namespace
{
using Events = std::vector<std::string>;

/// One pointer event of a press-and-slide: down, move or up, inside the button or not.
struct Touch
{
    enum Kind
    {
        down,
        move,
        up
    } kind;
    bool inside;
};

struct SlideCase
{
    const char* name;
    float start;
    std::vector<Touch> touches;
    Events expected;
};

class ZunButtonGestureSlide : public ::testing::TestWithParam<SlideCase>
{
};

TEST_P(ZunButtonGestureSlide, TogglesInsideRestoresOutsideAndPairsTheEdit)
{
    const SlideCase& c = GetParam();
    zunButtonGesture gesture;
    GestureLog log;
    log.value = c.start;
    for (const Touch& touch : c.touches)
    {
        // mouseDown fills this through its last argument, because its return value says whether
        // the press was taken; the other two calls return the step.
        zunGestureStep step;
        switch (touch.kind)
        {
        case Touch::down:
            EXPECT_TRUE(gesture.mouseDown(log.value, touch.inside, kLButton, step));
            break;
        case Touch::move:
            step = gesture.mouseMoved(log.value, touch.inside);
            break;
        case Touch::up:
            step = gesture.mouseUp(log.value, touch.inside);
            break;
        }
        log.apply(step);
    }
    EXPECT_EQ(log.events, c.expected);
    EXPECT_FALSE(gesture.isPressed());
}

// In SlidingOffRestoresAndBackTogglesAgain the press takes 0.7 to 0, leaving restores 0.7, the
// second move outside adds nothing, returning gives 0 and leaving gives 0.7 again. The release
// outside then finds the value already restored and sends only the end. In
// SecondPressContinuesTheSameEdit the second down is accepted but neither begins nor toggles, and
// the second up finds no edit to close.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZunButtonGestureSlide,
    ::testing::Values(
        SlideCase{"HostValueAboveZeroGoesToZero",
                  0.7f,
                  {{Touch::down, true}, {Touch::up, true}},
                  {"begin", "value 0.0000", "end"}},
        SlideCase{"ExactlyZeroGoesToOne",
                  0.0f,
                  {{Touch::down, true}, {Touch::up, true}},
                  {"begin", "value 1.0000", "end"}},
        SlideCase{"OneGoesToZero",
                  1.0f,
                  {{Touch::down, true}, {Touch::up, true}},
                  {"begin", "value 0.0000", "end"}},
        SlideCase{"SlidingOffRestoresAndBackTogglesAgain",
                  0.7f,
                  {{Touch::down, true},
                   {Touch::move, false},
                   {Touch::move, false},
                   {Touch::move, true},
                   {Touch::move, false},
                   {Touch::up, false}},
                  {"begin", "value 0.0000", "value 0.7000", "value 0.0000", "value 0.7000", "end"}},
        SlideCase{"ReleasedOutsideKeepsTheRememberedValue",
                  0.0f,
                  {{Touch::down, true}, {Touch::up, false}},
                  {"begin", "value 1.0000", "value 0.0000", "end"}},
        SlideCase{"UpAndMovesWithoutPressDoNothing", 0.3f, {{Touch::up, true}, {Touch::move, true}}, {}},
        SlideCase{"SecondPressContinuesTheSameEdit",
                  0.0f,
                  {{Touch::down, true}, {Touch::down, true}, {Touch::up, true}, {Touch::up, true}},
                  {"begin", "value 1.0000", "end"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZunButtonGesture, OtherButtonsAreNotHandled)
{
    for (std::int32_t buttons :
         {std::int32_t{0}, std::int32_t{kRButton}, std::int32_t{kMButton}, kRButton | kShift})
    {
        zunButtonGesture gesture;
        zunGestureStep step;
        // Set beforehand to show that a refused press clears the step; a stale begin would open an
        // edit that nothing closes.
        step.beginEdit = true;
        EXPECT_FALSE(gesture.mouseDown(0.0f, true, buttons, step)) << buttons;
        EXPECT_FALSE(step.beginEdit || step.valueChanged || step.endEdit) << buttons;
        EXPECT_FALSE(gesture.isPressed());
    }
}

TEST(ZunButtonGesture, CancelClosesAnOpenEditOnce)
{
    zunButtonGesture gesture;
    zunGestureStep step;
    ASSERT_TRUE(gesture.mouseDown(0.0f, true, kLButton, step));
    EXPECT_TRUE(gesture.cancel().endEdit);
    EXPECT_FALSE(gesture.cancel().endEdit);
    // A release that arrives after a cancel must not send a second end.
    EXPECT_FALSE(gesture.mouseUp(1.0f, true).endEdit);
}
} // namespace
