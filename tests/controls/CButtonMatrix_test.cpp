/*
 * Puts a grid of toggle buttons into a frame and checks its geometry, its reaction to presses and
 * its drawing. Presses mostly go through the frame, as in an editor, and the listener's log shows
 * which edits came out. The grid is one unit wider than its buttons, so positions inside the
 * control but on no button are tested too.
 */
#include "controls/CButtonMatrix.h"

#include "ControlHarness.h"

#include <gtest/gtest.h>

namespace
{
constexpr CColor offColour{30, 30, 30, 255};
constexpr CColor onColour{250, 200, 0, 255};

/// A 10 x 10 button strip: off above on.
CBitmap* makeStrip()
{
    // Each colour fills a whole frame, so one pixel tells a button's state.
    return makeFrameStrip(10, 10, {offColour, onColour});
}

/// Two rows of three 10 x 10 buttons at (20, 30), tag 4, with a leftover column at x 50.
class CButtonMatrixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CBitmap* strip = makeStrip();
        // 31 wide and 20 high: three buttons fill x 20 to 49, two rows fill y 30 to 49.
        matrix = new CButtonMatrix(CRect(20, 30, 51, 50), &bench.listener, 4, strip, 2, 3);
        // The matrix holds the strip from here on, so the test's reference can go.
        strip->forget();
        bench.frame->addControl(matrix);
    }

    ControlBench bench;
    CButtonMatrix* matrix = nullptr;
};

TEST_F(CButtonMatrixTest, GeometryAccessorsDescribeTheGrid)
{
    EXPECT_EQ(matrix->getRows(), 2);
    EXPECT_EQ(matrix->getColumns(), 3);
    EXPECT_EQ(matrix->getButtonCount(), 6);
    EXPECT_EQ(matrix->getButtonWidth(), 10);
    EXPECT_EQ(matrix->getButtonHeight(), 10);
    // Buttons count from 0 along the rows: 4 is row 1, column 1, at (20 + 10, 30 + 10).
    EXPECT_EQ(matrix->getButtonRect(4), CRect(30, 40, 40, 50));
    // One past the last button gives the empty rectangle.
    EXPECT_EQ(matrix->getButtonRect(6), CRect());
    EXPECT_EQ(matrix->buttonAt({20, 30}), 0);
    EXPECT_EQ(matrix->buttonAt({49, 49}), 5);
    EXPECT_EQ(matrix->buttonAt({50, 35}), -1); // the leftover column
    EXPECT_EQ(matrix->buttonAt({19, 35}), -1);
}

TEST_F(CButtonMatrixTest, PressTogglesTheButtonUnderThePointerInOneEdit)
{
    bench.frame->onMouseDown({35, 45}, kLButton); // button 4
    bench.frame->onMouseDown({35, 45}, kLButton);
    EXPECT_EQ(matrix->getLastButton(), 4);
    EXPECT_FALSE(matrix->getButtonState(4));
    // Each press is a complete edit, with begin and end around one value, and the second press
    // takes the button back to 0.
    EXPECT_EQ(bench.take(),
              (EditLog{"begin 4", valueEntry(4, 1.0f), "end 4", "begin 4", valueEntry(4, 0.0f), "end 4"}));
    EXPECT_EQ(bench.frame->onMouseDown({50, 45}, kLButton), CMouseResult::notHandled);
    // Given to the matrix itself, to show that it is the one declining the right button.
    EXPECT_EQ(matrix->onMouseDown({35, 45}, kRButton), CMouseResult::notHandled);
}

TEST_F(CButtonMatrixTest, EachButtonDrawsItsOwnStatesFrame)
{
    // One button in each row, so a mix-up of rows and columns would show.
    matrix->setButtonState(1, true);
    matrix->setButtonState(5, true);
    matrix->setButtonState(9, true); // outside the grid: nothing
    ControlCanvas canvas(60, 60);
    matrix->draw(*canvas.context);
    for (int32_t i = 0; i < 6; ++i)
    {
        const CRect r = matrix->getButtonRect(i);
        // The pixel in the middle of the button, compared with the state kept for it.
        EXPECT_EQ(canvas.at(r.left + 5, r.top + 5), matrix->getButtonState(i) ? onColour : offColour) << i;
    }
}
} // namespace
