#pragma once
// The toolkit's knob: a control turned by dragging, Control-clicking (back to the default) and the
// wheel, drawn as its background bitmap (if any). Subclasses draw the knob itself. The gestures are
// zunKnobGesture's; the frame's knob mode decides linear or circular dragging. GUI thread only.

#include "controls/CControl.h"
#include "controls/zunKnobGesture.h"

class CKnob : public CControl
{
public:
    // Takes references on the bitmaps given; offset is the source offset into background.
    CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr,
          CBitmap* handle = nullptr, CPoint offset = {});
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext& context) override;

    // Exactly left + Control: the default value in one edit, no drag. Any other press opens an edit
    // and starts a drag (circular when Alt toggles the frame's linear mode, or the reverse).
    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;
    // Ends the drag's edit.
    CMouseResult onMouseUp(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseMoved(CPoint where, CButtonState buttons) override;
    // Closes the edit of a gesture whose release will not come.
    void onMouseCaptureLost() override;
    // The wheel increment per notch, a tenth of it with Shift, in an edit of its own when it changes.
    bool onWheel(CPoint where, float distance, CButtonState buttons) override;

    CBitmap* getHandleBitmap() const { return handle; }
    CPoint getOffset() const { return offset; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

private:
    CBitmap* handle = nullptr;
    CPoint offset;
    zunKnobGesture gesture; // a copy starts without a gesture
};
