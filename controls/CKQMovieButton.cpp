/*
 * Draws a two-state button by limiting the value and handing the frame number it selects to the
 * base class's drawFrame.
 */
#include "controls/CKQMovieButton.h"

#include "controls/zunValueLimit.h"

#include <cstring>

CKQMovieButton::CKQMovieButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip)
    : CMovieButton(size, listener, tag, strip, CPoint{0, 0})
{
}

int32_t CKQMovieButton::frameForValue(float value, float minimum, float maximum)
{
    // The threshold does not follow the limits: 0.5 shows frame 0 and 0.51 frame 1, while limits
    // of 0..0.4 never show frame 1.
    return zunLimitValue(value, minimum, maximum) > 0.5f ? 1 : 0;
}

void CKQMovieButton::draw(CDrawContext& context)
{
    bounceValue();
    drawFrame(context, frameForValue(value, getMin(), getMax()));
}

bool CKQMovieButton::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CKQMovieButton") == 0 || CMovieButton::isTypeOf(type);
}

CView* CKQMovieButton::newCopy() const
{
    return new CKQMovieButton(*this);
}
