#pragma once
// The top view of an editor: a container of the window's size that redraws its dirty areas into a draw
// context, routes the window's mouse events, shows a modal view that takes every press while it is
// shown, answers the knob mode and hears beginEdit/endEdit of its controls. Everything draws off-screen
// through CDrawContext; a window copies the rectangles redrawDirty reports. GUI thread only.

#include "controls/CViewContainer.h"

#include <cstdint>
#include <vector>

// How knobs turn under a drag (the host may set it).
enum CKnobMode : int32_t
{
    kCircularMode = 0,
    kRelativeCircularMode = 1,
    kLinearMode = 2,
};

class CFrame : public CViewContainer
{
public:
    explicit CFrame(const CRect& size);
    // Hides the modal view, then releases every view.
    ~CFrame() override;
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    CFrame* getFrame() const override { return const_cast<CFrame*>(this); }

    // Draws every dirty view's area (and the invalidated areas), each with what lies beneath and above it,
    // then marks everything clean. Returns the areas drawn, overlapping ones merged, in logical pixels.
    std::vector<CRect> redrawDirty(CDrawContext& context);
    void draw(CDrawContext& context) override;
    // The container's drawing of update, then the modal view over it.
    void drawRect(CDrawContext& context, const CRect& update) override;

    // Shows view above everything, taking every press, until it is replaced or null is set. The frame
    // holds a reference while it is shown; the caller keeps its own.
    void setModalView(CView* view);
    CView* getModalView() const { return modalView; }

    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseUp(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseMoved(CPoint where, CButtonState buttons) override;
    bool onWheel(CPoint where, float distance, CButtonState buttons) override;

    // The knob mode controls follow (CKnobMode); kCircularMode until set.
    virtual int32_t getKnobMode() const { return knobMode; }
    void setKnobMode(int32_t mode) { knobMode = mode; }

    // A control of tag starts or ends a user gesture. The base does nothing.
    virtual void beginEdit(int32_t tag);
    virtual void endEdit(int32_t tag);

    bool isDirty() const override;
    bool isTypeOf(const char* type) const override;
    // Frames are not copied: null.
    CView* newCopy() const override { return nullptr; }

private:
    CView* modalView = nullptr;
    bool modalCaptured = false;
    int32_t knobMode = kCircularMode;
};
