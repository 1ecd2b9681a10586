/*
 * Replays a step on a control; a control without a listener still takes the new value.
 */
#include "controls/zunGestureStep.h"

#include "controls/CControl.h"

void zunApplyGestureStep(CControl& control, const zunGestureStep& step)
{
    if (step.beginEdit) control.beginEdit();
    if (step.valueChanged)
    {
        control.setValue(step.value);
        if (CControlListener* listener = control.getListener()) listener->valueChanged(&control);
    }
    if (step.endEdit) control.endEdit();
}
