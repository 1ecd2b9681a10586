/*
 * Outlines one control of a frame and finds controls by tag. The index and the highlight are plain
 * pointers that own nothing, so removeView purges both before the base can release the view.
 * highlightControl looks a tag up, marks the old and new controls dirty and moves the highlight;
 * drawRect then paints the outline last, over children and modal view alike.
 */
#include "controls/CHighlightFrame.h"

CHighlightFrame::CHighlightFrame(const CRect& size) : CFrame(size) {}

CHighlightFrame::~CHighlightFrame()
{
    // The base releases the views; the index and the highlight must not be used while it does.
    highlighted = nullptr;
    controlIndex.clear();
}

void CHighlightFrame::drawRect(CDrawContext& context, const CRect& update)
{
    CFrame::drawRect(context, update);
    if (highlighted == nullptr) return;
    // The context's state is shared with the views, so line width and frame colour are put back
    // after the outline.
    const int32_t lineWidth = context.getLineWidth();
    const CColor frameColour = context.getFrameColor();
    context.setLineWidth(1);
    context.setFrameColor(highlightColour);
    // Issued on every call; the clip set by redrawDirty or draw keeps only the part inside the
    // area being redrawn.
    context.drawRect(outlineRect(*highlighted));
    context.setLineWidth(lineWidth);
    context.setFrameColor(frameColour);
}

void CHighlightFrame::addView(CView* view)
{
    CFrame::addView(view);
}

bool CHighlightFrame::removeView(CView* view, bool release)
{
    if (!isChild(view)) return false;
    if (view == highlighted) highlighted = nullptr;
    // The whole index is searched by pointer, because the control's tag may have changed since
    // addControl and one control can stand under several tags.
    for (auto entry = controlIndex.begin(); entry != controlIndex.end();)
        entry = entry->second == view ? controlIndex.erase(entry) : std::next(entry);
    return CFrame::removeView(view, release);
}

int32_t CHighlightFrame::getKnobMode() const
{
    return kLinearMode;
}

void CHighlightFrame::addControl(CControl* control)
{
    if (control == nullptr) return;
    addView(control);
    controlIndex[control->getTag()] = control;
}

void CHighlightFrame::setHighlightedControl(CControl* control)
{
    highlighted = control;
}

CControl* CHighlightFrame::getHighlightedControl() const
{
    return highlighted;
}

void CHighlightFrame::setHighlightColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    highlightColour = CColor{red, green, blue, alpha};
    setDirty();
}

void CHighlightFrame::highlightControl(int32_t tag, bool on)
{
    // Done while the pointer still names the old control, whose redraw wipes its outline.
    if (highlighted != nullptr) highlighted->setDirty();
    CControl* control = on ? getControl(tag) : nullptr;
    if (control != nullptr) control->setDirty();
    setHighlightedControl(control);
}

CControl* CHighlightFrame::getControl(int32_t tag) const
{
    const auto entry = controlIndex.find(tag);
    return entry == controlIndex.end() ? nullptr : entry->second;
}

CRect CHighlightFrame::outlineRect(const CControl& control)
{
    // Strokes light their right and bottom coordinates, while a view's are exclusive: a control at
    // (10, 20, 50, 40) gives (10, 20, 49, 39). The outline thus stays inside the area its control
    // redraws.
    const CRect& size = control.getViewSize();
    return {size.left, size.top, size.right - 1, size.bottom - 1};
}
