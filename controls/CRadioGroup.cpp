#include "controls/CRadioGroup.h"

#include <algorithm>

void CRadioGroup::addControl(CControl* control)
{
    if (control == nullptr || std::find(controls.begin(), controls.end(), control) != controls.end()) return;
    controls.push_back(control);
}

void CRadioGroup::select(CControl* chosen)
{
    if (std::find(controls.begin(), controls.end(), chosen) == controls.end()) return;
    for (CControl* control : controls)
        if (control != chosen && control->getValue() != 0.0f) control->setValue(0.0f);
}
