#pragma once
// A row of vertical sliders in one control, each sliderWidth pixels wide with gap pixels between
// them, one value 0..1 per slider (set and read by index), drawn as bars filled from the bottom. A left
// press picks the slider under the pointer (a gap picks none and is not taken) and a drag sets its
// value from the pointer's height; the control's own value is the picked slider's. GUI thread only.

#include "controls/CControl.h"

#include <cstdint>
#include <vector>

class CSliderGroup : public CControl
{
public:
    CSliderGroup(const CRect& size, CControlListener* listener, int32_t tag, int32_t sliderCount,
                 int32_t sliderWidth, int32_t gap, CColor fill);

    int32_t getSliderCount() const { return static_cast<int32_t>(values.size()); }
    /// Value of slider index (0 outside the group).
    float getSliderValue(int32_t index) const;
    /// Stores value limited to 0..1 (NaN ignored) for slider index; marks the control dirty.
    void setSliderValue(int32_t index, float value);
    /// The slider last picked by a press, or -1.
    int32_t getPickedSlider() const { return picked; }

    /// The slider whose column holds x, or -1 in a gap or outside the row.
    int32_t sliderAt(int32_t x) const;
    /// The value of a pointer height: (bottom - y) / height, limited to 0..1.
    float valueAt(int32_t y) const;

    void draw(CDrawContext& context) override;
    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseMoved(CPoint where, CButtonState buttons) override;
    CMouseResult onMouseUp(CPoint where, CButtonState buttons) override;
    void onMouseCaptureLost() override;

private:
    void setPickedFrom(int32_t y);

    std::vector<float> values;
    int32_t sliderWidth;
    int32_t gap;
    CColor fillColour;
    int32_t picked = -1;
    bool editing = false;
};
