/*
 * Checks the mapping between pointer position, selector position and value, and the edit that a
 * press and drag report. A point picks a column and a row, the position is row + 4 * column, and
 * the value is position / 7. In the mouse tests GestureLog applies the steps and holds the current
 * value.
 */
#include "controls/zunSelectorGesture.h"

#include "GestureLog.h"
#include "controls/CButtonState.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
using Events = std::vector<std::string>;

/// The editor's selector: a 51 x 264 strip of 8 frames, so frames of 33 pixels and cells of 25 x 8.
zunSelectorGesture::Grid editorGrid()
{
    // Four rows, two columns and eight positions, then cell width and height. Integer division
    // drops the remainders: 51 / 2 = 25 and 33 / 4 = 8. The cells thus cover 50 x 32, the last
    // pixel column and row lie outside them, and positionAt has to limit its indices.
    return {4, 2, 8, 51 / 2, (264 / 8) / 4};
}

struct CellCase
{
    double dx, dy; ///< offset from the selector's top-left corner
    std::int32_t position;
};

class ZunSelectorGestureCells : public ::testing::TestWithParam<CellCase>
{
};

TEST_P(ZunSelectorGestureCells, ClickSelectsRowPlusFourTimesColumnAsKOverSeven)
{
    const CellCase c = GetParam();
    zunSelectorGesture gesture(editorGrid());
    EXPECT_EQ(gesture.positionAt(c.dx, c.dy), c.position);

    GestureLog log;
    // Starts at a value other than the target, so the click has a change to report; position 0
    // would otherwise send no value.
    log.value = c.position == 0 ? 1.0f : 0.0f;
    zunGestureStep step;
    ASSERT_TRUE(gesture.mouseDown(log.value, c.dx, c.dy, kLButton, step));
    log.apply(step);
    log.apply(gesture.mouseUp());
    EXPECT_EQ(log.value, static_cast<float>(c.position) / 7.0f);
    EXPECT_EQ(log.events, (Events{"begin", GestureLog::valueText(log.value), "end"}));
}

INSTANTIATE_TEST_SUITE_P(Cells, ZunSelectorGestureCells,
                         ::testing::Values(CellCase{3, 3, 0}, CellCase{3, 11, 1}, CellCase{3, 19, 2},
                                           CellCase{3, 27, 3}, CellCase{30, 3, 4}, CellCase{30, 11, 5},
                                           CellCase{30, 19, 6}, CellCase{30, 27, 7}));
// (24.9, 7.9) is still in the first cell, while (25, 8) begins both the next column and the next
// row: 1 + 4 * 1 = 5. x 50 works out as column 2 and is limited to 1.
INSTANTIATE_TEST_SUITE_P(Edges, ZunSelectorGestureCells,
                         ::testing::Values(CellCase{0, 0, 0}, // top-left pixel
                                           CellCase{24.9, 7.9, 0}, CellCase{25, 8, 5},
                                           CellCase{0, 32, 3},     // bottom pixel row: row 4, limited to 3
                                           CellCase{50, 32, 7},    // last pixel of the right column
                                           CellCase{50, 0, 4},     // x 50 lies in the right column
                                           CellCase{80, 100, 7},   // dragged beyond the bottom right
                                           CellCase{30, -40, 4},   // above the right column: its top cell
                                           CellCase{-40, 11, 1})); // left of the grid: the left column

struct ValueCase
{
    float value;
    std::int32_t position;
};

class ZunSelectorGestureValues : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(ZunSelectorGestureValues, ShowsTheNearestPosition)
{
    const ValueCase c = GetParam();
    EXPECT_EQ(zunSelectorGesture(editorGrid()).positionOfValue(c.value), c.position);
}

// The nearest position wins: 0.142857 * 7 = 0.999999 must give 1, where truncation would give 0,
// and 0.07 * 7 = 0.49 gives 0. NaN and infinity need handling before any conversion, as casting
// them to an integer is undefined.
INSTANTIATE_TEST_SUITE_P(Cases, ZunSelectorGestureValues,
                         ::testing::Values(ValueCase{0.0f, 0}, ValueCase{0.07f, 0}, ValueCase{0.142857f, 1},
                                           ValueCase{0.428571f, 3}, ValueCase{4.0f / 7.0f, 4},
                                           ValueCase{1.0f, 7}, ValueCase{1.5f, 7}, ValueCase{-0.5f, 0},
                                           ValueCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           ValueCase{std::numeric_limits<float>::infinity(), 7}));

TEST(ZunSelectorGesture, EveryPositionsValueMapsBackToIt)
{
    zunSelectorGesture gesture(editorGrid());
    for (std::int32_t k = 0; k < 8; ++k)
    {
        EXPECT_EQ(gesture.valueOfPosition(k), static_cast<float>(k) / 7.0f);
        EXPECT_EQ(gesture.positionOfValue(gesture.valueOfPosition(k)), k);
    }
}

TEST(ZunSelectorGesture, DragAcrossCellsNotifiesEachNewCellOnceInOneEdit)
{
    zunSelectorGesture gesture(editorGrid());
    GestureLog log;
    zunGestureStep step;
    ASSERT_TRUE(gesture.mouseDown(log.value, 3, 3, kLButton, step)); // position 0, already selected
    log.apply(step);
    // 5 stays in row 0, 11 and 12 both lie in row 1, and 27 is in row 3, so these four moves send
    // only positions 1 and 3. The move to the right column then gives 3 + 4 = 7.
    for (double dy : {5.0, 11.0, 12.0, 27.0})
        log.apply(gesture.mouseMoved(log.value, 3, dy, kLButton));
    log.apply(gesture.mouseMoved(log.value, 30, 27, kLButton));
    log.apply(gesture.mouseMoved(log.value, 30, 3, 0)); // button no longer held: no selection
    log.apply(gesture.mouseUp());
    EXPECT_EQ(log.events, (Events{"begin", GestureLog::valueText(1.0f / 7.0f),
                                  GestureLog::valueText(3.0f / 7.0f), GestureLog::valueText(1.0f), "end"}));
}

TEST(ZunSelectorGesture, OtherButtonsAndStrayEventsChangeNothing)
{
    zunSelectorGesture gesture(editorGrid());
    GestureLog log;
    zunGestureStep step;
    EXPECT_FALSE(gesture.mouseDown(0.0f, 30, 27, kRButton, step));
    log.apply(step);
    // The left button is held, but no press was accepted, so the move must not select.
    log.apply(gesture.mouseMoved(0.0f, 30, 27, kLButton));
    log.apply(gesture.mouseUp());
    EXPECT_TRUE(log.events.empty());
}

TEST(ZunSelectorGesture, GridWithoutCellsSelectsTheFirstPosition)
{
    // A cell size of zero can't be used as a divisor, and with a single position the highest index
    // is 0, so position / highest would be 0 / 0. Both cases have to settle on 0.
    zunSelectorGesture gesture({4, 2, 8, 0.0f, 0.0f});
    EXPECT_EQ(gesture.positionAt(30, 30), 0);
    EXPECT_EQ(zunSelectorGesture({1, 1, 1, 8.0f, 8.0f}).valueOfPosition(0), 0.0f);
}
} // namespace
