#pragma once
// A grid of bitmap buttons in one control: rows x columns buttons of equal size sharing a two-frame
// strip (the "off" frame above the "on" frame, each one button in size), each with its own on/off
// state. A left press toggles the button under the pointer in one edit; the control's value is then
// that button's new state (1 on, 0 off) and getLastButton names it. GUI thread only.

#include "controls/CControl.h"

#include <cstdint>
#include <vector>

class CButtonMatrix : public CControl
{
public:
    /// Takes a reference on strip; rows and columns below 1 count as 1.
    CButtonMatrix(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip, int32_t rows,
                  int32_t columns);

    int32_t getRows() const { return rows; }
    int32_t getColumns() const { return columns; }
    int32_t getButtonCount() const { return rows * columns; }
    /// Size of one button: the control's size divided by the columns and rows (whole pixels).
    int32_t getButtonWidth() const { return getWidth() / columns; }
    int32_t getButtonHeight() const { return getHeight() / rows; }
    /// Rectangle of button index (row-major: index = row x columns + column); empty outside the grid.
    CRect getButtonRect(int32_t index) const;
    /// The button under where, or -1.
    int32_t buttonAt(CPoint where) const;

    bool getButtonState(int32_t index) const;
    /// Sets the state of button index (outside the grid: nothing) and marks the control dirty.
    void setButtonState(int32_t index, bool on);
    /// The button last toggled by a press, or -1.
    int32_t getLastButton() const { return lastButton; }

    void draw(CDrawContext& context) override;
    CMouseResult onMouseDown(CPoint where, CButtonState buttons) override;

private:
    int32_t rows;
    int32_t columns;
    std::vector<bool> states;
    int32_t lastButton = -1;
};
