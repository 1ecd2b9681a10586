#include "controls/CSelectorSwitch.h"

#include <cstring>

namespace
{
constexpr int32_t gridRows = 4;
constexpr int32_t gridColumns = 2;
constexpr int32_t gridPositions = 8;
} // namespace

CSelectorSwitch::CSelectorSwitch(int32_t tag, CControlListener* listener, CPoint sourceOffset,
                                 const CRect& size, CBitmap* strip)
    : CControl(size, listener, tag, strip), offset(sourceOffset),
      frameHeight(strip != nullptr ? strip->getHeight() / gridPositions : 0), gesture(gridFor(strip))
{
    setDefaultValue(0.0f);
}

CSelectorSwitch::CSelectorSwitch(const CSelectorSwitch& other)
    : CControl(other), offset(other.offset), frameHeight(other.frameHeight),
      gesture(other.gesture.getGrid()) // a copy starts without an edit
{
}

zunSelectorGesture::Grid CSelectorSwitch::gridFor(const CBitmap* strip)
{
    zunSelectorGesture::Grid grid{gridRows, gridColumns, gridPositions, 0.0f, 0.0f};
    if (strip != nullptr)
    {
        // Integer divisions first, then stored as float.
        grid.cellHeight = static_cast<float>((strip->getHeight() / gridPositions) / gridRows);
        grid.cellWidth = static_cast<float>(strip->getWidth() / gridColumns);
    }
    return grid;
}

void CSelectorSwitch::draw(CDrawContext& context)
{
    if (CBitmap* strip = getBackground())
    {
        const CPoint source{0, getPosition() * frameHeight};
        if (getTransparency())
            strip->drawTransparent(context, getViewSize(), source);
        else
            strip->draw(context, getViewSize(), source);
    }
    setDirty(false);
}

CMouseResult CSelectorSwitch::onMouseDown(CPoint where, CButtonState buttons)
{
    // A gesture whose release never came is closed before the next one opens.
    if (gesture.isEditing()) zunApplyGestureStep(*this, gesture.mouseUp());
    const CRect& size = getViewSize();
    zunGestureStep step;
    if (!gesture.mouseDown(value, where.x - size.left, where.y - size.top, buttons, step))
        return CMouseResult::notHandled;
    zunApplyGestureStep(*this, step);
    return CMouseResult::handled;
}

CMouseResult CSelectorSwitch::onMouseUp(CPoint, CButtonState)
{
    zunApplyGestureStep(*this, gesture.mouseUp());
    return CMouseResult::handled;
}

CMouseResult CSelectorSwitch::onMouseMoved(CPoint where, CButtonState buttons)
{
    const CRect& size = getViewSize();
    zunApplyGestureStep(*this, gesture.mouseMoved(value, where.x - size.left, where.y - size.top, buttons));
    return CMouseResult::handled;
}

void CSelectorSwitch::onMouseCaptureLost()
{
    zunApplyGestureStep(*this, gesture.mouseUp());
}

bool CSelectorSwitch::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CSelectorSwitch") == 0 || CControl::isTypeOf(type);
}

CView* CSelectorSwitch::newCopy() const
{
    return new CSelectorSwitch(*this);
}
