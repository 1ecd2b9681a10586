/*
 * Checks a frame that finds its controls by tag and draws a one-pixel outline around at most one
 * of them. Adding a control makes it a child view and enters it in the tag index; highlighting
 * looks the tag up, marks the old and new control dirty and leaves the drawing to the next redraw.
 * The tests therefore change the highlight, call redrawDirty or draw, and then compare the canvas.
 * The controls are meters at 0 that paint nothing, so the canvas shows just backdrop and outline.
 */
#include "controls/CHighlightFrame.h"

#include "ControlHarness.h"
#include "controls/CKQVMeter.h"

#include <gtest/gtest.h>

namespace
{
constexpr CColor backdrop{0, 64, 0, 255};
constexpr CColor white{255, 255, 255, 255};

/// An empty meter (it draws nothing at 0) as a plain control of the given tag.
CKQVMeter* makeControl(const CRect& rect, int32_t tag)
{
    constexpr CColor fill{255, 0, 0, 90};
    return new CKQVMeter(rect, tag, fill, fill, fill, fill);
}

/// A 60 x 40 highlight frame on a green backdrop holding controls of tags 3 (10..30 x 10..25) and
/// 4 (35..50 x 5..35).
class CHighlightFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new CHighlightFrame(CRect(0, 0, 60, 40));
        frame->setBackgroundColor(backdrop);
        first = makeControl(CRect(10, 10, 30, 25), 3);
        second = makeControl(CRect(35, 5, 50, 35), 4);
        frame->addControl(first);
        frame->addControl(second);
        // Paints the backdrop and clears the dirty state, so that a later redrawDirty covers only
        // what the test itself changed.
        frame->draw(*canvas.context);
    }
    void TearDown() override { frame->forget(); }

    /// Every pixel of the canvas is white exactly on the outermost pixels of outlined (if any).
    void expectOutlineOnlyOn(const CControl* outlined)
    {
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 60; ++x)
            {
                bool ring = false;
                if (outlined)
                {
                    // Right and bottom are exclusive, so the last column and row are one less: for
                    // the first control the ring runs along columns 10 and 29 and rows 10 and 24.
                    const CRect& r = outlined->getViewSize();
                    const bool withinX = x >= r.left && x < r.right;
                    const bool withinY = y >= r.top && y < r.bottom;
                    ring = (withinX && withinY) &&
                           (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1);
                }
                ASSERT_EQ(canvas.at(x, y), ring ? white : backdrop) << x << "," << y;
            }
    }

    // One canvas serves the whole test, so an old outline stays visible unless a later redraw
    // paints over it.
    ControlCanvas canvas{60, 40};
    CHighlightFrame* frame = nullptr;
    CKQVMeter* first = nullptr;
    CKQVMeter* second = nullptr;
};

TEST_F(CHighlightFrameTest, IndexFindsControlsByTagAndNothingForOtherTags)
{
    EXPECT_EQ(frame->getControl(3), first);
    EXPECT_EQ(frame->getControl(4), second);
    // Tries tags below and above the two in use, and a negative one.
    for (int32_t tag : {0, 2, 5, 26, -1})
        EXPECT_EQ(frame->getControl(tag), nullptr) << tag;
    // A null control is ignored: the count of views stays at 2.
    frame->addControl(nullptr);
    EXPECT_EQ(frame->getNbViews(), 2);
}

TEST_F(CHighlightFrameTest, LaterControlOfTheSameTagReplacesTheEntryAndPlainViewsAreNotIndexed)
{
    CKQVMeter* later = makeControl(CRect(0, 30, 5, 35), 3);
    frame->addControl(later);
    EXPECT_EQ(frame->getControl(3), later);
    // Only the index entry changes hands. The earlier control of tag 3 remains a child, which
    // makes three views.
    EXPECT_EQ(frame->getNbViews(), 3);
    frame->addView(makeControl(CRect(0, 0, 5, 5), 7)); // added as a view, not as a control
    EXPECT_EQ(frame->getControl(7), nullptr);
}

TEST_F(CHighlightFrameTest, HighlightOutlinesTheControlsOutermostPixelsAndRemovesItAgain)
{
    // drawRect strokes the pixels at right and bottom themselves, so the outline's rectangle is
    // one less than the control's 30 and 25. This keeps the outline inside the control.
    EXPECT_EQ(CHighlightFrame::outlineRect(*first), CRect(10, 10, 29, 24));
    frame->highlightControl(3, true);
    EXPECT_EQ(frame->getHighlightedControl(), first);
    EXPECT_TRUE(first->isDirty());
    // Because the outline lies within the control's own area, repainting that area is enough both
    // to show it and to take it away.
    EXPECT_EQ(frame->redrawDirty(*canvas.context), (std::vector<CRect>{first->getViewSize()}));
    expectOutlineOnlyOn(first);

    frame->highlightControl(99, false); // off: the tag plays no part
    EXPECT_EQ(frame->getHighlightedControl(), nullptr);
    EXPECT_EQ(frame->redrawDirty(*canvas.context), (std::vector<CRect>{first->getViewSize()}));
    expectOutlineOnlyOn(nullptr);
}

TEST_F(CHighlightFrameTest, HighlightingAnotherControlMovesTheOutlineRedrawingBothAreas)
{
    frame->highlightControl(3, true);
    frame->redrawDirty(*canvas.context);
    frame->highlightControl(4, true);
    // The old control needs a redraw to lose its outline and the new one to get it; marking just
    // one would leave two outlines or none.
    EXPECT_TRUE(first->isDirty());
    EXPECT_TRUE(second->isDirty());
    frame->redrawDirty(*canvas.context);
    expectOutlineOnlyOn(second);
}

TEST_F(CHighlightFrameTest, HighlightingATagWithoutAControlClearsTheHighlight)
{
    frame->highlightControl(3, true);
    frame->redrawDirty(*canvas.context);
    // No control has tag 12, so this acts like switching off: the outline around tag 3 must go as
    // well.
    frame->highlightControl(12, true);
    EXPECT_EQ(frame->getHighlightedControl(), nullptr);
    frame->redrawDirty(*canvas.context);
    expectOutlineOnlyOn(nullptr);
}

TEST_F(CHighlightFrameTest, OutlineLeavesTheContextsLineWidthAndFrameColour)
{
    const CColor blue{0, 0, 255, 255};
    // Width 3 and blue differ from what the outline needs, so the frame must set its own values
    // for the stroke and put these back afterwards.
    canvas.context->setLineWidth(3);
    canvas.context->setFrameColor(blue);
    frame->highlightControl(3, true);
    frame->draw(*canvas.context);
    EXPECT_EQ(canvas.context->getLineWidth(), 3);
    EXPECT_EQ(canvas.context->getFrameColor(), blue);
    expectOutlineOnlyOn(first); // still one pixel wide, in the highlight colour
}

TEST_F(CHighlightFrameTest, HighlightColourIsWhiteUntilSetAndSettingItMarksTheFrameDirty)
{
    EXPECT_EQ(frame->getHighlightColour(), white);
    // Clears the flag so that only the colour change can set it again.
    frame->setDirty(false);
    frame->setHighlightColour(1, 2, 3, 255);
    EXPECT_TRUE(frame->isDirty());
    frame->highlightControl(4, true);
    frame->draw(*canvas.context);
    // (35, 20) lies on the left edge of the control with tag 4, so it shows the outline's colour.
    EXPECT_EQ(canvas.at(35, 20), (CColor{1, 2, 3, 255}));
}

TEST_F(CHighlightFrameTest, KnobModeStaysLinearAfterTheHostSetsAnother)
{
    for (int32_t mode : {kCircularMode, kRelativeCircularMode, kLinearMode})
    {
        // The call is accepted but has no effect, whichever mode is passed.
        frame->setKnobMode(mode);
        EXPECT_EQ(frame->getKnobMode(), kLinearMode);
    }
}

TEST_F(CHighlightFrameTest, RemovedControlLeavesTheIndexAndTheHighlight)
{
    frame->highlightControl(3, true);
    // The frame held the only reference, so this destroys the control. Both the index and the
    // highlight must let go of it, or they would point to a destroyed object.
    EXPECT_TRUE(frame->removeView(first));
    EXPECT_EQ(frame->getControl(3), nullptr);
    EXPECT_EQ(frame->getHighlightedControl(), nullptr);
    EXPECT_FALSE(frame->removeView(first)); // released: no longer a child (the pointer is not used)
    frame->redrawDirty(*canvas.context);
    expectOutlineOnlyOn(nullptr);
    EXPECT_EQ(frame->getControl(4), second);
}

TEST_F(CHighlightFrameTest, SetHighlightedControlStoresWithoutMarking)
{
    frame->setHighlightedControl(second);
    EXPECT_EQ(frame->getHighlightedControl(), second);
    // The setter just stores the pointer and asks for no redraw, whereas highlightControl marks
    // the controls dirty.
    EXPECT_FALSE(second->isDirty());
    frame->setHighlightedControl(nullptr);
    EXPECT_EQ(frame->getHighlightedControl(), nullptr);
}
} // namespace
