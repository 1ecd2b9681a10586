#pragma once
// The editor's window on Linux: a child window of the host's X11 parent window on a Display connection
// of its own, so the host's connection and threads never meet ours. The only code that includes Xlib.
// Everything runs on the thread of the host's effEdit* calls; no XInitThreads, no thread of its own.
// Selects only button, motion, exposure and structure events: no keys and no focus, so the host's
// shortcuts keep working. Requests that may fail on a window we do not own run under a scoped X error
// handler, so an X error never reaches the host's handler (whose default ends the process).

#include "editor/zunWindow.h"

struct _XDisplay;
struct _XGC;

class zunX11Window final : public zunWindow
{
public:
    zunX11Window() = default;
    ~zunX11Window() override;
    zunX11Window(const zunX11Window&) = delete;
    zunX11Window& operator=(const zunX11Window&) = delete;

    /// parent is the host's window XID; DISPLAY names the server.
    bool open(intptr_t parent, int logicalWidth, int logicalHeight, int scale,
              zunWindowClient& client) noexcept override;
    void pump() noexcept override;
    void present(const CPixelImage& image, const CRect* rects, int count) noexcept override;
    void close() noexcept override;
    bool isOpen() const noexcept override { return display != nullptr; }
    intptr_t nativeHandle() const noexcept override { return static_cast<intptr_t>(window); }

private:
    /// Picks the visual for 32-bit pixels 0xAARRGGBB: the parent's when it is one, else a 24-bit
    /// TrueColor visual with a colormap of our own. False when the screen has none.
    bool chooseVisual(unsigned long parent) noexcept;
    void releaseAll() noexcept;
    /// Logical rectangle to device pixels, clipped to the image and to the window's present size.
    bool toDeviceRect(const CRect& rect, const CPixelImage& image, int& x, int& y, int& width,
                      int& height) const noexcept;

    _XDisplay* display = nullptr;
    unsigned long window = 0;
    unsigned long colormap = 0;
    _XGC* gc = nullptr;
    void* visual = nullptr; // Xlib's Visual, an unnamed struct that cannot be declared ahead
    int depth = 0;
    int scale = 1;
    int windowWidthPx = 0;
    int windowHeightPx = 0;
    /// False once the server destroyed our window (the host destroyed its parent): nothing more is drawn.
    bool windowAlive = false;
    zunWindowClient* client = nullptr;
};
