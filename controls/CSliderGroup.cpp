#include "controls/CSliderGroup.h"

#include "controls/zunValueLimit.h"

#include <algorithm>
#include <cmath>

CSliderGroup::CSliderGroup(const CRect& size, CControlListener* listener, int32_t tag, int32_t sliderCount,
                           int32_t widthOfSlider, int32_t gapPixels, CColor fill)
    : CControl(size, listener, tag), values(static_cast<size_t>(std::max(sliderCount, 0)), 0.0f),
      sliderWidth(std::max(widthOfSlider, 1)), gap(std::max(gapPixels, 0)), fillColour(fill)
{
}

float CSliderGroup::getSliderValue(int32_t index) const
{
    return index >= 0 && index < getSliderCount() ? values[static_cast<size_t>(index)] : 0.0f;
}

void CSliderGroup::setSliderValue(int32_t index, float newValue)
{
    if (index < 0 || index >= getSliderCount() || std::isnan(newValue)) return;
    values[static_cast<size_t>(index)] = zunLimitValue(newValue, 0.0f, 1.0f);
    setDirty();
}

int32_t CSliderGroup::sliderAt(int32_t x) const
{
    const int32_t offset = x - getViewSize().left;
    if (offset < 0) return -1;
    const int32_t pitch = sliderWidth + gap;
    const int32_t index = offset / pitch;
    if (index >= getSliderCount() || offset % pitch >= sliderWidth) return -1;
    return index;
}

float CSliderGroup::valueAt(int32_t y) const
{
    const CRect& size = getViewSize();
    if (size.height() <= 0) return 0.0f;
    return zunLimitValue(static_cast<float>(size.bottom - y) / static_cast<float>(size.height()), 0.0f, 1.0f);
}

void CSliderGroup::draw(CDrawContext& context)
{
    const CRect& size = getViewSize();
    context.setFillColor(fillColour);
    for (int32_t i = 0; i < getSliderCount(); ++i)
    {
        const int32_t left = size.left + i * (sliderWidth + gap);
        const auto top = static_cast<int32_t>(static_cast<float>(size.bottom) -
                                              static_cast<float>(size.height()) * getSliderValue(i));
        const CRect bar(left, top, std::min(left + sliderWidth, size.right), size.bottom);
        if (!bar.isEmpty()) context.fillRect(bar);
    }
    setDirty(false);
}

CMouseResult CSliderGroup::onMouseDown(CPoint where, CButtonState buttons)
{
    if (editing) // the release of the last press never came
        onMouseCaptureLost();
    const int32_t index = sliderAt(where.x);
    if ((buttons & kLButton) == 0 || index < 0) return CMouseResult::notHandled;
    picked = index;
    editing = true;
    setValue(getSliderValue(index));
    beginEdit();
    setPickedFrom(where.y);
    return CMouseResult::handled;
}

CMouseResult CSliderGroup::onMouseMoved(CPoint where, CButtonState buttons)
{
    if (editing && (buttons & kLButton) != 0) setPickedFrom(where.y);
    return CMouseResult::handled;
}

CMouseResult CSliderGroup::onMouseUp(CPoint, CButtonState)
{
    onMouseCaptureLost();
    return CMouseResult::handled;
}

void CSliderGroup::onMouseCaptureLost()
{
    if (!editing) return;
    editing = false;
    endEdit();
}

void CSliderGroup::setPickedFrom(int32_t y)
{
    const float newValue = valueAt(y);
    if (newValue == getSliderValue(picked)) return;
    setSliderValue(picked, newValue);
    setValue(newValue);
    notifyValueChanged();
}
