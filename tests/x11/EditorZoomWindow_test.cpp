// The editor's window at zoom 2 under a private X server: opened at the size the host's scale message
// asks for, switched by the user from the logo area's menu (the choice kept across reopening and for a
// new instance), a broken settings file, and a drag measured in logical pixels.

#include "editor/zunZoomMenu.h"
#include "host/HostedPlugin.h"
#include "host/x11/X11HostDisplay.h"
#include "host/x11/XvfbServer.h"
#include "tests/params/TemporaryDataHome.h"
#include "tests/x11/XvfbHostFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
constexpr int kWidth = 610;
constexpr int kHeight = 335;
constexpr int32_t kInputIndex = 23;
constexpr int kInputCentreX = (523 + 578) / 2;
constexpr int kInputCentreY = (106 + 161) / 2;
/// A point of the logo area, where the right button opens the zoom menu (its lower left corner).
constexpr int kLogoX = 500;
constexpr int kLogoY = 320;
constexpr int32_t kPreS = fourCharCode('P', 'r', 'e', 'S');
constexpr intptr_t kAeCs = fourCharCode('A', 'e', 'C', 's');
constexpr unsigned kLeftButton = 1;
constexpr unsigned kRightButton = 3;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// A screen with room for the whole window at zoom 2, so every pixel of it can be read back and pointed at.
class EditorZoomWindow : public XvfbHostFixture<kScreenWidth, kScreenHeight>
{
protected:
    void TearDown() override { expectNoXErrorsAndNoConnectionLeft(); }

    std::unique_ptr<HostedPlugin> loadPlugin()
    {
        auto plugin = std::make_unique<HostedPlugin>(FERROVOX_PLUGIN_PATH);
        EXPECT_TRUE(plugin->isLoaded()) << plugin->loadError();
        plugin->open();
        return plugin;
    }

    /// Opens the editor in a new parent window of the size the editor reports, as a host does; returns
    /// the editor's own window (0 on failure).
    unsigned long openInParent(HostedPlugin& plugin, unsigned long& parent)
    {
        const std::optional<ERect> rect = plugin.getEditorRect();
        if (!rect) return 0;
        parent = hostDisplay->createParentWindow(rect->right, rect->bottom);
        if (!plugin.openEditor(reinterpret_cast<void*>(static_cast<intptr_t>(parent)))) return 0;
        plugin.editorIdle();
        const std::vector<unsigned long> ours = hostDisplay->children(parent);
        return ours.size() == 1 ? ours[0] : 0;
    }

    /// After an idle that changed the size: the host grows its window to the size asked for.
    void followSizeRequests(HostedPlugin& plugin, unsigned long parent)
    {
        for (const HostRequest& request : plugin.requests())
            if (request.opcode == audioMasterSizeWindow)
                hostDisplay->resizeWindow(parent, request.index, static_cast<int>(request.value));
    }

    void click(HostedPlugin& plugin, unsigned long window, int x, int y, unsigned button)
    {
        hostDisplay->movePointer(window, x, y);
        hostDisplay->pressButton(button);
        hostDisplay->releaseButton(button);
        hostDisplay->sync();
        plugin.editorIdle();
    }

    std::pair<int, int> editorWindowSize(unsigned long parent)
    {
        const std::vector<unsigned long> ours = hostDisplay->children(parent);
        return ours.size() == 1 ? hostDisplay->windowSize(ours[0]) : std::pair<int, int>{0, 0};
    }

    TemporaryDataHome configHome{"XDG_CONFIG_HOME"};
};

const std::pair<int, int> kZoom1Size{kWidth, kHeight};
const std::pair<int, int> kZoom2Size{2 * kWidth, 2 * kHeight};
} // namespace

TEST_F(EditorZoomWindow, HostScaleMessageOpensTheEditorAtTwiceTheSize)
{
    auto plugin = loadPlugin();
    EXPECT_EQ(plugin->dispatch(effVendorSpecific, kPreS, kAeCs, nullptr, 2.0f), 1);
    unsigned long parent = 0;
    const unsigned long ours = openInParent(*plugin, parent);
    ASSERT_NE(ours, 0u);
    EXPECT_EQ(hostDisplay->windowSize(ours), kZoom2Size);
    // Drawn all over, up to the far corner.
    const std::vector<uint32_t> pixels = hostDisplay->readPixels(ours, kZoom2Size.first, kZoom2Size.second);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kZoom2Size.first * kZoom2Size.second));
    int drawnInLastQuarter = 0;
    for (int y = kHeight; y < 2 * kHeight; ++y)
        for (int x = kWidth; x < 2 * kWidth; ++x)
            drawnInLastQuarter += pixels[static_cast<size_t>(y) * 2 * kWidth + x] != 0;
    EXPECT_GT(drawnInLastQuarter, kWidth * kHeight / 2);
    plugin->closeEditor();
    hostDisplay->destroyWindow(parent);
}

TEST_F(EditorZoomWindow, ZoomChosenInTheMenuSurvivesReopeningAndANewInstance)
{
    auto plugin = loadPlugin();
    unsigned long parent = 0;
    const unsigned long ours = openInParent(*plugin, parent);
    ASSERT_NE(ours, 0u);
    ASSERT_EQ(hostDisplay->windowSize(ours), kZoom1Size);
    plugin->clearRequests();

    click(*plugin, ours, kLogoX, kLogoY, kRightButton);
    const int entryTop = kLogoY - zunZoomMenu::kHeight + 1 + zunZoomMenu::kEntryHeight;
    click(*plugin, ours, kLogoX + zunZoomMenu::kWidth / 2, entryTop + zunZoomMenu::kEntryHeight / 2,
          kLeftButton);
    plugin->editorIdle();
    ASSERT_EQ(plugin->countRequests(audioMasterSizeWindow), 1);
    followSizeRequests(*plugin, parent);
    EXPECT_EQ(editorWindowSize(parent), kZoom2Size);
    EXPECT_EQ(plugin->getEditorRect()->right, 2 * kWidth);

    plugin->closeEditor();
    ASSERT_TRUE(plugin->openEditor(reinterpret_cast<void*>(static_cast<intptr_t>(parent))));
    plugin->editorIdle();
    EXPECT_EQ(editorWindowSize(parent), kZoom2Size) << "after closing and opening again";
    plugin->closeEditor();
    hostDisplay->destroyWindow(parent);

    auto later = loadPlugin();
    unsigned long laterParent = 0;
    const unsigned long laterWindow = openInParent(*later, laterParent);
    ASSERT_NE(laterWindow, 0u);
    EXPECT_EQ(hostDisplay->windowSize(laterWindow), kZoom2Size) << "a new instance";
    later->closeEditor();
    hostDisplay->destroyWindow(laterParent);
}

TEST_F(EditorZoomWindow, BrokenSettingsFileOpensAtOneTimes)
{
    const std::filesystem::path file = configHome.root / "Velkaro" / "Ferrovox.conf";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string("zoom=\xff\x00\x02\nzoom", 13);
    auto plugin = loadPlugin();
    unsigned long parent = 0;
    const unsigned long ours = openInParent(*plugin, parent);
    ASSERT_NE(ours, 0u);
    EXPECT_EQ(hostDisplay->windowSize(ours), kZoom1Size);
    plugin->closeEditor();
    hostDisplay->destroyWindow(parent);
}

TEST_F(EditorZoomWindow, DragCountsLogicalPixelsAtTwiceTheSize)
{
    auto plugin = loadPlugin();
    plugin->dispatch(effVendorSpecific, kPreS, kAeCs, nullptr, 2.0f);
    plugin->setParameter(kInputIndex, 1.0f);
    unsigned long parent = 0;
    const unsigned long ours = openInParent(*plugin, parent);
    ASSERT_NE(ours, 0u);

    hostDisplay->movePointer(ours, 2 * kInputCentreX, 2 * kInputCentreY);
    hostDisplay->pressButton(kLeftButton);
    plugin->editorIdle();
    // 200 device pixels are 100 logical ones: half the range.
    hostDisplay->movePointer(ours, 2 * kInputCentreX, 2 * kInputCentreY + 200);
    hostDisplay->sync();
    plugin->editorIdle();
    EXPECT_NEAR(plugin->getParameter(kInputIndex), 0.5f, 0.01f);
    hostDisplay->movePointer(ours, 2 * kInputCentreX, 2 * kInputCentreY + 400);
    hostDisplay->releaseButton(kLeftButton);
    hostDisplay->sync();
    plugin->editorIdle();
    EXPECT_FLOAT_EQ(plugin->getParameter(kInputIndex), 0.0f);
    plugin->closeEditor();
    hostDisplay->destroyWindow(parent);
}
