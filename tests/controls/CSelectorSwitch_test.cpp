/*
 * Checks a switch that offers eight positions in two columns of four and stores position / 7 as
 * its value. Pointer events go through the bench's frame to the selector; the frame logs the start
 * and end of an edit and the listener logs the values, all into one list that take() returns and
 * empties. Drawing goes the other way, from the value to the nearest position and its frame in the
 * strip.
 */
#include "controls/CSelectorSwitch.h"

#include "ControlHarness.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t selectorTag = 12;
const CRect selectorRect(237, 57, 288, 90); // "Hi Type", 51 x 33

CColor frameColour(int32_t k)
{
    // Valid for k up to 7, where red is 230 and blue 45; k = 8 would push red to 260, past a byte.
    return {static_cast<uint8_t>(20 + 30 * k), 100, static_cast<uint8_t>(220 - 25 * k), 255};
}

/// The editor's 51 x 264 selector strip: 8 frames of 33 rows, frame k in its own colour.
CBitmap* makeStrip()
{
    std::vector<CColor> frames;
    for (int32_t k = 0; k < 8; ++k)
        frames.push_back(frameColour(k));
    return makeFrameStrip(51, 33, frames);
}

class CSelectorSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CBitmap* strip = makeStrip();
        selector = new CSelectorSwitch(selectorTag, &bench.listener, {0, 0}, selectorRect, strip);
        strip->forget();
        // The frame owns the selector from here and releases it when bench is destroyed, so no
        // test forgets it.
        bench.frame->addControl(selector);
    }
    CPoint at(int32_t dx, int32_t dy) const { return {selectorRect.left + dx, selectorRect.top + dy}; }

    ControlBench bench;
    CSelectorSwitch* selector = nullptr;
};

TEST_F(CSelectorSwitchTest, GeometryComesFromTheStrip)
{
    EXPECT_EQ(selector->getFrameHeight(), 33);
    // Whole-number division: 51 / 2 = 25 and 33 / 4 = 8, which leaves one pixel column and one
    // pixel row over, so clicks there have to be limited to the last cell.
    EXPECT_EQ(selector->getGrid().cellWidth, 25.0f);
    EXPECT_EQ(selector->getGrid().cellHeight, 8.0f);
    EXPECT_EQ(selector->getGrid().rows, 4);
    EXPECT_EQ(selector->getGrid().columns, 2);
    EXPECT_EQ(selector->getGrid().positions, 8);
    EXPECT_EQ(selector->getDefaultValue(), 0.0f);
    EXPECT_TRUE(selector->isTypeOf("CSelectorSwitch"));
    EXPECT_TRUE(selector->isTypeOf("CControl"));
}

struct ClickCase
{
    int32_t dx, dy;
    int32_t position;
};

class CSelectorSwitchClick : public CSelectorSwitchTest, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(CSelectorSwitchClick, ClickSelectsTheCellsPositionInOneEdit)
{
    const ClickCase c = GetParam();
    // Starts on a position other than the clicked one, since a click on the current position logs
    // no value: position 7 starts from 0, the rest from 1, which is position 7.
    selector->setValue(c.position == 7 ? 0.0f : 1.0f);
    bench.take();
    bench.frame->onMouseDown(at(c.dx, c.dy), kLButton);
    bench.frame->onMouseUp(at(c.dx, c.dy), 0);
    const float expected = static_cast<float>(c.position) / 7.0f;
    EXPECT_EQ(selector->getValue(), expected);
    EXPECT_EQ(selector->getPosition(), c.position);
    EXPECT_EQ(bench.take(), (EditLog{"begin 12", valueEntry(selectorTag, expected), "end 12"}));
}

// The position is column * 4 + row: x 30, y 12 gives column 30 / 25 = 1 and row 12 / 8 = 1, so 5,
// stored as 5 / 7.
INSTANTIATE_TEST_SUITE_P(Cells, CSelectorSwitchClick,
                         ::testing::Values(ClickCase{5, 4, 0}, ClickCase{5, 12, 1}, ClickCase{5, 20, 2},
                                           ClickCase{5, 28, 3}, ClickCase{30, 4, 4}, ClickCase{30, 12, 5},
                                           ClickCase{30, 20, 6}, ClickCase{30, 28, 7},
                                           ClickCase{0, 32, 3},   // bottom row of pixels: row 4 limited to 3
                                           ClickCase{50, 32, 7},  // x 50 of 51 lies in the right column
                                           ClickCase{25, 0, 4})); // first pixel of the right column

TEST_F(CSelectorSwitchTest, DragAcrossCellsFollowsThePointerInOneEdit)
{
    bench.frame->onMouseDown(at(5, 4), kLButton); // position 0: no change
    bench.frame->onMouseMoved(at(5, 12), kLButton);
    bench.frame->onMouseMoved(at(30, 12), kLButton);
    bench.frame->onMouseMoved(at(200, 200), kLButton); // far outside: the nearest edge cell
    bench.frame->onMouseUp(at(200, 200), 0);
    // The press finds position 0 already set and the release repeats position 7, so neither adds a
    // value entry.
    EXPECT_EQ(bench.take(),
              (EditLog{"begin 12", valueEntry(selectorTag, 1.0f / 7.0f), valueEntry(selectorTag, 5.0f / 7.0f),
                       valueEntry(selectorTag, 1.0f), "end 12"}));
}

TEST_F(CSelectorSwitchTest, OtherButtonsAreNotTaken)
{
    EXPECT_EQ(bench.frame->onMouseDown(at(30, 28), kRButton), CMouseResult::notHandled);
    bench.frame->onMouseUp(at(30, 28), 0);
    EXPECT_EQ(selector->getValue(), 0.0f);
    EXPECT_TRUE(bench.take().empty());
}

struct LookCase
{
    float value;
    int32_t frame;
};

class CSelectorSwitchLook : public CSelectorSwitchTest, public ::testing::WithParamInterface<LookCase>
{
};

TEST_P(CSelectorSwitchLook, DrawsTheFrameOfTheNearestPosition)
{
    const LookCase c = GetParam();
    selector->setValue(c.value);
    ControlCanvas canvas(300, 100);
    selector->draw(*canvas.context);
    EXPECT_FALSE(selector->isDirty());
    for (CPoint p : {at(0, 0), at(50, 32), at(25, 16)})
        EXPECT_EQ(canvas.at(p.x, p.y), frameColour(c.frame)) << p.x << "," << p.y;
    // One pixel left of the area, then the row at its bottom edge, 90, which already lies outside.
    EXPECT_EQ(canvas.at(236, 70).alpha, 0);
    EXPECT_EQ(canvas.at(260, 90).alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, CSelectorSwitchLook,
                         ::testing::Values(LookCase{0.0f, 0}, LookCase{1.0f / 7.0f, 1},
                                           LookCase{2.0f / 7.0f, 2}, LookCase{3.0f / 7.0f, 3},
                                           LookCase{4.0f / 7.0f, 4}, LookCase{5.0f / 7.0f, 5},
                                           LookCase{6.0f / 7.0f, 6}, LookCase{1.0f, 7},
                                           LookCase{0.142857f, 1}, // factory programs: a little below 1/7
                                           LookCase{0.428571f, 3}, LookCase{0.07f, 0},
                                           LookCase{9.0f, 7})); // limited on set

TEST(CSelectorSwitch, WithoutABitmapDrawsNothingAndStillSelects)
{
    ControlBench bench;
    auto* selector = new CSelectorSwitch(16, &bench.listener, {0, 0}, CRect(10, 10, 61, 43), nullptr);
    bench.frame->addControl(selector);
    ControlCanvas canvas(80, 60);
    selector->draw(*canvas.context);
    EXPECT_EQ(canvas.at(30, 30).alpha, 0);
    // 30 right and 20 down from the corner, which would be position 6 if there were a strip.
    bench.frame->onMouseDown({40, 30}, kLButton);
    bench.frame->onMouseUp({40, 30}, 0);
    EXPECT_EQ(selector->getValue(), 0.0f); // no cells: always the first position
}

TEST_F(CSelectorSwitchTest, CopyKeepsGeometryAndStartsWithoutAnEdit)
{
    bench.frame->onMouseDown(at(30, 28), kLButton); // an edit is open on the original
    CView* copy = selector->newCopy();
    auto* copied = dynamic_cast<CSelectorSwitch*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getFrameHeight(), 33);
    EXPECT_EQ(copied->getGrid().cellWidth, 25.0f);
    // The copy accepts the release but has no edit of its own, so the log below holds a single end
    // entry, from the original.
    EXPECT_EQ(copied->onMouseUp(at(30, 28), 0), CMouseResult::handled);
    bench.frame->onMouseUp(at(30, 28), 0);
    EXPECT_EQ(bench.take(), (EditLog{"begin 12", valueEntry(selectorTag, 1.0f), "end 12"}));
    copy->forget();
}
} // namespace
