/*
 * Maps pointer and wheel events to limited knob values. mouseDown picks the mode and sets an
 * anchor, mouseMoved dispatches on that mode, and mouseUp returns to idle, after which moves give
 * empty steps. Both drags add the whole travel since the anchor to the anchor's value, so rounding
 * does not build up from event to event. changeTo then limits the target and reports it only when
 * it differs from the caller's value.
 */
#include "controls/zunKnobGesture.h"

#include "controls/CButtonState.h"
#include "controls/zunValueLimit.h"

#include <cmath>

namespace
{
constexpr double degreesPerRadian = 57.29577951308232; // 180 / pi

bool isDefaultClick(std::int32_t buttons)
{
    // An exact match, not a mask test: left + Control + Shift starts a drag instead.
    return buttons == (kLButton | kControl);
}
} // namespace

zunGestureStep zunKnobGesture::mouseDown(float value, Pointer pointer, bool linearMode, double knobCentreX,
                                         double knobCentreY) noexcept
{
    if (isDragging()) // another button went down during the drag: the same edit goes on
        return mouseMoved(value, pointer);

    if (isDefaultClick(pointer.buttons))
    {
        // With the knob already at its default, the edit still opens and closes, but without a
        // value change.
        zunGestureStep step = changeTo(value, bounds.defaultValue);
        step.beginEdit = true;
        step.endEdit = true;
        return step;
    }

    const bool alt = (pointer.buttons & kAlt) != 0;
    // Alt inverts the knob's own mode: it makes a linear knob circular and a circular one linear.
    mode = linearMode != alt ? Mode::linear : Mode::circular;
    anchorAt(value, pointer);
    centreX = knobCentreX;
    centreY = knobCentreY;
    turnedDegrees = 0.0;
    hasAngle = false;
    // A press exactly on the centre has no direction, so moveCircular takes the first angle from a
    // later move.
    if (mode == Mode::circular && (pointer.x != centreX || pointer.y != centreY))
    {
        lastAngle = pointerAngleDegrees(pointer);
        hasAngle = true;
    }
    zunGestureStep step;
    step.beginEdit = true;
    return step;
}

zunGestureStep zunKnobGesture::mouseMoved(float value, Pointer pointer) noexcept
{
    switch (mode)
    {
    case Mode::linear:
        return moveLinear(value, pointer);
    case Mode::circular:
        return moveCircular(value, pointer);
    case Mode::idle:
        break;
    }
    return {};
}

zunGestureStep zunKnobGesture::mouseUp() noexcept
{
    zunGestureStep step;
    step.endEdit = isDragging();
    mode = Mode::idle;
    return step;
}

zunGestureStep zunKnobGesture::wheel(float value, float distance, std::int32_t buttons,
                                     float step) const noexcept
{
    const float perNotch = (buttons & kShift) != 0 ? step * 0.1f : step;
    zunGestureStep result = changeTo(value, static_cast<double>(value) + distance * perNotch);
    // At the maximum, a notch up changes nothing and so opens no edit.
    result.beginEdit = result.valueChanged;
    result.endEdit = result.valueChanged;
    return result;
}

zunGestureStep zunKnobGesture::moveLinear(float value, Pointer pointer) noexcept
{
    // Anchoring at the last position, not the current one, keeps the value from jumping and counts
    // this event's travel at the new rate.
    if (pointer.buttons != anchorButtons)
    {
        // Continue from the value shown at the last position, at the new rate.
        anchorAt(value, Pointer{lastX, lastY, pointer.buttons});
    }
    lastX = pointer.x;
    lastY = pointer.y;
    // Up and right both raise the value: 30 pixels up and 10 right make 40, which is 40 / 200 =
    // 0.2 of the span.
    const double distance = (anchorY - pointer.y) + (pointer.x - anchorX);
    const double span = static_cast<double>(bounds.maximum) - bounds.minimum;
    return changeTo(value, anchorValue + distance * span / rangePixels);
}

zunGestureStep zunKnobGesture::moveCircular(float value, Pointer pointer) noexcept
{
    if (pointer.x == centreX && pointer.y == centreY) return {}; // no angle at the centre
    const double angle = pointerAngleDegrees(pointer);
    if (!hasAngle)
    {
        lastAngle = angle;
        hasAngle = true;
        return {};
    }
    // From 170 to -170 degrees the difference is -340, corrected to a turn of +20.
    double turn = angle - lastAngle; // shortest way round, so crossing +-180 degrees does not jump
    if (turn > 180.0)
        turn -= 360.0;
    else if (turn <= -180.0)
        turn += 360.0;
    lastAngle = angle;
    // The sum is not limited, so a turn past the end must be undone before the value moves again.
    turnedDegrees += turn;
    const double span = static_cast<double>(bounds.maximum) - bounds.minimum;
    return changeTo(value, anchorValue + turnedDegrees * span / circularSpanDegrees);
}

zunGestureStep zunKnobGesture::changeTo(float value, double target) const noexcept
{
    zunGestureStep step;
    const float limited = zunLimitValue(static_cast<float>(target), bounds.minimum, bounds.maximum);
    if (limited != value)
    {
        step.valueChanged = true;
        step.value = limited;
    }
    return step;
}

double zunKnobGesture::pointerAngleDegrees(Pointer pointer) const noexcept
{
    // y points down, so atan2 measures clockwise from the positive x axis, as the knob's wedge grows.
    return std::atan2(pointer.y - centreY, pointer.x - centreX) * degreesPerRadian;
}

void zunKnobGesture::anchorAt(float value, Pointer pointer) noexcept
{
    anchorButtons = pointer.buttons;
    anchorX = pointer.x;
    anchorY = pointer.y;
    lastX = pointer.x;
    lastY = pointer.y;
    anchorValue = zunLimitValue(value, bounds.minimum, bounds.maximum);
    rangePixels = (pointer.buttons & kShift) != 0 ? fineRangePixels : linearRangePixels;
}
