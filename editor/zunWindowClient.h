#pragma once
// What a platform window hands to the editor while it pumps its events: pointer input in logical pixels
// (the 610 x 335 layout, whatever the window's scale) with the toolkit's button and modifier bits, and
// the areas the system asks to have shown again. Called on the thread that pumps the window.

#include "controls/CButtonState.h"
#include "controls/CRect.h"

class zunWindowClient
{
public:
    /// A button went down at (x, y); buttons holds the pressed button and the modifiers.
    virtual void windowMouseDown(int x, int y, CButtonState buttons) noexcept = 0;
    /// The pointer moved to (x, y); buttons holds the buttons still held and the modifiers.
    virtual void windowMouseMoved(int x, int y, CButtonState buttons) noexcept = 0;
    /// A button came up at (x, y); buttons holds the released button and the modifiers.
    virtual void windowMouseUp(int x, int y, CButtonState buttons) noexcept = 0;
    /// The wheel turned at (x, y): +1 per notch away from the user, -1 toward.
    virtual void windowWheel(int x, int y, float distance, CButtonState buttons) noexcept = 0;
    /// The system lost what the window showed inside area: present it again.
    virtual void windowExposed(CRect area) noexcept = 0;

protected:
    ~zunWindowClient() = default;
};
