#pragma once
// A two-frame bitmap button (frame 0 "off" above frame 1 "on", each as high as the button) that shows
// its "on" frame whenever the value is above one half. Gestures are the toolkit button's. GUI thread only.

#include "controls/CMovieButton.h"

class CKQMovieButton : public CMovieButton
{
public:
    /// Takes a reference on strip; the source offset is (0, 0).
    CKQMovieButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip);

    /// The frame a value shows: 1 above one half (after limiting to minimum..maximum), else 0.
    static int32_t frameForValue(float value, float minimum, float maximum);

    void draw(CDrawContext& context) override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;
};
