/*
 * Keeps a control's value within its limits and passes the user's actions on: edit gestures go to
 * the enclosing frame with the tag, value changes go to the listener. The background bitmap is
 * shared by reference count, so each constructor takes a reference that the destructor gives back.
 */
#include "controls/CControl.h"

#include "controls/CFrame.h"

#include <cmath>
#include <cstring>

CControl::CControl(const CRect& size, CControlListener* controlListener, int32_t controlTag, CBitmap* bitmap)
    : CView(size), listener(controlListener), tag(controlTag), background(bitmap)
{
    if (background) background->remember();
}

CControl::CControl(const CControl& other)
    : CView(other), value(other.value), listener(other.listener), tag(other.tag), vmin(other.vmin),
      vmax(other.vmax), vdefault(other.vdefault), wheelIncrement(other.wheelIncrement),
      background(other.background)
{
    if (background) background->remember();
}

CControl::~CControl()
{
    if (background) background->forget();
}

void CControl::setValue(float newValue)
{
    // NaN would slip through both limit tests below, since every ordered comparison with it is
    // false.
    if (!std::isfinite(newValue)) return;
    if (newValue < vmin) newValue = vmin;
    if (newValue > vmax) newValue = vmax;
    // Tested after limiting: with limits 0..1 and a value of 1, setting 1.7 causes no redraw.
    if (newValue == value) return;
    value = newValue;
    setDirty();
}

void CControl::beginEdit()
{
    if (CFrame* frame = getFrame()) frame->beginEdit(tag);
}

void CControl::endEdit()
{
    if (CFrame* frame = getFrame()) frame->endEdit(tag);
}

void CControl::bounceValue()
{
    // setMin and setMax leave the value alone, so this brings it back in range after the limits
    // have moved.
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

void CControl::setBackground(CBitmap* bitmap)
{
    if (bitmap == background) return;
    exchange(background, bitmap);
    setDirty();
}

void CControl::notifyValueChanged()
{
    if (listener) listener->valueChanged(this);
}

bool CControl::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CControl") == 0 || CView::isTypeOf(type);
}

CView* CControl::newCopy() const
{
    return new CControl(*this);
}
