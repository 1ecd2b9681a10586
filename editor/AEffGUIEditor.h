#pragma once
// Base of an editor drawn with the toolkit: a frame of controls drawn off-screen into an image of the
// editor's own and shown through the platform window, whose mouse events reach the frame. Subclasses
// build the frame in createFrame and keep it in step in beforeRedraw. open, close, idle and the mouse
// run on the host's effEdit* thread; the image is drawn the same way with or without a window, so an
// off-screen render is exactly what the window shows.

#include "controls/CDrawContext.h"
#include "controls/CFrame.h"
#include "controls/CPixelImage.h"
#include "editor/zunWindow.h"
#include "shell/AEffEditor.h"

#include <memory>
#include <vector>

class AEffGUIEditor : public AEffEditor, private zunWindowClient
{
public:
    /// The editor of effect, logicalWidth x logicalHeight pixels drawn at scale device pixels each.
    AEffGUIEditor(AudioEffect* effect, int logicalWidth, int logicalHeight, int scale = 1);
    ~AEffGUIEditor() override;

    /// The editor's size in device pixels (logical size times scale), before and after open.
    bool getRect(ERect** rect) noexcept override;
    /// Device pixels per logical pixel, 1 or more.
    int getScale() const noexcept { return scale; }
    /// Draws the editor at newScale (1 or more) from now on. While the frame exists the change waits for
    /// the next idle or off-screen render, which closes the window, tells the host the new size through
    /// sizeChanged and opens window and frame again at the new size; otherwise it is made at once.
    /// Safe from the frame's own mouse handling. GUI thread.
    void setScale(int newScale) noexcept;
    /// Opens the window in the host's parent window and builds the frame; false, with nothing open,
    /// when the parent is null or invalid, there is no display or the frame cannot be built.
    bool open(void* parentWindow) noexcept override;
    /// Destroys the frame, then the window. Harmless when not open.
    void close() noexcept override;
    /// Pumps the window's events, brings the frame up to date, draws what is dirty and shows it.
    void idle() noexcept override;

    /// Builds the frame without a window, for drawing into the image; close ends it.
    bool openOffscreen() noexcept;
    /// What idle does without a window: brings the frame up to date and draws what is dirty. Returns
    /// the number of areas drawn (0 when nothing changed).
    int renderOffscreen() noexcept;
    /// The image the frame draws into (device pixels, opaque where the frame has drawn).
    const CPixelImage& image() const noexcept { return pixels; }
    CFrame* getFrame() const noexcept { return frame; }

protected:
    /// Builds the frame of the editor's size and its views; returns it (null on failure). The frame is
    /// stored in the editor only after this returns.
    virtual CFrame* createFrame() noexcept = 0;
    /// Called with the frame still set, just before it is destroyed.
    virtual void frameClosing() noexcept {}
    /// Brings the frame up to date before a redraw (pending host changes). GUI thread.
    virtual void beforeRedraw() noexcept {}
    /// After the redraw of an idle call (the meters, drawn on the following idle). GUI thread.
    virtual void afterRedraw() noexcept {}
    /// The size in device pixels changed while the editor was open; the window is closed and is opened
    /// again at the new size after this returns (so the host can grow its parent window first).
    virtual void sizeChanged(int widthPixels, int heightPixels) noexcept
    {
        (void)widthPixels;
        (void)heightPixels;
    }

private:
    bool buildFrame() noexcept;
    /// Makes a scale change that setScale left for later; true when there was one.
    bool applyPendingScale() noexcept;
    /// The size and image of newScale; false, with the old scale kept, when the image cannot be made.
    bool resize(int newScale) noexcept;
    /// Draws the frame's dirty areas into the image and lists them for present.
    void redraw() noexcept;

    // zunWindowClient: the window's events to the frame.
    void windowMouseDown(int x, int y, CButtonState buttons) noexcept override;
    void windowMouseMoved(int x, int y, CButtonState buttons) noexcept override;
    void windowMouseUp(int x, int y, CButtonState buttons) noexcept override;
    void windowWheel(int x, int y, float distance, CButtonState buttons) noexcept override;
    void windowExposed(CRect area) noexcept override;

    int logicalWidth;
    int logicalHeight;
    int scale;
    /// The scale asked for while the frame existed, 0 when none is waiting.
    int pendingScale = 0;
    ERect rect;
    std::unique_ptr<zunWindow> window;
    CPixelImage pixels;
    std::unique_ptr<CDrawContext> context;
    CFrame* frame = nullptr;
    /// Areas of the image to show at the end of this idle: drawn or exposed.
    std::vector<CRect> presentAreas;
    static constexpr size_t kPresentAreasReserved = 16;
    bool inIdle = false;
};
