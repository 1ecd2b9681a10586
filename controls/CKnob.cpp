#include "controls/CKnob.h"

#include <cstring>

CKnob::CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
             CBitmap* handleBitmap, CPoint sourceOffset)
    : CControl(size, listener, tag, background), handle(handleBitmap), offset(sourceOffset)
{
    if (handle) handle->remember();
}

CKnob::CKnob(const CKnob& other) : CControl(other), handle(other.handle), offset(other.offset)
{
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

CMouseResult CKnob::onMouseDown(CPoint, CButtonState buttons)
{
    if ((buttons & kLButton) == 0) return CMouseResult::notHandled;
    beginEdit();
    return CMouseResult::handled;
}

CMouseResult CKnob::onMouseUp(CPoint, CButtonState)
{
    endEdit();
    return CMouseResult::handled;
}

CMouseResult CKnob::onMouseMoved(CPoint, CButtonState)
{
    return CMouseResult::handled;
}

bool CKnob::onWheel(CPoint, float, CButtonState)
{
    return false;
}

bool CKnob::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CKnob") == 0 || CControl::isTypeOf(type);
}

CView* CKnob::newCopy() const
{
    return new CKnob(*this);
}
