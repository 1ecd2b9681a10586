/*
 * Paints the knob as a filled wedge and an outline on top of what CKnob draws, and leaves
 * dragging, the wheel and edits to CKnob. The object starts with the active pair of colours;
 * setActive copies the chosen pair into the two current colours, and draw reads only those. The
 * active flag also decides whether a press reaches the base class.
 */
#include "controls/CKQVKnob.h"

#include "controls/zunValueLimit.h"

#include <cstring>

CKQVKnob::CKQVKnob(CControlListener* listener, const CRect& size, int32_t tag, CColor activeOutlineColour,
                   CColor activeFillColour, CColor inactiveOutlineColour, CColor inactiveFillColour)
    : CKnob(size, listener, tag), activeOutline(activeOutlineColour), activeFill(activeFillColour),
      inactiveOutline(inactiveOutlineColour), inactiveFill(inactiveFillColour),
      outlineColour(activeOutlineColour), fillColour(activeFillColour)
{
}

float CKQVKnob::wedgeSweepDegrees(float value, float minimum, float maximum)
{
    const float span = maximum - minimum;
    // An empty or reversed range counts as fraction 0, which avoids dividing by zero. With a range
    // of 0 to 1, a value of 0.5 gives 6 + 270 x 0.5 = 141 degrees.
    const float fraction = span > 0.0f ? (zunLimitValue(value, minimum, maximum) - minimum) / span : 0.0f;
    return wedgeMinimumDegrees + wedgeRangeDegrees * fraction;
}

void CKQVKnob::draw(CDrawContext& context)
{
    CKnob::draw(context); // the background bitmap, if any
    const CRect& size = getViewSize();
    // Kept so that the context goes back to its caller with the setting it came with.
    const bool antialias = context.getAntialias();
    context.setAntialias(true);
    context.setFillColor(fillColour);
    context.fillPie(size, wedgeStartDegrees, wedgeSweepDegrees(value, getMin(), getMax()));
    // The outline's centre line runs through the knob's outermost pixels.
    context.setFrameColor(outlineColour);
    context.drawEllipse(CRect(size.left, size.top, size.right - 1, size.bottom - 1));
    context.setAntialias(antialias);
    setDirty(false);
}

CMouseResult CKQVKnob::onMouseDown(CPoint where, CButtonState buttons)
{
    // No gesture is opened here, so there is no edit that a release would have to close.
    if (!active) return CMouseResult::handledWithoutCapture;
    return CKnob::onMouseDown(where, buttons);
}

bool CKQVKnob::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CKQVKnob") == 0 || CKnob::isTypeOf(type);
}

CView* CKQVKnob::newCopy() const
{
    return new CKQVKnob(*this);
}

void CKQVKnob::setActive(bool on)
{
    if (on == active) return;
    active = on;
    outlineColour = on ? activeOutline : inactiveOutline;
    fillColour = on ? activeFill : inactiveFill;
    setDirty();
}
