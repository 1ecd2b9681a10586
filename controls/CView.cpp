#include "controls/CView.h"

#include "controls/CViewContainer.h"

#include <cstring>

CView::CView(const CRect& rect) : size(rect) {}

CView::CView(const CView& other) : CBaseObject(other), size(other.size), transparent(other.transparent) {}

void CView::draw(CDrawContext&)
{
    setDirty(false);
}

void CView::drawRect(CDrawContext& context, const CRect&)
{
    draw(context);
}

CMouseResult CView::onMouseDown(CPoint, CButtonState)
{
    return CMouseResult::notHandled;
}

CMouseResult CView::onMouseUp(CPoint, CButtonState)
{
    return CMouseResult::notHandled;
}

CMouseResult CView::onMouseMoved(CPoint, CButtonState)
{
    return CMouseResult::notHandled;
}

bool CView::onWheel(CPoint, float, CButtonState)
{
    return false;
}

void CView::setViewSize(const CRect& rect)
{
    // The area left behind shows what lies beneath once redrawn.
    if (parent) parent->invalidateRect(size);
    size = rect;
    setDirty();
}

bool CView::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CView") == 0;
}

CView* CView::newCopy() const
{
    return new CView(*this);
}

CFrame* CView::getFrame() const
{
    return parent ? parent->getFrame() : nullptr;
}
