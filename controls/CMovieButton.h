#pragma once
// The toolkit's two-frame button: a vertical strip of an "off" and an "on" frame, each frameHeight
// pixels high (the control's height by default); it shows "on" only at the maximum value. Pressing
// toggles it while the pointer stays inside (zunButtonGesture). GUI thread only.

#include "controls/CControl.h"
#include "controls/zunButtonGesture.h"

class CMovieButton : public CControl
{
public:
    // Takes a reference on strip; offset is the source offset of the "off" frame.
    CMovieButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip,
                 CPoint offset = {});
    CMovieButton(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameHeight,
                 CBitmap* strip, CPoint offset = {});

    void draw(CDrawContext& context) override;

    // Left press: opens an edit; inside the button the value is 1 if it was exactly 0 at the press,
    // else 0; outside, the value of the press. Release closes the edit. Other buttons: not handled.
    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseUp(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseMoved(CPoint where, CButtonState buttons) override;
    // Closes the edit of a gesture whose release will not come.
    void onMouseCaptureLost() override;

    int32_t getFrameHeight() const { return frameHeight; }
    CPoint getOffset() const { return offset; }
    // The value last drawn.
    float getButtonState() const { return buttonState; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

protected:
    // Draws the frame whose source offset is offset + (0, frameIndex x frameHeight) and records the
    // value as drawn.
    void drawFrame(CDrawContext& context, int32_t frameIndex);

private:
    int32_t frameHeight;
    CPoint offset;
    float buttonState = 0.0f;
    zunButtonGesture gesture;
};
