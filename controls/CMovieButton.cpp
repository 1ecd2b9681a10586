/*
 * Shows one of two frames of a bitmap strip and turns mouse events into steps of a
 * zunButtonGesture. Each handler tells the gesture whether the pointer is inside the view and
 * applies the returned step to the control. A press must be accepted before anything is captured,
 * and a release or a lost capture ends it.
 */
#include "controls/CMovieButton.h"

#include <cstring>

CMovieButton::CMovieButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip,
                           CPoint sourceOffset)
    : CMovieButton(size, listener, tag, size.height(), strip, sourceOffset)
{
}

// The strip is handed to CControl as the background and fetched again with getBackground, so this
// class counts no references itself.
CMovieButton::CMovieButton(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfFrame,
                           CBitmap* strip, CPoint sourceOffset)
    : CControl(size, listener, tag, strip), frameHeight(heightOfFrame), offset(sourceOffset)
{
}

void CMovieButton::draw(CDrawContext& context)
{
    bounceValue();
    drawFrame(context, value >= getMax() ? 1 : 0);
}

void CMovieButton::drawFrame(CDrawContext& context, int32_t frameIndex)
{
    if (CBitmap* strip = getBackground())
    {
        // With an offset of (0, 5) and frames 20 high, frame 1 is taken from y = 5 + 1 x 20 = 25.
        const CPoint source{offset.x, offset.y + frameIndex * frameHeight};
        if (getTransparency())
            strip->drawTransparent(context, getViewSize(), source);
        else
            strip->draw(context, getViewSize(), source);
    }
    // Recorded even without a strip, when nothing is painted.
    buttonState = value;
    setDirty(false);
}

CMouseResult CMovieButton::onMouseDown(CPoint where, CButtonState buttons)
{
    // A gesture whose release never came is closed before the next one opens.
    if (gesture.isPressed()) zunApplyGestureStep(*this, gesture.cancel());
    zunGestureStep step;
    // A refused press returns before its step is applied, and the event goes on to the views
    // beneath.
    if (!gesture.mouseDown(value, getViewSize().pointInside(where), buttons, step))
        return CMouseResult::notHandled;
    zunApplyGestureStep(*this, step);
    return CMouseResult::handled;
}

CMouseResult CMovieButton::onMouseUp(CPoint where, CButtonState)
{
    zunApplyGestureStep(*this, gesture.mouseUp(value, getViewSize().pointInside(where)));
    return CMouseResult::handled;
}

CMouseResult CMovieButton::onMouseMoved(CPoint where, CButtonState)
{
    zunApplyGestureStep(*this, gesture.mouseMoved(value, getViewSize().pointInside(where)));
    return CMouseResult::handled;
}

void CMovieButton::onMouseCaptureLost()
{
    zunApplyGestureStep(*this, gesture.cancel());
}

bool CMovieButton::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CMovieButton") == 0 || CControl::isTypeOf(type);
}

CView* CMovieButton::newCopy() const
{
    return new CMovieButton(*this);
}
