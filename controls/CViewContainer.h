#pragma once
// A view that owns other views and draws them in the order they were added, later ones on top. The
// views' rectangles are in the container's own coordinates (the frame's: logical pixels of the
// window). Mouse presses go to the topmost view under the pointer; a view that takes a press captures
// the moves and the release that follow. GUI thread only.

#include "controls/CBitmap.h"
#include "controls/CColor.h"
#include "controls/CView.h"

#include <vector>

class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    // Copies the child views (newCopy of each) and shares the background.
    CViewContainer(const CViewContainer& other);
    // Releases every view it holds.
    ~CViewContainer() override;

    // Takes over the caller's reference to view (the caller must not forget it) and puts it on top.
    virtual void addView(CView* view);
    // Takes view out (also while it is being dragged) and, with release, drops the container's
    // reference. Returns false if view is not a child.
    virtual bool removeView(CView* view, bool release = true);
    void removeAll(bool release = true);

    int32_t getNbViews() const { return static_cast<int32_t>(children.size()); }
    CView* getView(int32_t index) const;
    bool isChild(const CView* view) const;
    // The topmost child whose rectangle holds where, or null.
    CView* getViewAt(CPoint where) const;

    // The image drawn behind the views from its top left corner (the container takes a reference).
    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }
    // Drawn behind the background image. Fully transparent by default: then a redrawn area keeps what
    // the target held there unless a background image or the views cover it.
    void setBackgroundColor(CColor colour) { backgroundColour = colour; }
    CColor getBackgroundColor() const { return backgroundColour; }

    void draw(CDrawContext& context) override;
    // Background, then every child meeting update, each clipped to update and its own rectangle.
    void drawRect(CDrawContext& context, const CRect& update) override;

    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseUp(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseMoved(CPoint where, CButtonState buttons) override;
    bool onWheel(CPoint where, float distance, CButtonState buttons) override;

    // Dirty when the container itself or any view inside it is.
    bool isDirty() const override;
    // Clearing clears every view inside as well.
    void setDirty(bool dirty = true) override;
    // Schedules the redraw of an area (for example where a view was taken away).
    void invalidateRect(const CRect& rect);
    // Appends the rectangles of the dirty views inside and the invalidated areas (the whole
    // container if it is dirty itself).
    void collectDirtyRects(std::vector<CRect>& rects) const;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

    // The view that took the last press and still gets moves and the release, or null.
    CView* getMouseCaptureView() const { return captureView; }

protected:
    // Ends a capture without sending a release.
    void releaseMouseCapture();
    // Sends a press to view, asking its listener first when it is a control and a modifier is held.
    CMouseResult pressView(CView* view, CPoint where, CButtonState buttons);

private:
    std::vector<CView*> children;
    CBitmap* background = nullptr;
    CColor backgroundColour{0, 0, 0, 0};
    std::vector<CRect> invalidRects;
    CView* captureView = nullptr;
    bool ownDirty = false;
};
