#pragma once
// A knob drawn from a vertical strip of frames (33 by default), each as high as the strip's height
// divided by the frame count: the frame shown is floor((frames - 1) x value). GUI thread only.

#include "controls/CKnob.h"

class CAnimKnob : public CKnob
{
public:
    static constexpr int32_t kDefaultFrameCount = 33;

    // Takes a reference on strip; offset is the source offset of frame 0.
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip, CPoint offset = {},
              int32_t frameCount = kDefaultFrameCount);

    void draw(CDrawContext& context) override;

    int32_t getFrameCount() const { return frameCount; }
    // Pixels of one frame: the strip's height / frame count.
    int32_t getFrameHeight() const;
    // The frame the value selects, 0..frameCount-1.
    int32_t frameForValue() const;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override;

private:
    int32_t frameCount;
};
