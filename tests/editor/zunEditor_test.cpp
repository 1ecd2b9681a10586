// The editor drawn off-screen, driven as the window drives it (mouse events into its frame) and as the
// host drives it (setParameter, idle): the layout, the engine displays, host edits, meters, MIDI learn,
// the splash view and reopening.

#include "controls/CHighlightFrame.h"
#include "controls/CKQMovieButton.h"
#include "controls/CKQTextDisplay.h"
#include "controls/CKQVKnob.h"
#include "controls/CKQVMeter.h"
#include "controls/CSplashScreen.h"
#include "editor/zunEditor.h"
#include "shell/Ferrovox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Builds a real plug-in on a recording host callback, opens its editor off-screen and compares
// control values, plug-in parameters and the host requests logged in hostRequests. That log is a
// global because the callback is a plain function, so a test that counts requests clears it after
// its own preparation. A change made through setParameter is followed by renderOffscreen before
// the controls are looked at, while clicks and drags act through the frame at once. The meter
// tests build their own editor on a stub that supplies band levels, so they can choose levels
// without processing audio.
struct Request
{
    int32_t opcode;
    int32_t index;
    float opt;
};
std::vector<Request> hostRequests;

// Answers the version query before logging, with 2400 for VST 2.4, so such queries never appear in
// hostRequests. Every other opcode is logged and answered with 0; the value and pointer arguments
// are dropped.
intptr_t recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float opt)
{
    if (opcode == audioMasterVersion) return 2400;
    hostRequests.push_back({opcode, index, opt});
    return 0;
}

// Adds each comparison as 0 or 1, so only requests matching both opcode and index count. The order
// of requests is not looked at; tests that need it read hostRequests directly.
int countRequests(int32_t opcode, int32_t index)
{
    int count = 0;
    for (const Request& r : hostRequests)
        count += r.opcode == opcode && r.index == index;
    return count;
}

CPoint centreOf(const CRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class ZunEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hostRequests.clear();
        plugin = std::make_unique<Ferrovox>(recordingHost);
        editor = static_cast<zunEditor*>(plugin->getEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->openOffscreen());
        editor->renderOffscreen();
        // Construction, opening and the first render may talk to the host too. Clearing again here
        // lets a test expect an empty log until it causes a request itself.
        hostRequests.clear();
    }

    // The cast is unchecked and the frame is null once the editor is closed, so this and the
    // helpers built on it are valid only while the editor is open.
    CHighlightFrame& frame() const { return *static_cast<CHighlightFrame*>(editor->getFrame()); }
    CControl* control(int32_t tag) const { return frame().getControl(tag); }
    // Finds a label by its position, since getControl returns null for label tags. View i of the
    // frame is taken to be entry i of kViews, which holds only while views are created in table
    // order; the rectangle comparison keeps a shifted view from being returned under the wrong
    // tag.
    CKQTextDisplay* label(int32_t tag) const
    {
        for (int32_t i = 0; i < frame().getNbViews(); ++i)
            if (auto* view = dynamic_cast<CKQTextDisplay*>(frame().getView(i)))
                if (view->getViewSize() == zunEditorLayout::kViews[i].rect &&
                    zunEditorLayout::kViews[i].tag == tag)
                    return view;
        return nullptr;
    }
    void click(CPoint where, CButtonState buttons = kLButton)
    {
        frame().onMouseDown(where, buttons);
        frame().onMouseUp(where, buttons);
    }
    // Moves in four steps and releases where the last one ended: dy = -20 visits offsets -5, -10,
    // -15 and -20. Multiplying before dividing makes the last step exactly dy even when dy is not
    // a multiple of 4. A negative dy moves up, which raises a knob.
    void drag(CPoint from, int dy, CButtonState buttons = kLButton)
    {
        frame().onMouseDown(from, buttons);
        for (int step = 1; step <= 4; ++step)
            frame().onMouseMoved({from.x, from.y + dy * step / 4}, buttons);
        frame().onMouseUp({from.x, from.y + dy}, buttons);
    }

    std::unique_ptr<Ferrovox> plugin;
    // Borrowed from plugin through getEditor; the fixture does not delete it.
    zunEditor* editor = nullptr;
};

/// The layout as the window shows it: kind, rectangle and tag of every view in creation order.
struct LayoutCase
{
    const char* type;
    CRect rect;
    int32_t tag;
};
// Row order matters, because row i is compared with view i of the frame. The three bands repeat
// one pattern: knobs start at tags 9, 13 and 17, their labels at 27, 30 and 33, and their
// selectors are 12, 16 and 20. Tests use these offsets, as in 30 + k for the label of knob 13 + k.
constexpr LayoutCase kLayout[] = {
    {"CAnimKnob", {25, 106, 80, 161}, 0},          {"CAnimKnob", {25, 189, 80, 244}, 1},
    {"CAnimKnob", {97, 57, 152, 112}, 2},          {"CAnimKnob", {97, 144, 152, 199}, 3},
    {"CAnimKnob", {97, 235, 152, 290}, 4},         {"CAnimKnob", {451, 57, 506, 112}, 21},
    {"CAnimKnob", {451, 144, 506, 199}, 22},       {"CAnimKnob", {451, 235, 506, 290}, 25},
    {"CAnimKnob", {523, 106, 578, 161}, 23},       {"CAnimKnob", {523, 189, 578, 244}, 24},
    {"CKQMovieButton", {34, 273, 74, 324}, 8},     {"CKQMovieButton", {161, 65, 191, 95}, 5},
    {"CKQMovieButton", {161, 152, 191, 182}, 6},   {"CKQMovieButton", {161, 243, 191, 273}, 7},
    {"CKQVKnob", {299, 60, 326, 87}, 9},           {"CKQVKnob", {334, 60, 361, 87}, 10},
    {"CKQVKnob", {369, 60, 396, 87}, 11},          {"CKQVKnob", {299, 154, 326, 181}, 13},
    {"CKQVKnob", {334, 154, 361, 181}, 14},        {"CKQVKnob", {369, 154, 396, 181}, 15},
    {"CKQVKnob", {299, 247, 326, 274}, 17},        {"CKQVKnob", {334, 247, 361, 274}, 18},
    {"CKQVKnob", {369, 247, 396, 274}, 19},        {"CSelectorSwitch", {237, 57, 288, 90}, 12},
    {"CSelectorSwitch", {237, 151, 288, 184}, 16}, {"CSelectorSwitch", {237, 244, 288, 277}, 20},
    {"CKQTextDisplay", {296, 91, 329, 98}, 27},    {"CKQTextDisplay", {331, 91, 364, 98}, 28},
    {"CKQTextDisplay", {366, 91, 399, 98}, 29},    {"CKQTextDisplay", {296, 185, 329, 192}, 30},
    {"CKQTextDisplay", {331, 185, 364, 192}, 31},  {"CKQTextDisplay", {366, 185, 399, 192}, 32},
    {"CKQTextDisplay", {296, 278, 329, 285}, 33},  {"CKQTextDisplay", {331, 278, 364, 285}, 34},
    {"CKQTextDisplay", {366, 278, 399, 285}, 35},  {"CKQVMeter", {218, 58, 225, 89}, 36},
    {"CKQVMeter", {218, 152, 225, 183}, 37},       {"CKQVMeter", {218, 245, 225, 276}, 38},
    {"CSplashScreen", {419, 299, 609, 334}, 39},
};
// Taken from the table, so it follows when a row is added; the rows above come to 39.
constexpr int kNumLayoutViews = sizeof(kLayout) / sizeof(kLayout[0]);
// These tags double as parameter indices: the same number goes to control() and to setParameter.
constexpr int32_t kInput = 23;
constexpr int32_t kMidType = 16;
constexpr int32_t kLoType = 20;
constexpr int32_t kMode = 8;
} // namespace

TEST_F(ZunEditor, CreatesEveryViewOfTheLayoutInOrderAtItsRectangleWithItsTag)
{
    // A fatal check, because the loop below would ask the frame for views it does not have if the
    // counts differed.
    ASSERT_EQ(frame().getNbViews(), kNumLayoutViews);
    for (int i = 0; i < kNumLayoutViews; ++i)
    {
        const LayoutCase& expected = kLayout[i];
        SCOPED_TRACE(std::string(expected.type) + " tag " + std::to_string(expected.tag));
        CView* view = frame().getView(i);
        EXPECT_TRUE(view->isTypeOf(expected.type));
        EXPECT_EQ(view->getViewSize(), expected.rect);
        const bool isLabel = std::string(expected.type) == "CKQTextDisplay";
        // Label views are plain views: the frame's tag index does not hold them.
        EXPECT_EQ(frame().getControl(expected.tag), isLabel ? nullptr : view);
        // Only tags below kNumParameters have a parameter to compare with. Labels are left out
        // first, as the cast to CControl would be wrong for a plain view.
        if (!isLabel && expected.tag < kNumParameters)
        {
            EXPECT_EQ(static_cast<CControl*>(view)->getValue(), plugin->getParameter(expected.tag));
        }
    }
    // The splash control has two rectangles: the logo area in the table, which takes the click,
    // and this one, where the image opens.
    EXPECT_EQ(static_cast<CSplashScreen*>(control(39))->getDisplayRect(), CRect(206, 40, 410, 296));
}

TEST_F(ZunEditor, ReportsItsSizeBeforeTheFirstOpen)
{
    // The fixture's editor is already open, so a second instance is needed to ask for the size
    // before any frame exists.
    Ferrovox fresh(recordingHost);
    ERect* rect = nullptr;
    ASSERT_TRUE(fresh.getEditor()->getRect(&rect));
    EXPECT_EQ(rect->right - rect->left, 610);
    EXPECT_EQ(rect->bottom - rect->top, 335);
    EXPECT_TRUE(fresh.getAeffect()->flags & effFlagsHasEditor);
}

TEST_F(ZunEditor, ModeButtonShowsSeriesOnlyAboveOneHalf)
{
    auto* mode = static_cast<CKQMovieButton*>(control(kMode));
    // The pairs sit on both sides of the threshold: exactly 0.5 still shows frame 0 and 0.51 shows
    // frame 1. The control keeps the value as set, 0.51 and not 1, and only the picture is chosen
    // in two steps.
    for (const auto& [value, shownFrame] : {std::pair{0.5f, 0}, {0.51f, 1}, {0.0f, 0}, {1.0f, 1}})
    {
        plugin->setParameter(kMode, value);
        editor->renderOffscreen();
        EXPECT_EQ(mode->getValue(), value);
        EXPECT_EQ(CKQMovieButton::frameForValue(mode->getButtonState(), 0.0f, 1.0f), shownFrame) << value;
    }
}

TEST_F(ZunEditor, SelectingClipRelabelsTheMiddleBandThroughTheHost)
{
    // Starts from position 0 so that the click is a real change, and clears the log so that only
    // the click is counted.
    plugin->setParameter(kMidType, 0.0f);
    editor->renderOffscreen();
    hostRequests.clear();
    // Position 4 ("Clip") is the right column's top cell.
    const CRect selector = control(kMidType)->getViewSize();
    // With the selector at {237, 151, 288, 184} this is the point (283, 153).
    click({selector.right - 5, selector.top + 2});

    // Position p is stored as p / 7, so position 4 becomes about 0.571.
    EXPECT_NEAR(plugin->getParameter(kMidType), 4.0f / 7.0f, 1e-6f);
    ASSERT_EQ(countRequests(audioMasterAutomate, kMidType), 1);
    EXPECT_EQ(countRequests(audioMasterBeginEdit, kMidType), 1);
    EXPECT_EQ(countRequests(audioMasterEndEdit, kMidType), 1);
    const char* expectedLabels[] = {"GAIN", "LO", "HI"};
    // No render comes between the click and these checks, so labels and knobs must already be up
    // to date when the click returns. Alpha 175 marks a label in use; an unused one has 80.
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(label(30 + k)->getText(), expectedLabels[k]);
        EXPECT_EQ(label(30 + k)->getAlpha(), 175);
        EXPECT_TRUE(static_cast<CKQVKnob*>(control(13 + k))->isActive());
    }
}

TEST_F(ZunEditor, ThruMakesTheBandsKnobsInactiveAndDeafToClicks)
{
    plugin->setParameter(kLoType, 0.0f);
    editor->renderOffscreen();
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(label(33 + k)->getText(), "-");
        EXPECT_EQ(label(33 + k)->getAlpha(), 80);
        EXPECT_FALSE(static_cast<CKQVKnob*>(control(17 + k))->isActive());
    }
    const float before = plugin->getParameter(17);
    hostRequests.clear();
    // The same drag raises an active knob. Here not even a begin or end of an edit may reach the
    // host, so the log has to stay empty.
    drag(centreOf(control(17)->getViewSize()), -20);
    EXPECT_EQ(plugin->getParameter(17), before);
    EXPECT_TRUE(hostRequests.empty());
}

TEST_F(ZunEditor, HostChangeMovesTheKnobWithoutEcho)
{
    plugin->setParameter(10, 0.8f);
    editor->renderOffscreen();
    EXPECT_EQ(control(10)->getValue(), 0.8f);
    // A change that came from the host must not be sent back as automation, or the host could
    // record its own playback as a user edit.
    EXPECT_TRUE(hostRequests.empty());
    plugin->setParameter(kNumParameters, 0.3f); // ignored, harmless
}

TEST_F(ZunEditor, DraggingAKnobIsOneHostEditGesture)
{
    const float before = plugin->getParameter(kInput);
    drag(centreOf(control(kInput)->getViewSize()), -20);
    EXPECT_GT(plugin->getParameter(kInput), before);
    // Three is the smallest complete gesture: begin, one value, end. The front and back checks and
    // the loop below rely on it, and everything between the two ends must be a value for this one
    // knob.
    ASSERT_GE(hostRequests.size(), 3u);
    EXPECT_EQ(hostRequests.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(hostRequests.back().opcode, audioMasterEndEdit);
    for (size_t i = 1; i + 1 < hostRequests.size(); ++i)
    {
        EXPECT_EQ(hostRequests[i].opcode, audioMasterAutomate);
        EXPECT_EQ(hostRequests[i].index, kInput);
    }
    EXPECT_EQ(control(kInput)->getValue(), plugin->getParameter(kInput));
}

TEST_F(ZunEditor, ShiftControlClickLearnsWithAnOutlineUntilLearningEnds)
{
    CControl* input = control(kInput);
    const float before = input->getValue();
    const CPoint centre = centreOf(input->getViewSize());
    click(centre, kLButton | kShift | kControl);
    editor->renderOffscreen();
    // Control-click alone sets the default value, so an unchanged value shows that adding Shift
    // selects learning instead.
    EXPECT_EQ(input->getValue(), before);
    EXPECT_TRUE(plugin->getMidiAssignments().isLearning());
    EXPECT_EQ(frame().getHighlightedControl(), input);
    // The outline is drawn in white on the control's outermost pixels.
    const CRect r = input->getViewSize();
    // The mask compares only the low 24 bits and leaves the top byte out.
    EXPECT_EQ(editor->image().pixel(r.left, r.top) & 0xffffffu, 0xffffffu);

    // The same click works as a toggle: while this control is learning, it ends the learn.
    click(centre, kLButton | kShift | kControl);
    editor->renderOffscreen();
    EXPECT_FALSE(plugin->getMidiAssignments().isLearning());
    EXPECT_EQ(frame().getHighlightedControl(), nullptr);
    EXPECT_TRUE(hostRequests.empty());
}

TEST_F(ZunEditor, OutlineGoesWhenAControllerCompletesTheLearn)
{
    click(centreOf(control(kInput)->getViewSize()), kLButton | kShift | kControl);
    editor->renderOffscreen();
    ASSERT_EQ(frame().getHighlightedControl(), control(kInput));

    // The same controller twice completes the learn; the instance's worker then ends it.
    VstMidiEvent controller[2]{};
    VstEvents list{};
    list.numEvents = 2;
    for (int i = 0; i < 2; ++i)
    {
        controller[i].type = kVstMidiType;
        controller[i].byteSize = sizeof(VstMidiEvent);
        // 0xB0 is a control change on the first MIDI channel, here for controller 7 with values 40
        // and then 41. The cast is needed because midiData holds char.
        controller[i].midiData[0] = static_cast<char>(0xB0);
        controller[i].midiData[1] = 7;
        controller[i].midiData[2] = static_cast<char>(40 + i);
        list.events[i] = reinterpret_cast<VstEvent*>(&controller[i]);
    }
    plugin->processEvents(&list);
    // The learn ends on another thread, so the test polls, rendering each time to let the editor
    // notice. The deadline turns a learn that never ends into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (frame().getHighlightedControl() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        editor->renderOffscreen();
    }
    EXPECT_EQ(frame().getHighlightedControl(), nullptr);
    EXPECT_FALSE(plugin->getMidiAssignments().isLearning());
}

TEST_F(ZunEditor, ControlClickSetsTheDefaultWithoutLearning)
{
    plugin->setParameter(kInput, 0.9f);
    editor->renderOffscreen();
    click(centreOf(control(kInput)->getViewSize()), kLButton | kControl);
    EXPECT_EQ(plugin->getParameter(kInput), 0.5f);
    EXPECT_FALSE(plugin->getMidiAssignments().isLearning());
}

TEST_F(ZunEditor, LogoOpensTheSplashImageAndTheImageClosesIt)
{
    // The point lies in the logo area {419, 299, 609, 334}.
    click({500, 320});
    ASSERT_NE(frame().getModalView(), nullptr);
    EXPECT_EQ(frame().getModalView()->getViewSize(), CRect(206, 40, 410, 296));
    // While it is shown it takes every click: a knob beside the image does not move.
    const float before = plugin->getParameter(kInput);
    // This knob lies right of the image, whose right edge is 410. The press must neither move it
    // nor close the image, which is why the modal view is checked again afterwards.
    drag(centreOf(control(kInput)->getViewSize()), -20);
    EXPECT_EQ(plugin->getParameter(kInput), before);
    ASSERT_NE(frame().getModalView(), nullptr);
    click({300, 100});
    EXPECT_EQ(frame().getModalView(), nullptr);
    EXPECT_TRUE(hostRequests.empty());
}

TEST_F(ZunEditor, ReopenBuildsFreshControlsWithCurrentValuesAndLabels)
{
    editor->close();
    EXPECT_EQ(editor->getFrame(), nullptr);
    // Changed while no control exists, so the new views must take their values and labels from the
    // plug-in when they are built. The idle call below must also cope with a closed editor.
    plugin->setParameter(kMidType, 4.0f / 7.0f);
    plugin->setParameter(kInput, 0.25f);
    editor->idle();
    ASSERT_TRUE(editor->openOffscreen());
    editor->renderOffscreen();
    EXPECT_EQ(control(kInput)->getValue(), 0.25f);
    EXPECT_EQ(label(30)->getText(), "GAIN");
    EXPECT_EQ(label(32)->getAlpha(), 175);
}

TEST_F(ZunEditor, IdleWithNothingChangedDrawsNothing)
{
    // SetUp has already rendered once, so nothing is left to draw. Writing a parameter's present
    // value must not cause a redraw either, and a real change is drawn exactly once.
    EXPECT_EQ(editor->renderOffscreen(), 0);
    plugin->setParameter(kInput, plugin->getParameter(kInput));
    EXPECT_EQ(editor->renderOffscreen(), 0);
    plugin->setParameter(kInput, 0.123f);
    EXPECT_GT(editor->renderOffscreen(), 0);
    EXPECT_EQ(editor->renderOffscreen(), 0);
}

namespace
{
/// An instance whose band levels a test sets.
class LevelsHost final : public zunEditorHost
{
public:
    void editorBeginEdit(int32_t) noexcept override {}
    void editorEndEdit(int32_t) noexcept override {}
    void editorLearnToggle(int32_t) noexcept override {}
    // Read afresh on each call, so a test can change levels between two renders.
    zunBandLevels editorBandLevels() const noexcept override { return levels; }
    int editorEngineType(int32_t) const noexcept override { return 0; }
    zunBandLevels levels;
};

struct MeterCase
{
    float level;
    float shown;
};
} // namespace

class ZunEditorMeters : public ::testing::TestWithParam<MeterCase>
{
};

TEST_P(ZunEditorMeters, ShowTheCurvedLevelLimitedToFull)
{
    Ferrovox plugin(recordingHost);
    LevelsHost levels;
    // The editor keeps using the stub after construction, so plugin and levels are declared first
    // and outlive it.
    zunEditor editor(&plugin, levels);
    ASSERT_TRUE(editor.openOffscreen());
    levels.levels = {GetParam().level, GetParam().level, GetParam().level};
    editor.renderOffscreen();
    auto& frame = *static_cast<CHighlightFrame*>(editor.getFrame());
    for (int32_t tag = 36; tag <= 38; ++tag)
        EXPECT_NEAR(frame.getControl(tag)->getValue(), GetParam().shown, 1e-6f) << tag;
}

// The expected values follow 1 - (1 - level)²: 0.1 gives 1 - 0.81 = 0.19 and 0.5 gives 0.75. Level
// 3.5 would give -5.25 on that curve, so the level has to be limited to 1 first. NaN must show an
// empty meter.
INSTANTIATE_TEST_SUITE_P(Levels, ZunEditorMeters,
                         ::testing::Values(MeterCase{0.0f, 0.0f}, MeterCase{0.1f, 0.19f},
                                           MeterCase{0.5f, 0.75f}, MeterCase{1.0f, 1.0f},
                                           MeterCase{3.5f, 1.0f}, MeterCase{std::nanf(""), 0.0f}));

TEST(ZunEditorMeterCost, MetersRedrawOnlyWhenTheBarChangesHeight)
{
    Ferrovox plugin(recordingHost);
    LevelsHost levels;
    zunEditor editor(&plugin, levels);
    ASSERT_TRUE(editor.openOffscreen());
    editor.renderOffscreen();
    EXPECT_EQ(editor.renderOffscreen(), 0);
    // 31 pixels: f = 0.5 and a hair more fill the same 15 pixels.
    levels.levels = {0.0f, 0.0f, 1.0f - std::sqrt(0.5f)};
    editor.renderOffscreen();
    EXPECT_GT(editor.renderOffscreen(), 0); // the meters are drawn on the idle after they are set
    // The curve turns the earlier level into 0.5, or 15.5 of 31 pixels; this rise makes it about
    // 0.5001, or 15.504. Both fill 15, so the second render below must draw nothing.
    levels.levels.high += 1e-4f;
    editor.renderOffscreen();
    EXPECT_EQ(editor.renderOffscreen(), 0);
    levels.levels = {};
    editor.renderOffscreen();
    EXPECT_GT(editor.renderOffscreen(), 0);
    EXPECT_EQ(editor.renderOffscreen(), 0);
}
