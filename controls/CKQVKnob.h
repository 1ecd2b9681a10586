#pragma once
// A knob drawn with vector graphics: a translucent pie wedge that grows clockwise with the value inside
// a circular outline, in an active or a fainter inactive colour pair. An inactive knob ignores presses
// but still follows the wheel. Gestures are the toolkit knob's. GUI thread only.

#include "controls/CKnob.h"

class CKQVKnob : public CKnob
{
public:
    /// The wedge starts a little left of straight down and sweeps clockwise (degrees from +x, y down).
    static constexpr float wedgeStartDegrees = 129.0f;
    /// Sweep at the minimum (a sliver stays visible) and the extra sweep up to the maximum.
    static constexpr float wedgeMinimumDegrees = 6.0f;
    static constexpr float wedgeRangeDegrees = 270.0f;

    CKQVKnob(CControlListener* listener, const CRect& size, int32_t tag, CColor activeOutline,
             CColor activeFill, CColor inactiveOutline, CColor inactiveFill);

    /// Wedge sweep in degrees for a value, limited to minimum..maximum first.
    static float wedgeSweepDegrees(float value, float minimum, float maximum);

    void draw(CDrawContext& context) override;
    /// Active: the toolkit knob's press; inactive: handled, wanting no moves or release, nothing changes.
    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

    /// Switches between the active and the inactive colours; marks the knob dirty only on a change.
    virtual void setActive(bool on);
    bool isActive() const { return active; }
    CColor getOutlineColour() const { return outlineColour; }
    CColor getFillColour() const { return fillColour; }

private:
    CColor activeOutline;
    CColor activeFill;
    CColor inactiveOutline;
    CColor inactiveFill;
    CColor outlineColour;
    CColor fillColour;
    bool active = true;
};
