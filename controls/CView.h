#pragma once
// Base of all views: a size rectangle in logical pixels, a dirty flag that schedules a redraw on the
// frame's next redraw, a transparency flag, drawing and mouse handling. A view belongs to at most one
// container, which owns it. GUI thread only.

#include "controls/CBaseObject.h"
#include "controls/CButtonState.h"
#include "controls/CDrawContext.h"
#include "controls/CMouseResult.h"
#include "controls/CPoint.h"
#include "controls/CRect.h"

class CFrame;
class CViewContainer;

class CView : public CBaseObject
{
public:
    explicit CView(const CRect& size);
    // A copy has no container and is not dirty.
    CView(const CView& other);

    // Draws the whole view; marks it not dirty. The base draws nothing.
    virtual void draw(CDrawContext& context);
    // Draws the part of the view inside update (the context is clipped to it); the base calls draw.
    virtual void drawRect(CDrawContext& context, const CRect& update);

    // Pointer position in logical pixels; buttons as CButtonState bits. The base handles nothing.
    virtual CMouseResult onMouseDown(CPoint where, CButtonState buttons);
    virtual CMouseResult onMouseUp(CPoint where, CButtonState buttons);
    virtual CMouseResult onMouseMoved(CPoint where, CButtonState buttons);
    // distance: +1 per wheel notch up, -1 down. Returns whether the view used it; the base does not.
    virtual bool onWheel(CPoint where, float distance, CButtonState buttons);
    // The view's capture ended without a release (a new press, the view taken out of its container, a
    // modal view shown): a gesture in progress ends here. Still in its container. The base does nothing.
    virtual void onMouseCaptureLost() {}

    virtual void setDirty(bool dirty = true) { isDirtyFlag = dirty; }
    virtual bool isDirty() const { return isDirtyFlag; }
    // Marks the view dirty, so the next redraw of its frame draws it.
    void invalid() { setDirty(true); }

    void setTransparency(bool on) { transparent = on; }
    bool getTransparency() const { return transparent; }

    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& rect);
    int32_t getWidth() const { return size.width(); }
    int32_t getHeight() const { return size.height(); }

    // True for this class's name and its bases' names ("CView" here).
    virtual bool isTypeOf(const char* type) const;
    // A new copy with its own reference count of 1, outside any container.
    virtual CView* newCopy() const;

    // The frame the view is shown in, or null while it is in none.
    virtual CFrame* getFrame() const;
    CViewContainer* getParentView() const { return parent; }
    // Set by the container that adds or removes the view.
    void setParentView(CViewContainer* container) { parent = container; }

private:
    CRect size;
    CViewContainer* parent = nullptr;
    bool isDirtyFlag = false;
    bool transparent = false;
};
