#pragma once
// The two-frame button's press-and-slide gesture as pure logic: a left press remembers the value and
// opens an edit; while the pointer is inside the button the value is 1 if the remembered value was
// exactly 0, else 0; outside, the remembered value comes back; release closes the edit. GUI thread.

#include "controls/zunGestureStep.h"

#include <cstdint>

class zunButtonGesture
{
public:
    /// Left press (any other button: not handled, returns false and changes nothing).
    bool mouseDown(float value, bool inside, std::int32_t buttons, zunGestureStep& step) noexcept;
    /// Pointer moved while pressed; nothing otherwise.
    zunGestureStep mouseMoved(float value, bool inside) const noexcept;
    /// Release at a position inside or outside; closes the edit. Nothing when not pressed.
    zunGestureStep mouseUp(float value, bool inside) noexcept;
    /// Closes the edit of a press whose release will not come (the button leaves its frame).
    zunGestureStep cancel() noexcept;

    bool isPressed() const noexcept { return pressed; }

private:
    float valueFor(bool inside) const noexcept;

    bool pressed = false;
    float remembered = 0.0f;
};
