/*
 * Lays equal buttons out row by row and keeps an on/off flag for each. A press goes through
 * buttonAt to an index, flips that flag and reports the change; draw walks the indices and takes
 * the strip frame from each flag. getButtonRect and buttonAt share the same whole-pixel button
 * size, so what is drawn and what is hit agree.
 */
#include "controls/CButtonMatrix.h"

#include <algorithm>

// states is sized from the clamped rows and columns, so these members must stay declared before
// it.
CButtonMatrix::CButtonMatrix(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip,
                             int32_t rowCount, int32_t columnCount)
    : CControl(size, listener, tag, strip), rows(std::max(rowCount, 1)), columns(std::max(columnCount, 1)),
      states(static_cast<size_t>(rows * columns), false)
{
}

CRect CButtonMatrix::getButtonRect(int32_t index) const
{
    if (index < 0 || index >= getButtonCount()) return {};
    const CRect& size = getViewSize();
    const int32_t left = size.left + (index % columns) * getButtonWidth();
    const int32_t top = size.top + (index / columns) * getButtonHeight();
    // In a 100 x 40 control of 2 rows and 3 columns, buttons are 33 x 20, and index 4 spans 33,20
    // to 66,40 from the control's corner.
    return {left, top, left + getButtonWidth(), top + getButtonHeight()};
}

int32_t CButtonMatrix::buttonAt(CPoint where) const
{
    const CRect& size = getViewSize();
    // A control narrower than its column count has buttons 0 pixels wide, which must not reach the
    // divisions.
    if (!size.pointInside(where) || getButtonWidth() <= 0 || getButtonHeight() <= 0) return -1;
    const int32_t column = (where.x - size.left) / getButtonWidth();
    const int32_t row = (where.y - size.top) / getButtonHeight();
    if (column >= columns || row >= rows) // the leftover pixels right of and below the grid
        return -1;
    return row * columns + column;
}

bool CButtonMatrix::getButtonState(int32_t index) const
{
    return index >= 0 && index < getButtonCount() && states[static_cast<size_t>(index)];
}

void CButtonMatrix::setButtonState(int32_t index, bool on)
{
    if (index < 0 || index >= getButtonCount()) return;
    states[static_cast<size_t>(index)] = on;
    setDirty();
}

void CButtonMatrix::draw(CDrawContext& context)
{
    if (CBitmap* strip = getBackground())
        for (int32_t i = 0; i < getButtonCount(); ++i)
        {
            const CPoint source{0, getButtonState(i) ? getButtonHeight() : 0};
            if (getTransparency())
                strip->drawTransparent(context, getButtonRect(i), source);
            else
                strip->draw(context, getButtonRect(i), source);
        }
    setDirty(false);
}

CMouseResult CButtonMatrix::onMouseDown(CPoint where, CButtonState buttons)
{
    const int32_t index = buttonAt(where);
    if ((buttons & kLButton) == 0 || index < 0) return CMouseResult::notHandled;
    // Set before notifyValueChanged, so code reached from there already reads the right button.
    lastButton = index;
    const bool on = !getButtonState(index);
    beginEdit();
    setButtonState(index, on);
    value = on ? 1.0f : 0.0f;
    notifyValueChanged();
    endEdit();
    return CMouseResult::handledWithoutCapture;
}
