/*
 * Turns presses, moves and releases into steps, with valueFor deriving the target from the value
 * remembered at the press, so repeated moves inside the button never toggle it again.
 */
#include "controls/zunButtonGesture.h"

#include "controls/CButtonState.h"

bool zunButtonGesture::mouseDown(float value, bool inside, std::int32_t buttons,
                                 zunGestureStep& step) noexcept
{
    step = {};
    if ((buttons & kLButton) == 0) return false;
    if (pressed) // a second press during the press: the same edit goes on
    {
        // remembered is left alone here, so leaving the button still restores the value from
        // before the first press.
        step = mouseMoved(value, inside);
        return true;
    }
    pressed = true;
    remembered = value;
    step = mouseMoved(value, inside);
    step.beginEdit = true;
    return true;
}

zunGestureStep zunButtonGesture::mouseMoved(float value, bool inside) const noexcept
{
    zunGestureStep step;
    if (!pressed) return step;
    const float target = valueFor(inside);
    if (target != value)
    {
        step.valueChanged = true;
        step.value = target;
    }
    return step;
}

zunGestureStep zunButtonGesture::mouseUp(float value, bool inside) noexcept
{
    // Must run before pressed is cleared, since mouseMoved gives an empty step once it is false.
    zunGestureStep step = mouseMoved(value, inside);
    step.endEdit = pressed;
    pressed = false;
    return step;
}

zunGestureStep zunButtonGesture::cancel() noexcept
{
    zunGestureStep step;
    step.endEdit = pressed;
    pressed = false;
    return step;
}

float zunButtonGesture::valueFor(bool inside) const noexcept
{
    if (!inside) return remembered;
    return remembered == 0.0f ? 1.0f : 0.0f;
}
