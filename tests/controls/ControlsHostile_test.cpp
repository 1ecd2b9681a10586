// Hostile event sequences against every skinned control in a frame: releases without presses, moves
// after the frame lost the control, a control taken out mid-drag, host values outside 0..1 or not a
// number. Nothing may crash (the sanitizer build checks memory), and edits stay paired.

#include "ControlHarness.h"
#include "controls/CAnimKnob.h"
#include "controls/CKQMovieButton.h"
#include "controls/CKQVKnob.h"
#include "controls/CKQVMeter.h"
#include "controls/CSelectorSwitch.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace
{
constexpr int32_t tag = 7;
const CRect controlRect(100, 100, 151, 133);
constexpr CPoint centre{125, 116};
constexpr CColor red{255, 0, 0, 90};

CBitmap* makeStrip(int32_t width, int32_t frameHeight, int32_t frames)
{
    return makeFrameStrip(width, frameHeight,
                          std::vector<CColor>(static_cast<size_t>(frames), CColor{10, 200, 10, 255}));
}

struct ControlKind
{
    const char* name;
    std::function<CControl*(CControlListener*)> make;
    bool takesPresses;
};

const ControlKind kinds[] = {
    {"CKQVKnob",
     [](CControlListener* listener) { return new CKQVKnob(listener, controlRect, tag, red, red, red, red); },
     true},
    {"CAnimKnob",
     [](CControlListener* listener)
     {
         CBitmap* strip = makeStrip(51, 33, 33);
         auto* knob = new CAnimKnob(controlRect, listener, tag, strip);
         strip->forget();
         return knob;
     },
     true},
    {"CKQMovieButton",
     [](CControlListener* listener)
     {
         CBitmap* strip = makeStrip(51, 33, 2);
         auto* button = new CKQMovieButton(controlRect, listener, tag, strip);
         strip->forget();
         return button;
     },
     true},
    {"CSelectorSwitch",
     [](CControlListener* listener)
     {
         CBitmap* strip = makeStrip(51, 33, 8);
         auto* selector = new CSelectorSwitch(tag, listener, {0, 0}, controlRect, strip);
         strip->forget();
         return selector;
     },
     true},
    {"CKQVMeter", [](CControlListener*) { return new CKQVMeter(controlRect, tag, red, red, red, red); },
     false},
};

class ControlsHostile : public ::testing::TestWithParam<ControlKind>
{
protected:
    void SetUp() override
    {
        control = GetParam().make(&bench.listener);
        bench.frame->addControl(control);
        control->setValue(0.0f);
        bench.take();
    }
    /// A left press at the centre and a move 30 pixels up and right.
    void pressAndDrag()
    {
        bench.frame->onMouseDown(centre, kLButton);
        bench.frame->onMouseMoved({centre.x + 20, centre.y - 30}, kLButton);
    }
    /// begin and end entries of the log in order, with the value entries left out.
    static EditLog editsOf(const EditLog& log)
    {
        EditLog edits;
        for (const std::string& entry : log)
            if (entry.rfind("begin", 0) == 0 || entry.rfind("end", 0) == 0) edits.push_back(entry);
        return edits;
    }
    EditLog pairedEdits() const { return GetParam().takesPresses ? EditLog{"begin 7", "end 7"} : EditLog{}; }

    ControlBench bench;
    CControl* control = nullptr;
};

TEST_P(ControlsHostile, ReleasesAndMovesWithoutAPressDoNothing)
{
    bench.frame->onMouseUp(centre, kLButton);
    bench.frame->onMouseMoved(centre, kLButton);
    control->onMouseUp(centre, 0);
    control->onMouseMoved({centre.x, centre.y - 50}, kLButton);
    control->onMouseUp(centre, 0);
    EXPECT_EQ(control->getValue(), 0.0f);
    EXPECT_TRUE(bench.take().empty());
}

TEST_P(ControlsHostile, ControlTakenOutMidDragEndsItsEditAndHearsNothingMore)
{
    control->remember(); // kept alive after the frame lets it go
    pressAndDrag();
    EXPECT_TRUE(bench.frame->removeView(control));
    EXPECT_EQ(bench.frame->getControl(tag), nullptr);
    bench.frame->onMouseMoved({centre.x, centre.y - 60}, kLButton);
    bench.frame->onMouseUp(centre, 0);
    control->onMouseMoved({centre.x, centre.y - 60}, kLButton); // stray events sent straight to it
    control->onMouseUp(centre, 0);
    EXPECT_EQ(editsOf(bench.take()), pairedEdits());

    bench.frame->addControl(control); // back in the frame, which takes the reference kept above
    pressAndDrag();                   // the next gesture opens an edit of its own
    bench.frame->onMouseUp(centre, 0);
    EXPECT_EQ(editsOf(bench.take()), pairedEdits());
}

TEST_P(ControlsHostile, ControlReleasedMidDragLeavesTheFrameWorking)
{
    pressAndDrag();
    EXPECT_TRUE(bench.frame->removeView(control)); // the frame's reference was the last
    bench.frame->onMouseMoved({centre.x, centre.y - 60}, kLButton);
    bench.frame->onMouseUp(centre, 0);
    bench.frame->onWheel(centre, 1.0f, 0);
    EXPECT_EQ(editsOf(bench.take()), pairedEdits());
    ControlCanvas canvas(610, 335);
    bench.frame->redrawDirty(*canvas.context);
}

TEST_P(ControlsHostile, PressElsewhereDuringADragClosesTheFirstEditBeforeTheNextOpens)
{
    auto* other = new CKQVKnob(&bench.listener, CRect(300, 100, 327, 127), 9, red, red, red, red);
    bench.frame->addControl(other);
    pressAndDrag();
    bench.frame->onMouseDown({310, 110}, kLButton); // the first release never came
    bench.frame->onMouseUp({310, 110}, 0);
    EditLog expected = pairedEdits();
    expected.insert(expected.end(), {"begin 9", "end 9"});
    EXPECT_EQ(editsOf(bench.take()), expected);
}

TEST_P(ControlsHostile, FrameClosedMidDragReleasesEverything)
{
    pressAndDrag();
    bench.frame->forget();
    bench.frame = nullptr;
}

TEST_P(ControlsHostile, HostValuesAreLimitedOnSetAndDrawnWithinRange)
{
    ControlCanvas canvas(610, 335);
    struct HostValue
    {
        float value;
        float stored;
    };
    const HostValue values[] = {{5.0f, 1.0f},
                                {-3.0f, 0.0f},
                                {std::numeric_limits<float>::quiet_NaN(), 0.0f}, // ignored: keeps 0
                                {std::numeric_limits<float>::infinity(), 0.0f},
                                {0.25f, 0.25f},
                                {-std::numeric_limits<float>::infinity(), 0.25f}};
    for (const HostValue& v : values)
    {
        control->setValue(v.value);
        EXPECT_EQ(control->getValue(), v.stored) << v.value;
        bench.frame->redrawDirty(*canvas.context);
        bench.frame->onWheel(centre, 1.0f, 0);
        EXPECT_GE(control->getValue(), 0.0f);
        EXPECT_LE(control->getValue(), 1.0f);
        control->setValue(v.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlsHostile, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
