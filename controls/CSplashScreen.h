#pragma once
// The about control: it draws nothing itself; a left press in its rectangle (the trigger) shows the
// image as the frame's modal view over the display rectangle, sets the value to 1 and tells the
// listener; a left press on the shown image hides it again and sets the value to 0 without telling.
// GUI thread only.

#include "controls/CControl.h"

class CSplashImageView;

class CSplashScreen : public CControl
{
public:
    // Takes a reference on image; offset is the source offset into it.
    CSplashScreen(const CRect& trigger, CControlListener* listener, int32_t tag, CBitmap* image,
                  const CRect& displayRect, CPoint offset = {});
    CSplashScreen(const CSplashScreen& other);
    ~CSplashScreen() override;

    void draw(CDrawContext& context) override;
    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;

    // Shows or hides the image in the frame (nothing while the control is in no frame).
    void show();
    void hide();
    bool isShown() const;

    const CRect& getDisplayRect() const;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

private:
    CSplashImageView* imageView;
};
