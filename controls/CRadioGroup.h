#pragma once
// A control listener that keeps a list of controls (not owned) as a radio group: when one control of
// the list is chosen, every other control of the list whose value is not 0 is set to 0 (without
// notifying anyone). GUI thread only.

#include "controls/CControl.h"
#include "controls/CControlListener.h"

#include <vector>

class CRadioGroup : public CControlListener
{
public:
    /// Adds control (null or already listed: nothing); the caller keeps it alive while it is listed.
    void addControl(CControl* control);
    const std::vector<CControl*>& getControls() const { return controls; }

    /// Sets every listed control other than chosen whose value is not 0 to 0; nothing if chosen is not
    /// listed.
    void select(CControl* chosen);

    /// The user changed one of the group: it becomes the chosen one.
    void valueChanged(CControl* control) override { select(control); }

private:
    std::vector<CControl*> controls;
};
