#pragma once
// Ferrovox's editor: the 610 x 335 window the host embeds, drawn off-screen into an image of its own
// and shown through the platform window. open, close, idle and the mouse run on the host's GUI thread
// (the effEdit* thread); setParameter and the learn highlight may come from any thread and only store
// atomics that the next idle applies.

#include "editor/zunEditorHost.h"
#include "editor/zunWindow.h"
#include "params/zunLearnHighlight.h"
#include "params/zunParameterIds.h"
#include "shell/AEffEditor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class zunEditor final : public AEffEditor, public zunLearnHighlight, private zunWindowClient
{
public:
    static constexpr int kWidth = 610;
    static constexpr int kHeight = 335;

    /// effect and host are the plug-in object, which outlives the editor. Main thread (allocates the
    /// image once for the instance's life).
    zunEditor(AudioEffect* effect, zunEditorHost& host);
    ~zunEditor() override;

    /// The fixed window size, before and after open.
    bool getRect(ERect** rect) noexcept override;
    /// Opens the window in the host's parent window (an XID); false, with nothing open, when the parent
    /// is null or invalid or there is no display. Opening while open closes first.
    bool open(void* parentWindow) noexcept override;
    /// Harmless when not open.
    void close() noexcept override;
    /// Events, pending changes, repaint of what changed, then one flush. Harmless when not open.
    void idle() noexcept override;
    /// Any thread: stores the value for the next idle.
    void setParameter(int index, float value) noexcept override;
    /// Any thread: records the outline request for the next idle.
    void highlightLearnControl(int32_t parameterIndex, bool on) noexcept override;

    /// Builds the editor without a window, as open does, for rendering into the image; close ends it.
    void openOffscreen() noexcept;
    /// Applies pending changes and draws what changed into the image, as idle does, without a window.
    void renderOffscreen() noexcept;
    /// The editor's image (device pixels); valid while the editor lives.
    zunImageView image() const noexcept;
    /// True between open (or openOffscreen) and close.
    bool hasFrame() const noexcept { return frameOpen; }

private:
    // zunWindowClient
    void windowMouseDown(int x, int y, int32_t buttons) noexcept override;
    void windowMouseMoved(int x, int y, int32_t buttons) noexcept override;
    void windowMouseUp(int x, int y, int32_t buttons) noexcept override;
    void windowWheel(int x, int y, float distance, int32_t buttons) noexcept override;
    void windowExposed(zunLogicalRect area) noexcept override;

    void buildFrame() noexcept;
    /// Takes the pending parameter values and highlight into the drawing; marks what they change dirty.
    void applyPending() noexcept;
    /// Draws the dirty areas into the image; the areas stay listed for present.
    void drawDirty() noexcept;
    void invalidate(zunLogicalRect area) noexcept;
    void invalidateAll() noexcept { invalidate({0, 0, kWidth, kHeight}); }

    zunEditorHost& host;
    ERect rect{0, 0, kHeight, kWidth};
    std::unique_ptr<zunWindow> window;
    int scale = 1;
    std::vector<uint32_t> pixels;
    bool frameOpen = false;
    bool inIdle = false;

    static constexpr int kMaxDirtyRects = 16;
    std::array<zunLogicalRect, kMaxDirtyRects> dirty{};
    int dirtyCount = 0;

    // Cross-thread hand-over: one value per parameter and one pending bit each.
    std::array<std::atomic<float>, kNumParameters> pendingValues{};
    std::atomic<uint32_t> pendingMask{0};
    static_assert(kNumParameters <= 32, "one pending bit per parameter");
    /// Tag to outline, or -1; pendingHighlight says it changed since the last idle.
    std::atomic<int32_t> highlightTag{-1};
    std::atomic<bool> pendingHighlight{false};

    // Placeholder drawing state until the control frame draws the editor.
    std::array<float, kNumParameters> shownValues{};
    int32_t shownHighlight = -1;
    int dragTag = -1;
    int dragStartY = 0;
    float dragStartValue = 0.0f;
};
