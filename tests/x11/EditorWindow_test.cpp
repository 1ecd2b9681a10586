// The editor's window as a Linux host sees it: embedding into the host's parent window, the open, idle
// and close calls in every order a host makes them, X connections and errors, and a mouse gesture that
// reaches the host as begin-edit, automate and end-edit.

#include "editor/zunEditor.h"
#include "host/HostedPlugin.h"
#include "host/x11/X11HostDisplay.h"
#include "host/x11/XvfbServer.h"
#include "shell/Ferrovox.h"
#include "tests/x11/XvfbHostFixture.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// The size the editor must report. The parent windows and the pixel comparison use it too, so it
// has to follow any change of the editor's size.
constexpr int kEditorWidth = 610;
constexpr int kEditorHeight = 335;
constexpr int32_t kInputIndex = 23;
/// The "Input" knob's rectangle in the editor.
constexpr int kInputCentreX = (523 + 578) / 2;
// Integer division rounds down: the centre is x = 1101 / 2 = 550 and y = 267 / 2 = 133.
constexpr int kInputCentreY = (106 + 161) / 2;

// Gives each test a fresh parent window of the editor's size, on top of the host connection and
// the start counts that the base fixture takes.
class EditorWindow : public XvfbHostFixture<1024, 768>
{
protected:
    void SetUp() override
    {
        XvfbHostFixture::SetUp();
        // A failed ASSERT in the base only leaves the base's SetUp, so without this check the next
        // line could use a display that was never opened.
        if (HasFatalFailure()) return;
        parent = hostDisplay->createParentWindow(kEditorWidth, kEditorHeight);
        ASSERT_NE(parent, 0u);
    }

    // Returns a plug-in that is opened and resumed, ready for audio and editor calls. A load
    // failure is noted with EXPECT, because ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<HostedPlugin> loadPlugin()
    {
        auto plugin = std::make_unique<HostedPlugin>(FERROVOX_PLUGIN_PATH);
        EXPECT_TRUE(plugin->isLoaded()) << plugin->loadError();
        plugin->open();
        plugin->setSampleRate(44100.0f);
        plugin->setBlockSize(64);
        plugin->resume();
        return plugin;
    }

    /// Opens plugin's editor in the parent and idles once; returns the editor's window, 0 on failure.
    unsigned long openInParent(HostedPlugin& plugin)
    {
        if (!plugin.openEditor(parentHandle())) return 0;
        plugin.editorIdle();
        const std::vector<unsigned long> ours = hostDisplay->children(parent);
        // Exactly one child counts as success; no window, or a second one beside it, gives 0.
        return ours.size() == 1 ? ours[0] : 0;
    }

    // The handle is the X window's ID carried in a pointer, not an address to read from.
    void* parentHandle() const { return reinterpret_cast<void*>(static_cast<intptr_t>(parent)); }

    unsigned long parent = 0;
};

// Feeds a constant 0.5 to both inputs and returns the largest magnitude on the left output. The
// tests use a result above 0 as proof that audio still runs after an editor failure.
float renderOneBlockPeak(HostedPlugin& plugin)
{
    constexpr int kFrames = 256;
    std::vector<float> left(kFrames, 0.5f), right(kFrames, 0.5f), outLeft(kFrames), outRight(kFrames);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    plugin.processReplacing(inputs, outputs, kFrames);
    float peak = 0.0f;
    for (float x : outLeft)
        peak = std::max(peak, std::abs(x));
    return peak;
}
} // namespace

TEST_F(EditorWindow, ReportsItsSizeBeforeAndAfterOpen)
{
    auto plugin = loadPlugin();
    EXPECT_TRUE(plugin->flags() & effFlagsHasEditor);
    // The first pass reads the size with the editor closed and opens it at its end; the second
    // pass repeats the same checks with it open.
    for (int pass = 0; pass < 2; ++pass)
    {
        const std::optional<ERect> rect = plugin->getEditorRect();
        ASSERT_TRUE(rect);
        EXPECT_EQ(rect->left, 0);
        EXPECT_EQ(rect->top, 0);
        EXPECT_EQ(rect->right, kEditorWidth);
        EXPECT_EQ(rect->bottom, kEditorHeight);
        if (pass == 0)
        {
            ASSERT_TRUE(plugin->openEditor(parentHandle()));
        }
    }
    plugin->closeEditor();
}

TEST_F(EditorWindow, OpensOneChildOfTheParentWithItsOwnConnection)
{
    auto plugin = loadPlugin();
    const unsigned long ours = openInParent(*plugin);
    ASSERT_NE(ours, 0u);
    // The client count was taken before the plug-in was loaded, so one more client means the
    // editor talks to the server over a connection of its own.
    EXPECT_EQ(hostDisplay->clientCount(), clientsAtStart + 1);
    // XEMBED protocol version 0, with the mapped flag (bit 0) set.
    EXPECT_EQ(hostDisplay->xembedInfo(ours), (std::vector<long>{0, 1}));
    // No keys and no focus, so the host's shortcuts keep working.
    const X11HostDisplay::EventSelection selected = hostDisplay->eventsSelectedOn(ours);
    EXPECT_FALSE(selected.keys);
    EXPECT_FALSE(selected.focus);
    EXPECT_TRUE(selected.buttons && selected.motion && selected.exposure);
    plugin->closeEditor();
    EXPECT_TRUE(hostDisplay->children(parent).empty());
    // The plug-in is still loaded here, so it is closeEditor, not unloading, that has to drop the
    // connection.
    expectNoXErrorsAndNoConnectionLeft();
}

TEST_F(EditorWindow, SurvivesEveryOddOrderOfCalls)
{
    {
        auto plugin = loadPlugin();
        // Close and idle come before any open, so both have to cope with an editor that has no
        // window yet.
        plugin->closeEditor();
        plugin->editorIdle();
        ASSERT_TRUE(plugin->openEditor(parentHandle()));
        // A second open without a close must leave one window in the parent, not two.
        ASSERT_TRUE(plugin->openEditor(parentHandle()));
        EXPECT_EQ(hostDisplay->children(parent).size(), 1u);
        plugin->editorIdle();
        plugin->closeEditor();
        plugin->closeEditor();
        plugin->editorIdle();
        ASSERT_TRUE(plugin->openEditor(parentHandle()));
        plugin->editorIdle();
        // Destroyed while open.
    }
    // The inner scope has destroyed the plug-in by now, so its destructor alone must have closed
    // the last window and its connection.
    expectNoXErrorsAndNoConnectionLeft();
}

TEST_F(EditorWindow, BadParentOpensNothing)
{
    auto plugin = loadPlugin();
    EXPECT_FALSE(plugin->openEditor(nullptr));
    // An ID that this test created no window with. Unlike the null handle it looks plausible, so
    // the open has to find out that it names no window, and without raising the error count.
    const unsigned long notAWindow = parent + 0x10000;
    EXPECT_FALSE(plugin->openEditor(reinterpret_cast<void*>(static_cast<intptr_t>(notAWindow))));
    plugin->editorIdle();
    plugin->closeEditor();
    expectNoXErrorsAndNoConnectionLeft();
    EXPECT_GT(renderOneBlockPeak(*plugin), 0.0f);
}

TEST_F(EditorWindow, WithoutDisplayOpenFailsAndAudioGoesOn)
{
    auto plugin = loadPlugin();
    unsetenv("DISPLAY");
    const bool opened = plugin->openEditor(parentHandle());
    // DISPLAY is set once for the whole suite, so it is put back before any check; otherwise the
    // tests that follow would find no server. The host's own connection was made earlier and is
    // not affected.
    setenv("DISPLAY", server->name().c_str(), 1);
    EXPECT_FALSE(opened);
    plugin->editorIdle();
    plugin->closeEditor();
    EXPECT_GT(renderOneBlockPeak(*plugin), 0.0f);
    expectNoXErrorsAndNoConnectionLeft();
}

TEST_F(EditorWindow, HostDestroyingItsParentFirstIsHarmless)
{
    auto plugin = loadPlugin();
    // Covers both orders after the parent is gone: an idle before the close, and the close as the
    // first editor call.
    for (const bool idleBetween : {true, false})
    {
        ASSERT_TRUE(plugin->openEditor(parentHandle()));
        plugin->editorIdle();
        hostDisplay->destroyWindow(parent);
        // Destroying a window in X also destroys its children, so this changes the knob's value
        // when the editor's window no longer exists.
        plugin->setParameter(kInputIndex, 0.9f);
        if (idleBetween) plugin->editorIdle();
        plugin->closeEditor();
        expectNoXErrorsAndNoConnectionLeft();
        // The old parent is gone, so the next pass needs a new one.
        parent = hostDisplay->createParentWindow(kEditorWidth, kEditorHeight);
    }
}

TEST_F(EditorWindow, TwoInstancesOpenIdleAndClose200Times)
{
    auto first = loadPlugin();
    auto second = loadPlugin();
    const unsigned long secondParent = hostDisplay->createParentWindow(kEditorWidth, kEditorHeight);
    void* secondHandle = reinterpret_cast<void*>(static_cast<intptr_t>(secondParent));
    constexpr int kCycles = 200;
    constexpr int kIdlesPerCycle = 3;
    // The error and client counts are checked only after the last cycle, so a connection left
    // behind in any of the 200 cycles would still show up at the end.
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        ASSERT_TRUE(first->getEditorRect());
        ASSERT_TRUE(second->getEditorRect());
        ASSERT_TRUE(first->openEditor(parentHandle()));
        ASSERT_TRUE(second->openEditor(secondHandle));
        for (int i = 0; i < kIdlesPerCycle; ++i)
        {
            // Sets 0, 1/3 and 2/3 in turn on the first instance only; the second idles beside it
            // unchanged.
            first->setParameter(kInputIndex, static_cast<float>(i) / kIdlesPerCycle);
            first->editorIdle();
            second->editorIdle();
        }
        first->closeEditor();
        second->closeEditor();
    }
    hostDisplay->destroyWindow(secondParent);
    expectNoXErrorsAndNoConnectionLeft();
}

TEST_F(EditorWindow, DragOnAKnobIsOneHostEditGesture)
{
    auto plugin = loadPlugin();
    const unsigned long ours = openInParent(*plugin);
    ASSERT_NE(ours, 0u);
    const float before = plugin->getParameter(kInputIndex);
    // Drops the requests made while loading and opening, so the list below holds only what the
    // gesture caused.
    plugin->clearRequests();

    hostDisplay->movePointer(ours, kInputCentreX, kInputCentreY);
    hostDisplay->pressButton(1);
    plugin->editorIdle();
    for (int step = 1; step <= 4; ++step)
    {
        // Y grows downwards in X, so the pointer climbs 5 pixels per step, 20 in all, and the
        // value must rise. The idle after each move lets the editor handle it as a separate step.
        hostDisplay->movePointer(ours, kInputCentreX, kInputCentreY - 5 * step);
        plugin->editorIdle();
    }
    hostDisplay->releaseButton(1);
    plugin->editorIdle();

    EXPECT_GT(plugin->getParameter(kInputIndex), before);
    EXPECT_NE(hostDisplay->inputFocus(), ours);
    std::vector<int32_t> gesture;
    for (const HostRequest& request : plugin->requests())
    {
        if (request.opcode != audioMasterBeginEdit && request.opcode != audioMasterAutomate &&
            request.opcode != audioMasterEndEdit)
            continue;
        EXPECT_EQ(request.index, kInputIndex);
        // Repeats in a row are folded into one: begin, automate, automate, end becomes begin,
        // automate, end. An automate after the end, or a second begin, would add an entry and fail
        // the comparison.
        if (gesture.empty() || gesture.back() != request.opcode) gesture.push_back(request.opcode);
    }
    EXPECT_EQ(gesture, (std::vector<int32_t>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));
    plugin->closeEditor();
    expectNoXErrorsAndNoConnectionLeft();
}

namespace
{
/// A control held down with the mouse while the host ends the editor.
struct HeldControl
{
    const char* name;
    // The index the host must receive with the end-edit request.
    int32_t tag;
    int x; ///< where it is pressed, in the editor's window
    int y;
    bool hostReopens; ///< the host opens the editor again instead of closing it
};

// The knob appears twice to cover both ways of ending the gesture, by close and by reopening. The
// mode button is pressed at its centre, x = 54 and y = 298.
constexpr HeldControl kHeldControls[] = {
    {"Input knob", kInputIndex, kInputCentreX, kInputCentreY, false},
    {"Input knob, reopened", kInputIndex, kInputCentreX, kInputCentreY, true},
    {"middle engine selector", 16, 240, 154, false},
    {"mode button", 8, (34 + 74) / 2, (273 + 324) / 2, false},
};
} // namespace

TEST_F(EditorWindow, ClosingDuringAGestureEndsTheHostEdit)
{
    for (const HeldControl& held : kHeldControls)
    {
        SCOPED_TRACE(held.name);
        // A new instance per control keeps the request counts separate. The parent is shared, and
        // openInParent accepts only one child, so each pass must have removed its window.
        auto plugin = loadPlugin();
        const unsigned long ours = openInParent(*plugin);
        ASSERT_NE(ours, 0u);
        plugin->clearRequests();

        hostDisplay->movePointer(ours, held.x, held.y);
        hostDisplay->pressButton(1);
        hostDisplay->movePointer(ours, held.x, held.y - 10);
        plugin->editorIdle();
        // The gesture has to be open at this point, or the end-edit checks below would prove
        // nothing.
        ASSERT_EQ(plugin->countRequests(audioMasterBeginEdit), 1);
        if (held.hostReopens)
            ASSERT_TRUE(plugin->openEditor(parentHandle()));
        else
            plugin->closeEditor();

        const std::vector<HostRequest> requests = plugin->requests();
        ASSERT_FALSE(requests.empty());
        // End-edit must be the last request, so nothing may be automated after the host was told
        // the gesture is over.
        EXPECT_EQ(requests.back().opcode, audioMasterEndEdit);
        EXPECT_EQ(requests.back().index, held.tag);
        EXPECT_EQ(plugin->countRequests(audioMasterEndEdit), 1);

        // The release lands after the gesture ended: no second end.
        hostDisplay->releaseButton(1);
        plugin->editorIdle();
        // Needed where the host reopened the editor, which is still open here; for the other
        // controls it is a second close that must do nothing.
        plugin->closeEditor();
        EXPECT_EQ(plugin->countRequests(audioMasterBeginEdit), 1);
        EXPECT_EQ(plugin->countRequests(audioMasterEndEdit), 1);
        expectNoXErrorsAndNoConnectionLeft();
    }
}

TEST_F(EditorWindow, ShiftControlClickStartsLearnWithoutMovingTheKnob)
{
    auto plugin = loadPlugin();
    const unsigned long ours = openInParent(*plugin);
    ASSERT_NE(ours, 0u);
    const float before = plugin->getParameter(kInputIndex);
    plugin->clearRequests();

    hostDisplay->movePointer(ours, kInputCentreX, kInputCentreY);
    hostDisplay->pressKey(XK_Shift_L);
    hostDisplay->pressKey(XK_Control_L);
    hostDisplay->pressButton(1);
    // The drag test shows that moving up by 20 pixels raises the knob, so an unchanged value here
    // means the modifiers kept the click from becoming a drag.
    hostDisplay->movePointer(ours, kInputCentreX, kInputCentreY - 20);
    hostDisplay->releaseButton(1);
    hostDisplay->releaseKey(XK_Control_L);
    hostDisplay->releaseKey(XK_Shift_L);
    plugin->editorIdle();

    EXPECT_EQ(plugin->getParameter(kInputIndex), before);
    EXPECT_EQ(plugin->countRequests(audioMasterBeginEdit), 0);
    EXPECT_EQ(plugin->countRequests(audioMasterAutomate), 0);
    plugin->closeEditor();
    expectNoXErrorsAndNoConnectionLeft();
}

namespace
{
// A minimal host callback: it reports VST version 2400 and answers 0 to everything else.
intptr_t versionOnlyHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

/// Pixels of the window that differ from the image (alpha ignored).
int differingPixels(const std::vector<uint32_t>& shown, const CPixelImage& image)
{
    // A read of the wrong size gives -1, so it cannot pass as 0 differing pixels.
    if (shown.size() != static_cast<size_t>(image.width()) * image.height()) return -1;
    int differing = 0;
    // Only the image's pixel is masked to its low 24 bits; the window's pixels must arrive with
    // the top byte clear, or they count as different.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differing += (image.pixel(x, y) & 0xffffffu) != shown[static_cast<size_t>(y) * image.width() + x];
    return differing;
}
} // namespace

TEST_F(EditorWindow, WindowShowsExactlyTheOffscreenImageAlsoAfterAnExposure)
{
    Ferrovox windowed(versionOnlyHost);
    Ferrovox offscreen(versionOnlyHost);
    // Both instances get the same program and knob value, so their pictures have to match pixel
    // for pixel.
    for (Ferrovox* instance : {&windowed, &offscreen})
    {
        instance->setProgram(3);
        instance->setParameter(kInputIndex, 0.7f);
    }
    auto& editor = static_cast<zunEditor&>(*windowed.getEditor());
    ASSERT_TRUE(editor.open(parentHandle()));
    editor.idle();
    auto& reference = static_cast<zunEditor&>(*offscreen.getEditor());
    // The second instance draws without a window and serves as the expected picture.
    ASSERT_TRUE(reference.openOffscreen());
    reference.renderOffscreen();
    const std::vector<unsigned long> ours = hostDisplay->children(parent);
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_EQ(
        differingPixels(hostDisplay->readPixels(ours[0], kEditorWidth, kEditorHeight), reference.image()), 0);

    // Nothing changed, so only the exposure brings the picture back.
    hostDisplay->hideAndShow(parent);
    // The exposure is handled in idle, so the pixels may only be read back after it.
    editor.idle();
    EXPECT_EQ(
        differingPixels(hostDisplay->readPixels(ours[0], kEditorWidth, kEditorHeight), reference.image()), 0);
    editor.close();
    reference.close();
    expectNoXErrorsAndNoConnectionLeft();
}

TEST_F(EditorWindow, WheelOverAKnobIsOneHostEditGesture)
{
    auto plugin = loadPlugin();
    // Starting mid-range leaves room for the step, so the result is not cut off at the end of the
    // range.
    plugin->setParameter(kInputIndex, 0.5f);
    const unsigned long ours = openInParent(*plugin);
    ASSERT_NE(ours, 0u);
    plugin->clearRequests();
    hostDisplay->movePointer(ours, kInputCentreX, kInputCentreY);
    // X reports a wheel notch upwards as a press and release of button 4. One notch adds 0.1, from
    // 0.5 to 0.6, and must reach the host as a complete gesture.
    hostDisplay->pressButton(4);
    hostDisplay->releaseButton(4);
    plugin->editorIdle();
    EXPECT_NEAR(plugin->getParameter(kInputIndex), 0.6f, 1e-6f);
    EXPECT_EQ(plugin->countRequests(audioMasterBeginEdit), 1);
    EXPECT_EQ(plugin->countRequests(audioMasterAutomate), 1);
    EXPECT_EQ(plugin->countRequests(audioMasterEndEdit), 1);
    plugin->closeEditor();
    expectNoXErrorsAndNoConnectionLeft();
}
