#include "controls/CViewContainer.h"

#include "controls/CControl.h"
#include "controls/CControlListener.h"

#include <algorithm>
#include <cstring>

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), background(other.background), backgroundColour(other.backgroundColour)
{
    if (background) background->remember();
    for (const CView* child : other.children)
        addView(child->newCopy());
}

CViewContainer::~CViewContainer()
{
    removeAll(true);
    if (background) background->forget();
}

void CViewContainer::addView(CView* view)
{
    if (view == nullptr || isChild(view)) return;
    children.push_back(view);
    view->setParentView(this);
    view->setDirty(true);
}

bool CViewContainer::removeView(CView* view, bool release)
{
    const auto found = std::find(children.begin(), children.end(), view);
    if (found == children.end()) return false;
    if (captureView == view) releaseMouseCapture();
    children.erase(found);
    invalidateRect(view->getViewSize());
    view->setParentView(nullptr);
    if (release) view->forget();
    return true;
}

void CViewContainer::removeAll(bool release)
{
    releaseMouseCapture();
    // From the top down, each view taken out before it is released.
    while (!children.empty())
    {
        CView* view = children.back();
        children.pop_back();
        view->setParentView(nullptr);
        if (release) view->forget();
    }
}

CView* CViewContainer::getView(int32_t index) const
{
    if (index < 0 || index >= getNbViews()) return nullptr;
    return children[static_cast<size_t>(index)];
}

bool CViewContainer::isChild(const CView* view) const
{
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getViewAt(CPoint where) const
{
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->getViewSize().pointInside(where)) return *it;
    return nullptr;
}

void CViewContainer::setBackground(CBitmap* bitmap)
{
    if (bitmap == background) return;
    exchange(background, bitmap);
    setDirty();
}

void CViewContainer::draw(CDrawContext& context)
{
    drawRect(context, getViewSize());
    setDirty(false);
}

void CViewContainer::drawRect(CDrawContext& context, const CRect& update)
{
    const CRect area = update.intersection(getViewSize());
    if (area.isEmpty()) return;
    const CRect& size = getViewSize();
    if (backgroundColour.alpha != 0)
    {
        const CColor fill = context.getFillColor();
        context.setFillColor(backgroundColour);
        context.fillRect(area);
        context.setFillColor(fill);
    }
    if (background) background->draw(context, area, {area.left - size.left, area.top - size.top});
    const CRect outerClip = context.getClipRect();
    for (CView* child : children)
    {
        const CRect childArea = area.intersection(child->getViewSize());
        if (childArea.isEmpty()) continue;
        context.setClipRect(childArea);
        child->drawRect(context, childArea);
    }
    context.restoreClipRect(outerClip);
}

CMouseResult CViewContainer::pressView(CView* view, CPoint where, CButtonState buttons)
{
    if (auto* control = dynamic_cast<CControl*>(view); control && (buttons & kModifierBits) != 0)
    {
        CControlListener* listener = control->getListener();
        if (listener && listener->controlModifierClicked(control, buttons) != 0)
            return CMouseResult::handledWithoutCapture;
    }
    return view->onMouseDown(where, buttons);
}

CMouseResult CViewContainer::onMouseDown(CPoint where, CButtonState buttons)
{
    releaseMouseCapture();
    for (size_t index = children.size(); index-- > 0;)
    {
        CView* view = children[index];
        if (!view->getViewSize().pointInside(where)) continue;
        // Held across the call, so a view removed by its own handler lives until the handler returns.
        view->remember();
        const CMouseResult result = pressView(view, where, buttons);
        if (result == CMouseResult::handled && isChild(view))
        {
            captureView = view;
            view->remember();
        }
        const bool listUnchanged = index < children.size() && children[index] == view;
        view->forget();
        if (result != CMouseResult::notHandled || !listUnchanged) return result;
    }
    return CMouseResult::notHandled;
}

CMouseResult CViewContainer::onMouseMoved(CPoint where, CButtonState buttons)
{
    CView* view = captureView;
    if (view == nullptr) return CMouseResult::notHandled;
    view->remember();
    const CMouseResult result = view->onMouseMoved(where, buttons);
    view->forget();
    return result;
}

CMouseResult CViewContainer::onMouseUp(CPoint where, CButtonState buttons)
{
    CView* view = captureView;
    if (view == nullptr) return CMouseResult::notHandled;
    view->remember();
    captureView = nullptr; // the release ends the capture: not a lost one
    view->forget();
    const CMouseResult result = view->onMouseUp(where, buttons);
    view->forget();
    return result;
}

bool CViewContainer::onWheel(CPoint where, float distance, CButtonState buttons)
{
    CView* view = getViewAt(where);
    if (view == nullptr) return false;
    view->remember();
    const bool used = view->onWheel(where, distance, buttons);
    view->forget();
    return used;
}

void CViewContainer::releaseMouseCapture()
{
    if (CView* view = captureView)
    {
        captureView = nullptr;
        view->onMouseCaptureLost();
        view->forget();
    }
}

bool CViewContainer::isDirty() const
{
    if (ownDirty || !invalidRects.empty()) return true;
    return std::any_of(children.begin(), children.end(), [](const CView* v) { return v->isDirty(); });
}

void CViewContainer::setDirty(bool dirty)
{
    ownDirty = dirty;
    if (dirty) return;
    invalidRects.clear();
    for (CView* child : children)
        child->setDirty(false);
}

void CViewContainer::invalidateRect(const CRect& rect)
{
    const CRect area = rect.intersection(getViewSize());
    if (!area.isEmpty()) invalidRects.push_back(area);
}

void CViewContainer::collectDirtyRects(std::vector<CRect>& rects) const
{
    if (ownDirty)
    {
        rects.push_back(getViewSize());
        return;
    }
    rects.insert(rects.end(), invalidRects.begin(), invalidRects.end());
    for (const CView* child : children)
    {
        if (auto* container = dynamic_cast<const CViewContainer*>(child))
            container->collectDirtyRects(rects);
        else if (child->isDirty())
            rects.push_back(child->getViewSize());
    }
}

bool CViewContainer::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CViewContainer") == 0 || CView::isTypeOf(type);
}

CView* CViewContainer::newCopy() const
{
    return new CViewContainer(*this);
}
