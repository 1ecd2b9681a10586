/*
 * Turns pointer offsets into a grid position and that into a normalised value. mouseDown marks the
 * edit as open and then lets mouseMoved make the selection, so both events follow one path.
 * mouseUp only closes the edit and selects nothing.
 */
#include "controls/zunSelectorGesture.h"

#include "controls/CButtonState.h"
#include "controls/zunValueLimit.h"

#include <cmath>

namespace
{
/// offset / cellSize truncated toward zero, kept within 0..count - 1; a cell of no size gives 0.
std::int32_t cellIndex(double offset, float cellSize, std::int32_t count)
{
    // The negated comparison also catches a NaN cell size.
    if (!(cellSize > 0.0f) || count <= 0) return 0;
    const double index = std::trunc(offset / cellSize);
    // Catches negative and NaN offsets before the cast, which is undefined for values an integer
    // cannot hold.
    if (!(index >= 0.0)) return 0;
    return index > count - 1 ? count - 1 : static_cast<std::int32_t>(index);
}
} // namespace

std::int32_t zunSelectorGesture::positionAt(double dx, double dy) const noexcept
{
    const std::int32_t row = cellIndex(dy, grid.cellHeight, grid.rows);
    const std::int32_t column = cellIndex(dx, grid.cellWidth, grid.columns);
    // With 4 rows, row 1 of column 1 is position 1 + 4 = 5.
    return row + grid.rows * column;
}

float zunSelectorGesture::valueOfPosition(std::int32_t position) const noexcept
{
    if (grid.positions <= 1) return 0.0f;
    // The limit matters when the grid has more cells than positions: cell 7 with 6 positions gives
    // 7 / 5, limited to 1.
    return zunLimitValue(static_cast<float>(position) / static_cast<float>(grid.positions - 1), 0.0f, 1.0f);
}

std::int32_t zunSelectorGesture::positionOfValue(float value) const noexcept
{
    if (grid.positions <= 1) return 0;
    const float limited = zunLimitValue(value, 0.0f, 1.0f);
    // Halves round away from zero: with 8 positions, 0.5 gives 3.5 and so position 4.
    return static_cast<std::int32_t>(std::lround(limited * static_cast<float>(grid.positions - 1)));
}

bool zunSelectorGesture::mouseDown(float value, double dx, double dy, std::int32_t buttons,
                                   zunGestureStep& step) noexcept
{
    step = {};
    if ((buttons & kLButton) == 0) return false;
    // A further press during an edit selects a cell without opening a second edit.
    const bool opens = !editing;
    editing = true;
    step = mouseMoved(value, dx, dy, buttons);
    step.beginEdit = opens;
    return true;
}

zunGestureStep zunSelectorGesture::mouseMoved(float value, double dx, double dy,
                                              std::int32_t buttons) const noexcept
{
    zunGestureStep step;
    if (!editing || (buttons & kLButton) == 0) return step;
    const float selected = valueOfPosition(positionAt(dx, dy));
    if (selected != value)
    {
        step.valueChanged = true;
        step.value = selected;
    }
    return step;
}

zunGestureStep zunSelectorGesture::mouseUp() noexcept
{
    zunGestureStep step;
    step.endEdit = editing;
    editing = false;
    return step;
}
