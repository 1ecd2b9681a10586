#pragma once
// The grid selector's geometry and click-and-drag gesture as pure logic: positions run down the first
// column, then down the second (position = row + rows x column), the value of position k is
// k / (positions - 1), and a drag with the left button selects the cell under the pointer.
// Pointer offsets are logical pixels from the control's top-left corner; GUI thread.

#include "controls/zunGestureStep.h"

#include <cstdint>

class zunSelectorGesture
{
public:
    struct Grid
    {
        std::int32_t rows = 4;
        std::int32_t columns = 2;
        std::int32_t positions = 8;
        float cellWidth = 0.0f; ///< pixels
        float cellHeight = 0.0f;
    };

    explicit zunSelectorGesture(Grid grid) noexcept : grid(grid) {}

    const Grid& getGrid() const noexcept { return grid; }

    /// Position of the cell at offset (dx, dy); row and column are truncated toward zero and kept
    /// inside the grid, so a pointer beyond an edge selects the edge cell.
    std::int32_t positionAt(double dx, double dy) const noexcept;
    /// k / (positions - 1), limited to 0..1.
    float valueOfPosition(std::int32_t position) const noexcept;
    /// The nearest position to a value, 0..positions - 1 (NaN gives 0).
    std::int32_t positionOfValue(float value) const noexcept;

    /// Left button: opens an edit and selects the cell; other buttons: not handled (false, no step).
    bool mouseDown(float value, double dx, double dy, std::int32_t buttons, zunGestureStep& step) noexcept;
    /// Selects the cell under the pointer while the left button is held during an edit.
    zunGestureStep mouseMoved(float value, double dx, double dy, std::int32_t buttons) const noexcept;
    /// Closes the edit; nothing when none is open.
    zunGestureStep mouseUp() noexcept;

    bool isEditing() const noexcept { return editing; }

private:
    Grid grid;
    bool editing = false;
};
