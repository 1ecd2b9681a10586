#pragma once
// What one mouse or wheel event of a gesture asks its control to do, always in this order: open an edit
// (beginEdit), take a new value and tell the listener (valueChanged), close the edit (endEdit).
// Gestures produce these as pure values so they can be tested without a window; GUI thread.

struct zunGestureStep
{
    bool beginEdit = false;
    bool valueChanged = false; ///< value holds the control's new value
    bool endEdit = false;
    float value = 0.0f; ///< normalised 0..1; meaningful only when valueChanged
};

class CControl;

/// Carries out a step on control: beginEdit, setValue and the listener's valueChanged, endEdit.
void zunApplyGestureStep(CControl& control, const zunGestureStep& step);
