#pragma once
// The editor's window inside the host's parent window, behind a platform-neutral interface: the editor
// draws into an ARGB32 image of its own and the window only shows rectangles of it. A window is opened,
// pumped and presented from one thread only, the thread of the host's effEdit* calls; it starts no
// thread of its own. Sizes are logical pixels times the window's integer scale (1 today).

#include "controls/CPixelImage.h"
#include "editor/zunWindowClient.h"

#include <cstdint>
#include <memory>

class zunWindow
{
public:
    /// The window of this platform (X11 on Linux).
    static std::unique_ptr<zunWindow> create();

    virtual ~zunWindow() = default;

    /// Opens a window of logicalWidth x logicalHeight times scale as a child of parent (the host's
    /// window handle), shows it and keeps client for pump. False, with nothing left open, when there is
    /// no display, the parent is null or not a window, or the window cannot be made. Opening an open
    /// window closes it first.
    virtual bool open(intptr_t parent, int logicalWidth, int logicalHeight, int scale,
                      zunWindowClient& client) noexcept = 0;
    /// Hands every pending event to the client: exposures merged into one area, only the last of a run
    /// of pointer motions. Does nothing while closed.
    virtual void pump() noexcept = 0;
    /// Shows the given logical rectangles of image (opaque, in device pixels: logical size times scale)
    /// and flushes. Does nothing while closed or when count is 0.
    virtual void present(const CPixelImage& image, const CRect* rects, int count) noexcept = 0;
    /// Destroys the window and its connection; harmless when closed, and when the host has already
    /// destroyed its parent window.
    virtual void close() noexcept = 0;
    virtual bool isOpen() const noexcept = 0;
    /// The window's own handle (an XID on X11), 0 while closed: for tests and hosts that ask.
    virtual intptr_t nativeHandle() const noexcept = 0;
};
