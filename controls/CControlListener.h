#pragma once
// Receives the user's changes of controls (the editor). GUI thread only.

#include "controls/CButtonState.h"

#include <cstdint>

class CControl;

class CControlListener
{
public:
    virtual ~CControlListener() = default;

    // The user changed control's value (not sent for setValue from the program).
    virtual void valueChanged(CControl* control) = 0;
    // Asked before a press with a modifier key held reaches control; an answer other than 0 (1 by
    // convention) swallows the press. The default lets it through.
    virtual int32_t controlModifierClicked(CControl* control, CButtonState buttons);
};
