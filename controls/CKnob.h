#pragma once
// The toolkit's knob: a control turned by dragging, Control-clicking (back to the default) and the
// wheel, drawn as its background bitmap (if any). Subclasses draw the knob itself. GUI thread only.

#include "controls/CControl.h"

class CKnob : public CControl
{
public:
    // Takes references on the bitmaps given; offset is the source offset into background.
    CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr,
          CBitmap* handle = nullptr, CPoint offset = {});
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext& context) override;

    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseUp(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseMoved(CPoint where, CButtonState buttons) override;
    bool onWheel(CPoint where, float distance, CButtonState buttons) override;

    CBitmap* getHandleBitmap() const { return handle; }
    CPoint getOffset() const { return offset; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

private:
    CBitmap* handle = nullptr;
    CPoint offset;
};
