/*
 * Picks one frame of a vertical strip from the knob's value and paints it. draw uses frameForValue
 * as the index and getFrameHeight as the step down the strip. Without a strip the height and frame
 * are 0 and nothing is painted, though the dirty mark is still cleared.
 */
#include "controls/CAnimKnob.h"

#include <algorithm>
#include <cstring>

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip,
                     CPoint offset, int32_t frames)
    : CKnob(size, listener, tag, strip, nullptr, offset), frameCount(std::max(frames, 1))
{
}

int32_t CAnimKnob::getFrameHeight() const
{
    const CBitmap* strip = getBackground();
    return strip ? strip->getHeight() / frameCount : 0;
}

int32_t CAnimKnob::frameForValue() const
{
    const int32_t frameHeight = getFrameHeight();
    // Also catches a strip with fewer pixels than frames, which would make the division below one
    // by zero.
    if (frameHeight <= 0) return 0;
    const float span = getMax() - getMin();
    const float normalised = span > 0.0f ? (value - getMin()) / span : 0.0f;
    // The largest whole frame not beyond value x frame height x (frames - 1) pixels, truncated.
    const auto pixels = static_cast<int32_t>(normalised * static_cast<float>(frameHeight) *
                                             static_cast<float>(frameCount - 1));
    // With 33 frames of 40 pixels, 0.5 gives 640 pixels and frame 16, and 0.99 gives 1267 and
    // frame 31.
    return std::clamp(pixels / frameHeight, 0, frameCount - 1);
}

void CAnimKnob::draw(CDrawContext& context)
{
    if (CBitmap* strip = getBackground())
    {
        const CPoint source{getOffset().x, getOffset().y + frameForValue() * getFrameHeight()};
        if (getTransparency())
            strip->drawTransparent(context, getViewSize(), source);
        else
            strip->draw(context, getViewSize(), source);
    }
    setDirty(false);
}

bool CAnimKnob::isTypeOf(const char* type) const
{
    return std::strcmp(type, "CAnimKnob") == 0 || CKnob::isTypeOf(type);
}

CView* CAnimKnob::newCopy() const
{
    return new CAnimKnob(*this);
}
