/*
 * Draws a level as one filled rectangle standing on the bottom edge of the view. The static
 * fillTop turns the value into the bar's top row, and draw fills from there down in the current
 * fill colour. setActive swaps the current colours and asks for a redraw.
 */
#include "controls/CKQVMeter.h"

#include "controls/zunValueLimit.h"

#include <cstring>

CKQVMeter::CKQVMeter(const CRect& size, int32_t tag, CColor activeFrameColour, CColor activeFillColour,
                     CColor inactiveFrameColour, CColor inactiveFillColour)
    : CControl(size, nullptr, tag), activeFrame(activeFrameColour), activeFill(activeFillColour),
      inactiveFrame(inactiveFrameColour), inactiveFill(inactiveFillColour), frameColour(activeFrameColour),
      fillColour(activeFillColour)
{
}

int32_t CKQVMeter::fillTop(const CRect& size, float value, float minimum, float maximum)
{
    const float limited = zunLimitValue(value, minimum, maximum);
    const float height = static_cast<float>(size.bottom - size.top);
    // The cast drops the fraction of the row: from 10 to 110, a value of 0.333 gives 110 - 33.3 =
    // 76.7, so row 76 is the top and the partly covered row is filled.
    return static_cast<int32_t>(static_cast<float>(size.bottom) - height * limited);
}

void CKQVMeter::draw(CDrawContext& context)
{
    bounceValue();
    const CRect& size = getViewSize();
    const CRect bar(size.left, fillTop(size, value, getMin(), getMax()), size.right, size.bottom);
    if (!bar.isEmpty())
    {
        context.setFillColor(fillColour);
        context.fillRect(bar);
    }
    // Cleared even when the bar was empty and nothing was painted.
    setDirty(false);
}

bool CKQVMeter::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CKQVMeter") == 0 || CControl::isTypeOf(type);
}

CView* CKQVMeter::newCopy() const
{
    return new CKQVMeter(*this);
}

void CKQVMeter::setActive(bool on)
{
    if (on == active) return;
    active = on;
    frameColour = on ? activeFrame : inactiveFrame;
    fillColour = on ? activeFill : inactiveFill;
    setDirty();
}
