/*
 * Redraws a tree of views and routes mouse events, with one modal view held apart from the
 * children. redrawDirty collects the dirty areas, merges them and draws each under its own clip
 * through drawRect, which paints the children first and the modal view last. While a modal view is
 * set, the mouse handlers deal with it alone and bypass the container; modalCaptured records
 * whether it took the press and so gets the moves and the release.
 */
#include "controls/CFrame.h"

#include <cstring>

CFrame::CFrame(const CRect& size) : CViewContainer(size) {}

CFrame::~CFrame()
{
    // The modal view is not added to the children, so its reference is dropped here and not by
    // removeAll.
    setModalView(nullptr);
    removeAll(true);
}

std::vector<CRect> CFrame::redrawDirty(CDrawContext& context)
{
    std::vector<CRect> areas;
    collectDirtyRects(areas);
    if (modalView && modalView->isDirty()) areas.push_back(modalView->getViewSize());
    // Merge overlapping areas, so no pixel is drawn twice and a window copies each once.
    for (bool merged = true; merged;)
    {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i)
            for (size_t j = i + 1; j < areas.size() && !merged; ++j)
                if (areas[i].intersects(areas[j]) || areas[i] == areas[j])
                {
                    // The union may reach areas already passed over, so both loops stop and the
                    // search starts afresh. For example (0, 0, 10, 10) and (5, 5, 20, 20) become
                    // (0, 0, 20, 20), which may now touch a third area. Every merge removes an
                    // entry, so this ends.
                    areas[i] = areas[i].unite(areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    std::vector<CRect> drawn;
    for (const CRect& area : areas)
    {
        // Only the part inside the frame is drawn and reported; an area wholly outside it is
        // dropped.
        const CRect clipped = area.intersection(getViewSize());
        if (clipped.isEmpty()) continue;
        context.setClipRect(clipped);
        drawRect(context, clipped);
        drawn.push_back(clipped);
    }
    context.resetClipRect();
    setDirty(false);
    if (modalView) modalView->setDirty(false);
    return drawn;
}

void CFrame::draw(CDrawContext& context)
{
    context.setClipRect(getViewSize());
    drawRect(context, getViewSize());
    context.resetClipRect();
    setDirty(false);
    if (modalView) modalView->setDirty(false);
}

void CFrame::drawRect(CDrawContext& context, const CRect& update)
{
    CViewContainer::drawRect(context, update);
    if (modalView == nullptr) return;
    const CRect area = update.intersection(modalView->getViewSize());
    if (area.isEmpty()) return;
    const CRect outerClip = context.getClipRect();
    context.setClipRect(area);
    modalView->drawRect(context, area);
    // Callers go on drawing after this under their own clip, as CHighlightFrame does with its
    // outline.
    context.restoreClipRect(outerClip);
}

void CFrame::setModalView(CView* view)
{
    if (view == modalView) return;
    if (CView* old = modalView)
    {
        // Cleared before the old view is touched, so a call back into the frame finds no modal
        // view. forget comes last because it may destroy the view.
        modalView = nullptr;
        modalCaptured = false;
        invalidateRect(old->getViewSize());
        old->setParentView(nullptr);
        old->forget();
    }
    if (view)
    {
        // From here on children get no moves or releases, so a drag in progress among them has to
        // end now.
        releaseMouseCapture();
        view->remember();
        view->setParentView(this);
        view->setDirty(true);
        modalView = view;
    }
}

CMouseResult CFrame::onMouseDown(CPoint where, CButtonState buttons)
{
    if (CView* view = modalView)
    {
        // The press may lead the view to close itself through setModalView; the extra reference
        // keeps it alive until its handler has returned.
        view->remember();
        const CMouseResult result = view->onMouseDown(where, buttons);
        // If the handler replaced or removed the modal view, the capture must not pass to its
        // successor.
        modalCaptured = result == CMouseResult::handled && modalView == view;
        view->forget();
        // Nothing beneath a modal view takes the press.
        return result == CMouseResult::notHandled ? CMouseResult::handledWithoutCapture : result;
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseResult CFrame::onMouseMoved(CPoint where, CButtonState buttons)
{
    if (modalView) return modalCaptured ? modalView->onMouseMoved(where, buttons) : CMouseResult::notHandled;
    return CViewContainer::onMouseMoved(where, buttons);
}

CMouseResult CFrame::onMouseUp(CPoint where, CButtonState buttons)
{
    if (modalView)
    {
        if (!modalCaptured) return CMouseResult::notHandled;
        // Cleared before the call, so the capture is over whatever the handler does, including
        // showing another modal view.
        modalCaptured = false;
        CView* view = modalView;
        view->remember();
        const CMouseResult result = view->onMouseUp(where, buttons);
        view->forget();
        return result;
    }
    return CViewContainer::onMouseUp(where, buttons);
}

bool CFrame::onWheel(CPoint where, float distance, CButtonState buttons)
{
    if (modalView) return modalView->onWheel(where, distance, buttons);
    return CViewContainer::onWheel(where, distance, buttons);
}

void CFrame::beginEdit(int32_t) {}

void CFrame::endEdit(int32_t) {}

bool CFrame::isDirty() const
{
    return CViewContainer::isDirty() || (modalView && modalView->isDirty());
}

bool CFrame::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CFrame") == 0 || CViewContainer::isTypeOf(type);
}
