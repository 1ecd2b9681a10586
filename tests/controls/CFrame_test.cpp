/*
 * Checks how a frame draws its child views, hands them mouse events, tracks the areas to repaint
 * and owns them. Most tests send events or changes to the frame and compare the text log the views
 * write, the pixels, or the rectangles that redrawDirty returns. A handled press makes the view
 * the capture view, which then gets moves and the release until the button is up. Tests of partial
 * redraws first call draw, which clears the dirty state. The last tests cover edits and modifier
 * clicks passed between controls, frame and listener.
 */
#include "OffscreenCanvas.h"
#include "RecordingView.h"

#include "controls/CFrame.h"

#include <gtest/gtest.h>

namespace
{

using Events = std::vector<std::string>;

// A 40 x 30 frame holding A (0..20 x 0..20, red) and B above it (10..30 x 10..30, blue).
class CFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new CFrame(CRect(0, 0, 40, 30));
        a = new RecordingView(CRect(0, 0, 20, 20), kRed, log, "A");
        b = new RecordingView(CRect(10, 10, 30, 30), kBlue, log, "B");
        // addView takes over the reference from new, so the views are not forgotten here;
        // destroying the frame destroys them.
        frame->addView(a);
        frame->addView(b);
    }
    void TearDown() override
    {
        // Tests that release the frame themselves set it to null so that it is not released again
        // here.
        if (frame) frame->forget();
    }

    // The views count their destruction here. TearDown releases the frame while this member still
    // exists.
    ViewLog log;
    CFrame* frame = nullptr;
    // Plain pointers without a reference of their own: they stay valid only while the frame or
    // another owner keeps the views.
    RecordingView* a = nullptr;
    RecordingView* b = nullptr;
};

TEST_F(CFrameTest, LaterViewsLieOnTopWhenDrawn)
{
    OffscreenCanvas canvas(40, 30);
    frame->draw(*canvas.context);
    EXPECT_EQ(canvas.at(5, 5), kRed);
    EXPECT_EQ(canvas.at(15, 15), kBlue); // the overlap
    EXPECT_EQ(canvas.at(25, 25), kBlue);
    EXPECT_EQ(canvas.at(35, 5), kWhite);
    EXPECT_FALSE(frame->isDirty());
}

TEST_F(CFrameTest, PressGoesToTheTopmostViewUnderThePointer)
{
    // (15, 15) lies in both views, and B, added later, is the only one to hear of it.
    frame->onMouseDown({15, 15}, kLButton);
    frame->onMouseUp({15, 15}, kLButton);
    frame->onMouseDown({5, 5}, kLButton);
    EXPECT_EQ(log.events, (Events{"B down 15,15", "B up 15,15", "A down 5,5"}));
}

TEST_F(CFrameTest, NotHandledPressFallsThroughToTheViewBeneath)
{
    // The glass covers the whole frame and is added last, so it is asked first. It records the
    // press but answers notHandled, which sends the frame on to A.
    auto* glass = new RecordingView(CRect(0, 0, 40, 30), kBlack, log, "glass", CMouseResult::notHandled);
    frame->addView(glass);
    frame->onMouseDown({5, 5}, kLButton);
    EXPECT_EQ(log.events, (Events{"glass down 5,5", "A down 5,5"}));
}

TEST_F(CFrameTest, CapturedViewGetsMovesAndTheReleaseEvenOutsideItself)
{
    frame->onMouseDown({5, 5}, kLButton);
    EXPECT_EQ(frame->getMouseCaptureView(), a);
    // (35, 25) lies over neither view; A gets the move only because it holds the capture.
    frame->onMouseMoved({35, 25}, kLButton);
    frame->onMouseUp({36, 26}, 0);
    frame->onMouseMoved({5, 5}, 0); // after the release nobody has the mouse
    EXPECT_EQ(log.events, (Events{"A down 5,5", "A moved 35,25", "A up 36,26"}));
    EXPECT_EQ(frame->getMouseCaptureView(), nullptr);
}

TEST_F(CFrameTest, PressHandledWithoutCaptureGetsNoMovesOrRelease)
{
    auto* tap =
        new RecordingView(CRect(30, 0, 40, 10), kBlack, log, "tap", CMouseResult::handledWithoutCapture);
    frame->addView(tap);
    frame->onMouseDown({35, 5}, kLButton);
    // The pointer is still over the view, but without a capture the move is not passed on.
    frame->onMouseMoved({36, 5}, kLButton);
    frame->onMouseUp({36, 5}, 0);
    EXPECT_EQ(log.events, (Events{"tap down 35,5"}));
}

TEST_F(CFrameTest, ViewRemovedWhileBeingDraggedIsReleasedOnceAndGetsNoMore)
{
    // The view is removed from inside its own move handler, so the frame must end the capture as
    // well as drop the child, and must not call the view again once the handler returns.
    a->onMoved = [this](RecordingView* self) { frame->removeView(self); };
    frame->onMouseDown({5, 5}, kLButton);
    frame->onMouseMoved({6, 6}, kLButton);
    EXPECT_EQ(log.destroyed, 1);
    frame->onMouseMoved({7, 7}, kLButton);
    frame->onMouseUp({7, 7}, 0);
    EXPECT_EQ(log.events, (Events{"A down 5,5", "A moved 6,6"}));
    EXPECT_EQ(frame->getNbViews(), 1);
}

TEST_F(CFrameTest, DestroyingTheFrameReleasesEveryViewOnce)
{
    frame->onMouseDown({5, 5}, kLButton); // a capture in progress holds a reference too
    frame->forget();
    frame = nullptr;
    // A and B count once each: the capture's extra reference on A must neither keep it alive nor
    // release it twice.
    EXPECT_EQ(log.destroyed, 2);
}

TEST_F(CFrameTest, ViewKeptByAnotherOwnerOutlivesTheFrame)
{
    // With this extra reference, destroying the frame destroys only B. A's parent pointer must be
    // cleared then, or it would point to a frame that no longer exists.
    a->remember();
    frame->forget();
    frame = nullptr;
    EXPECT_EQ(log.destroyed, 1);
    EXPECT_EQ(a->getParentView(), nullptr);
    a->forget();
    EXPECT_EQ(log.destroyed, 2);
}

TEST_F(CFrameTest, RedrawDirtyDrawsAndReportsOnlyDirtyAreas)
{
    OffscreenCanvas canvas(40, 30);
    // The full draw clears the dirty state, so the redraw below has nothing to do until something
    // changes.
    frame->draw(*canvas.context);
    const int32_t aDraws = a->drawCount;
    EXPECT_TRUE(frame->redrawDirty(*canvas.context).empty());

    auto* c = new RecordingView(CRect(32, 0, 40, 8), kBlack, log, "C");
    frame->addView(c); // a new view is dirty
    const std::vector<CRect> drawn = frame->redrawDirty(*canvas.context);
    EXPECT_EQ(drawn, (std::vector<CRect>{CRect(32, 0, 40, 8)}));
    EXPECT_EQ(canvas.at(35, 5), kBlack);
    // C at 32..40 x 0..8 touches neither A nor B, so A's draw count must not move.
    EXPECT_EQ(a->drawCount, aDraws);
    EXPECT_FALSE(frame->isDirty());
    EXPECT_TRUE(frame->redrawDirty(*canvas.context).empty());
}

TEST_F(CFrameTest, RedrawOfAViewRepaintsWhatLiesAboveItAndMergesOverlaps)
{
    OffscreenCanvas canvas(40, 30);
    frame->draw(*canvas.context);
    a->setDirty();
    b->setDirty();
    const std::vector<CRect> drawn = frame->redrawDirty(*canvas.context);
    // A at 0..20 and B at 10..30 overlap, so their areas become one bounding rectangle. It also
    // takes in corners that belong to neither view, such as (25, 5).
    EXPECT_EQ(drawn, (std::vector<CRect>{CRect(0, 0, 30, 30)}));
    EXPECT_EQ(canvas.at(15, 15), kBlue); // B still on top of A
}

TEST_F(CFrameTest, RemovedViewsAreaIsRedrawnWithWhatWasBeneath)
{
    OffscreenCanvas canvas(40, 30);
    frame->draw(*canvas.context);
    // This destroys B, so the frame has to note the area itself; b must not be used afterwards.
    frame->removeView(b);
    const std::vector<CRect> drawn = frame->redrawDirty(*canvas.context);
    EXPECT_EQ(drawn, (std::vector<CRect>{CRect(10, 10, 30, 30)}));
    EXPECT_EQ(canvas.at(15, 15), kRed);
    EXPECT_EQ(log.destroyed, 1);
}

TEST_F(CFrameTest, MovedViewsOldAndNewAreasAreRedrawn)
{
    // The canvas starts black, so white at (25, 25), which the move leaves bare, can only come
    // from the frame repainting its background.
    frame->setBackgroundColor(kWhite);
    OffscreenCanvas canvas(40, 30, kBlack);
    frame->draw(*canvas.context);
    // The new area starts at column 30, where the old one ends. They touch without overlapping, so
    // they are reported as two rectangles.
    b->setViewSize(CRect(30, 20, 40, 30));
    EXPECT_EQ(frame->redrawDirty(*canvas.context),
              (std::vector<CRect>{CRect(10, 10, 30, 30), CRect(30, 20, 40, 30)}));
    EXPECT_EQ(canvas.at(15, 15), kRed);
    EXPECT_EQ(canvas.at(25, 25), kWhite);
    EXPECT_EQ(canvas.at(35, 25), kBlue);
}

TEST_F(CFrameTest, ModalViewTakesEveryPressAndDrawsOnTop)
{
    auto* modal = new RecordingView(CRect(5, 5, 25, 25), kBlack, log, "modal", CMouseResult::notHandled);
    // The modal view answers notHandled and these points lie outside it, yet the presses must not
    // fall through to A or B.
    frame->setModalView(modal);
    frame->onMouseDown({2, 2}, kLButton); // over A, outside the modal view
    frame->onMouseDown({28, 28}, kLButton);
    EXPECT_EQ(log.events, (Events{"modal down 2,2", "modal down 28,28"}));

    OffscreenCanvas canvas(40, 30);
    frame->draw(*canvas.context);
    EXPECT_EQ(canvas.at(15, 15), kBlack);
    EXPECT_EQ(canvas.at(2, 2), kRed);

    frame->setModalView(nullptr);
    // Ending the modal state marks the area it covered, so one redraw brings back what lies
    // beneath.
    EXPECT_EQ(frame->redrawDirty(*canvas.context), (std::vector<CRect>{CRect(5, 5, 25, 25)}));
    EXPECT_EQ(canvas.at(15, 15), kBlue);
    frame->onMouseDown({2, 2}, kLButton);
    EXPECT_EQ(log.events.back(), "A down 2,2");
    // Unlike addView, setModalView leaves the caller its reference, so the test releases the view
    // itself.
    modal->forget();
    EXPECT_EQ(log.destroyed, 1);
}

TEST_F(CFrameTest, WheelGoesToTheTopmostViewUnderThePointer)
{
    EXPECT_TRUE(frame->onWheel({15, 15}, 1.0f, 0));
    // Neither view lies under (35, 5), so the wheel is reported as not handled.
    EXPECT_FALSE(frame->onWheel({35, 5}, 1.0f, 0));
    EXPECT_EQ(log.events, (Events{"B wheel 15,15"}));
}

TEST_F(CFrameTest, BackgroundBitmapIsDrawnBehindTheViews)
{
    auto image = std::make_shared<CPixelImage>(40, 30);
    image->fill({0, 255, 0, 255});
    auto* background = new CBitmap(image);
    frame->setBackground(background);
    background->forget(); // the frame holds its own reference
    OffscreenCanvas canvas(40, 30);
    frame->draw(*canvas.context);
    EXPECT_EQ(canvas.at(35, 5), (CColor{0, 255, 0, 255}));
    EXPECT_EQ(canvas.at(5, 5), kRed);
}

TEST(CFrame, KnobModeIsCircularUntilSet)
{
    CFrame* frame = new CFrame(CRect(0, 0, 10, 10));
    EXPECT_EQ(frame->getKnobMode(), kCircularMode);
    frame->setKnobMode(kLinearMode);
    EXPECT_EQ(frame->getKnobMode(), kLinearMode);
    frame->forget();
}

// A frame that records the edits its controls report.
class EditRecordingFrame : public CFrame
{
public:
    using CFrame::CFrame;
    // The two overrides write to one list, so the order of begin and end can be compared as well
    // as the tags.
    void beginEdit(int32_t tag) override { edits.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { edits.push_back("end " + std::to_string(tag)); }
    std::vector<std::string> edits;
};

TEST(CFrame, ControlsReportEditsByTagToTheirFrame)
{
    auto* frame = new EditRecordingFrame(CRect(0, 0, 10, 10));
    auto* control = new CControl(CRect(0, 0, 5, 5), nullptr, 21);
    control->beginEdit(); // not yet in a frame: nobody hears it
    frame->addView(control);
    control->beginEdit();
    control->endEdit();
    EXPECT_EQ(frame->edits, (Events{"begin 21", "end 21"}));
    frame->forget();
}

struct ModifierCase
{
    const char* name;
    CButtonState buttons;
    // The listener's reply: 1 swallows the press, 0 lets it go on to the control. The cases that
    // are not asked keep 1 here, so a needless question would stop the press and be noticed.
    int32_t answer;
    bool asked;
    bool pressReachesControl;
};

class CFrameModifierClick : public ::testing::TestWithParam<ModifierCase>
{
};

// A control that records the presses it gets.
class PressedControl : public CControl
{
public:
    using CControl::CControl;
    CMouseResult onMouseDown(CPoint, CButtonState) override
    {
        ++presses;
        return CMouseResult::handled;
    }
    int32_t presses = 0;
};

TEST_P(CFrameModifierClick, ListenerIsAskedBeforeAModifierPressAndMaySwallowIt)
{
    const ModifierCase c = GetParam();
    RecordingListener listener;
    listener.modifierAnswer = c.answer;
    auto* frame = new CFrame(CRect(0, 0, 20, 20));
    auto* control = new PressedControl(CRect(0, 0, 20, 20), &listener, 3);
    frame->addView(control);
    frame->onMouseDown({5, 5}, c.buttons);
    EXPECT_EQ(listener.modifierClicks.size(), c.asked ? 1u : 0u);
    if (c.asked)
    {
        EXPECT_EQ(listener.modifierClicks[0].first, control);
        // The listener gets the whole button state, mouse button included, not just the modifier.
        EXPECT_EQ(listener.modifierClicks[0].second, c.buttons);
    }
    EXPECT_EQ(control->presses, c.pressReachesControl ? 1 : 0);
    frame->forget();
}

INSTANTIATE_TEST_SUITE_P(Buttons, CFrameModifierClick,
                         ::testing::Values(ModifierCase{"plainLeft", kLButton, 1, false, true},
                                           ModifierCase{"rightOnly", kRButton, 1, false, true},
                                           ModifierCase{"shiftSwallowed", kLButton | kShift, 1, true, false},
                                           ModifierCase{"controlPassed", kLButton | kControl, 0, true, true},
                                           ModifierCase{"shiftControl", kLButton | kShift | kControl, 1, true,
                                                        false},
                                           ModifierCase{"altPassed", kLButton | kAlt, 0, true, true}),
                         [](const auto& info) { return info.param.name; });

TEST(CFrame, ModifierPressOnAControlWithoutListenerGoesStraightToIt)
{
    auto* frame = new CFrame(CRect(0, 0, 20, 20));
    // With no listener there is nobody to ask, so the shift press must not be lost.
    auto* control = new PressedControl(CRect(0, 0, 20, 20), nullptr, 3);
    frame->addView(control);
    frame->onMouseDown({5, 5}, kLButton | kShift);
    EXPECT_EQ(control->presses, 1);
    frame->forget();
}

} // namespace
