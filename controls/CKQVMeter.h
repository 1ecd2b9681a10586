#pragma once
// A vertical level bar filled from the bottom with the value (0 empty, 1 full), vector-drawn, with an
// active and an inactive colour pair; the area above the bar shows what lies behind the meter. It has
// no listener and no ballistics of its own: it draws the value it is given. GUI thread only.

#include "controls/CControl.h"

class CKQVMeter : public CControl
{
public:
    CKQVMeter(const CRect& size, int32_t tag, CColor activeFrame, CColor activeFill, CColor inactiveFrame,
              CColor inactiveFill);

    /// Top row of the bar: bottom - height x value (value limited to minimum..maximum first, then the
    /// product truncated to whole pixels); equal to bottom when nothing is filled.
    static int32_t fillTop(const CRect& size, float value, float minimum, float maximum);

    void draw(CDrawContext& context) override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

    /// Switches between the active and the inactive colours; marks the meter dirty only on a change.
    virtual void setActive(bool on);
    bool isActive() const { return active; }
    /// The frame colours are kept and switched but not drawn.
    CColor getFrameColour() const { return frameColour; }
    CColor getFillColour() const { return fillColour; }

private:
    CColor activeFrame;
    CColor activeFill;
    CColor inactiveFrame;
    CColor inactiveFill;
    CColor frameColour;
    CColor fillColour;
    bool active = true;
};
