/*
 * Feeds mouse and wheel events to a zunKnobGesture and applies each step it returns to the control
 * through zunApplyGestureStep. A press sets the gesture's bounds and opens it, moves and the
 * release carry it on, and a lost capture cancels it. Drawing covers only the background bitmap;
 * the handle bitmap is merely held for subclasses and callers.
 */
#include "controls/CKnob.h"

#include "controls/CFrame.h"

#include <cstring>

namespace
{
zunKnobGesture::Pointer pointer(CPoint where, CButtonState buttons)
{
    return {static_cast<double>(where.x), static_cast<double>(where.y), buttons};
}
} // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
             CBitmap* handleBitmap, CPoint sourceOffset)
    : CControl(size, listener, tag, background), handle(handleBitmap), offset(sourceOffset)
{
    if (handle) handle->remember();
}

CKnob::CKnob(const CKnob& other) : CControl(other), handle(other.handle), offset(other.offset)
{
    // The copy's destructor will forget the handle too, so the copy needs its own reference;
    // without it the bitmap would be given back once too often.
    if (handle) handle->remember();
}

CKnob::~CKnob()
{
    if (handle) handle->forget();
}

void CKnob::draw(CDrawContext& context)
{
    if (CBitmap* background = getBackground())
    {
        if (getTransparency())
            background->drawTransparent(context, getViewSize(), offset);
        else
            background->draw(context, getViewSize(), offset);
    }
    setDirty(false);
}

CMouseResult CKnob::onMouseDown(CPoint where, CButtonState buttons)
{
    // A gesture whose release never came is closed before the next one opens.
    if (gesture.isDragging()) zunApplyGestureStep(*this, gesture.cancel());
    // Set again at each press, so that a drag works with the range and default value the control
    // has now.
    gesture.setBounds({getMin(), getMax(), getDefaultValue()});
    const CFrame* frame = getFrame();
    // A knob that is in no frame passes false here.
    const bool linearMode = frame != nullptr && frame->getKnobMode() == kLinearMode;
    // Pointer positions name pixels, so the centre is the middle of the first and the last pixel.
    const CRect& size = getViewSize();
    // For left 10 and right 50 the pixels run from 10 to 49, so the centre is (10 + 50 - 1) x 0.5
    // = 29.5.
    zunApplyGestureStep(*this, gesture.mouseDown(value, pointer(where, buttons), linearMode,
                                                 (size.left + size.right - 1) * 0.5,
                                                 (size.top + size.bottom - 1) * 0.5));
    // A press that set the default value is already finished and has no drag, so it does not ask
    // for the mouse capture.
    return gesture.isDragging() ? CMouseResult::handled : CMouseResult::handledWithoutCapture;
}

CMouseResult CKnob::onMouseUp(CPoint, CButtonState)
{
    zunApplyGestureStep(*this, gesture.mouseUp());
    return CMouseResult::handled;
}

CMouseResult CKnob::onMouseMoved(CPoint where, CButtonState buttons)
{
    zunApplyGestureStep(*this, gesture.mouseMoved(value, pointer(where, buttons)));
    return CMouseResult::handled;
}

bool CKnob::onWheel(CPoint, float distance, CButtonState buttons)
{
    zunApplyGestureStep(*this, gesture.wheel(value, distance, buttons, getWheelInc()));
    return true;
}

void CKnob::onMouseCaptureLost()
{
    zunApplyGestureStep(*this, gesture.cancel());
}

bool CKnob::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CKnob") == 0 || CControl::isTypeOf(type);
}

CView* CKnob::newCopy() const
{
    return new CKnob(*this);
}
