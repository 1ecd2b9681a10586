/*
 * Opens a child window on an X connection of its own, turns the events queued there into client
 * calls and copies image rectangles to the window. X answers requests late and reports failures
 * through one process-wide handler, so open, present and releaseAll each work inside an error trap
 * and open and present ask it whether the server accepted everything. windowAlive is set by a
 * successful open and cleared once the window is found destroyed or a present fails. From then on
 * nothing is drawn, but the connection stays until close.
 */
#include "editor/zunX11Window.h"

#include "controls/CButtonState.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <bit>

namespace
{
/// One scope in which X errors of one display are counted instead of reaching the process's handler.
/// Scopes nest (two editors, or a scope inside another); errors of other displays go on to the handler
/// that was installed before the outermost scope.
struct ErrorTrapScope
{
    Display* display;
    int errorCount;
    ErrorTrapScope* outer;
    XErrorHandler previous;
};

/// The innermost open scope. Scopes open and close on the effEdit* thread, but the handler can run on
/// any thread that meets an X error while a scope is open, hence atomic.
std::atomic<ErrorTrapScope*> innermostTrap{nullptr};

// Walks from the innermost scope outwards and charges the error to the first scope of the same
// display. When none matches, original ends up as the previous handler of the outermost scope. An
// inner scope's previous is trapErrors itself, so calling that one would recurse.
int trapErrors(Display* display, XErrorEvent* error)
{
    ErrorTrapScope* scope = innermostTrap.load(std::memory_order_acquire);
    XErrorHandler original = nullptr;
    for (; scope; scope = scope->outer)
    {
        if (scope->display == display)
        {
            ++scope->errorCount;
            return 0;
        }
        original = scope->previous;
    }
    return original ? original(display, error) : 0;
}

/// Counts the X errors of display's requests made while it lives; the destructor waits for the server
/// to answer every request (XSync) before it restores the previous handler.
class ScopedErrorTrap
{
public:
    // Links itself in front of the current innermost scope. Traps must therefore end in the
    // reverse order of their creation, which block scoping gives.
    explicit ScopedErrorTrap(Display* display) noexcept
        : scope{display, 0, innermostTrap.load(std::memory_order_relaxed), nullptr}
    {
        scope.previous = XSetErrorHandler(trapErrors);
        innermostTrap.store(&scope, std::memory_order_release);
    }
    ~ScopedErrorTrap()
    {
        // Errors arrive after the call that caused them. Without this wait a late one would reach
        // the restored handler, and Xlib's default handler ends the process.
        XSync(scope.display, False);
        innermostTrap.store(scope.outer, std::memory_order_release);
        XSetErrorHandler(scope.previous);
    }
    // innermostTrap and inner scopes hold the address of this object's scope member, so it must
    // stay where it was built.
    ScopedErrorTrap(const ScopedErrorTrap&) = delete;
    ScopedErrorTrap& operator=(const ScopedErrorTrap&) = delete;

    /// True when every request so far succeeded (waits for the server's answers).
    bool succeeded() noexcept
    {
        // The round trip matters: a request that has merely been queued has not yet had the chance
        // to fail.
        XSync(scope.display, False);
        return scope.errorCount == 0;
    }

private:
    ErrorTrapScope scope;
};

// Eight bits per channel in a 32-bit pixel, 0xRRGGBB. The visual test and the image description in
// present both use these masks, so pixels need no conversion.
constexpr unsigned long kRedMask = 0xff0000;
constexpr unsigned long kGreenMask = 0x00ff00;
constexpr unsigned long kBlueMask = 0x0000ff;

/// XEMBED protocol version 0 with the XEMBED_MAPPED flag: the embedder may show us at once.
constexpr long kXEmbedInfo[2] = {0, 1};

/// X's wheel buttons: 4 away from the user, 5 toward; 6 and 7 (sideways) are not used.
constexpr unsigned int kWheelUp = 4;
constexpr unsigned int kWheelDown = 5;

// Accepts only visuals that take the image's pixels unchanged; a 16-bit visual, for example, is
// refused.
bool isArgbTrueColor(const Visual* visual, int depth)
{
    return visual && visual->c_class == TrueColor && (depth == 24 || depth == 32) &&
           visual->red_mask == kRedMask && visual->green_mask == kGreenMask && visual->blue_mask == kBlueMask;
}

CButtonState modifierBits(unsigned int state)
{
    CButtonState bits = 0;
    if (state & ShiftMask) bits |= kShift;
    if (state & ControlMask) bits |= kControl;
    if (state & Mod1Mask) bits |= kAlt;
    return bits;
}

// Used for motions only, where state lists the buttons being held. Presses and releases report
// their single button through buttonBit instead.
CButtonState heldButtonBits(unsigned int state)
{
    CButtonState bits = 0;
    if (state & Button1Mask) bits |= kLButton;
    if (state & Button2Mask) bits |= kMButton;
    if (state & Button3Mask) bits |= kRButton;
    return bits;
}

/// The toolkit bit of X button 1..3 (left, middle, right); 0 for any other.
CButtonState buttonBit(unsigned int button)
{
    switch (button)
    {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        return 0;
    }
}

/// Accumulates the device-pixel areas of a run of exposures into one bounding box.
struct ExposedArea
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;

    void add(int x, int y, int width, int height)
    {
        // The first area replaces the zeros, which would otherwise stretch the box to the origin.
        // Example: 20 x 20 at (10, 10), then 10 x 10 at (50, 0), gives left 10, top 0, right 60,
        // bottom 30.
        if (!any)
        {
            left = x, top = y, right = x + width, bottom = y + height;
            any = true;
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + width);
        bottom = std::max(bottom, y + height);
    }
};
} // namespace

std::unique_ptr<zunWindow> zunWindow::create()
{
    return std::make_unique<zunX11Window>();
}

zunX11Window::~zunX11Window()
{
    close();
}

bool zunX11Window::open(intptr_t parent, int logicalWidth, int logicalHeight, int windowScale,
                        zunWindowClient& windowClient) noexcept
{
    close();
    if (parent == 0 || logicalWidth <= 0 || logicalHeight <= 0 || windowScale < 1) return false;
    display = XOpenDisplay(nullptr);
    if (!display) return false;

    scale = windowScale;
    windowWidthPx = logicalWidth * scale;
    windowHeightPx = logicalHeight * scale;
    const auto parentWindow = static_cast<Window>(parent);
    bool opened = false;
    {
        ScopedErrorTrap trap(display);
        if (chooseVisual(parentWindow) && trap.succeeded())
        {
            XSetWindowAttributes attributes{};
            attributes.event_mask =
                ButtonPressMask | ButtonReleaseMask | PointerMotionMask | ExposureMask | StructureNotifyMask;
            // With no background the server does not clear exposed areas, so they don't flash
            // before the next present.
            attributes.background_pixmap = None;
            // Needed when the visual differs from the parent's: the default border is copied from
            // the parent, and the server rejects that across depths with BadMatch.
            attributes.border_pixel = 0;
            unsigned long valueMask = CWEventMask | CWBackPixmap | CWBorderPixel;
            // Set only when chooseVisual had to leave the parent's visual. A window of another
            // visual cannot inherit the parent's colormap.
            if (colormap)
            {
                attributes.colormap = colormap;
                valueMask |= CWColormap;
            }
            window = XCreateWindow(display, parentWindow, 0, 0, static_cast<unsigned>(windowWidthPx),
                                   static_cast<unsigned>(windowHeightPx), 0, depth, InputOutput,
                                   static_cast<Visual*>(visual), valueMask, &attributes);
            const Atom xembedInfo = XInternAtom(display, "_XEMBED_INFO", False);
            // Xlib takes format 32 data as an array of long, even where long has 64 bits, hence
            // the type of kXEmbedInfo. The property is set before mapping, so an embedder finds it
            // in time.
            XChangeProperty(display, window, xembedInfo, xembedInfo, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(kXEmbedInfo), 2);
            gc = XCreateGC(display, window, 0, nullptr);
            XMapWindow(display, window);
            // The ids returned above are made on the client side and are nonzero even when the
            // server refuses the request; only this check tells.
            opened = trap.succeeded();
        }
    }
    // Outside the trap's block on purpose: its destructor still uses the display, which releaseAll
    // closes.
    if (!opened)
    {
        releaseAll();
        return false;
    }
    windowAlive = true;
    client = &windowClient;
    XFlush(display);
    return true;
}

// Prefers the parent's visual and otherwise looks for a 24-bit TrueColor one on the parent's
// screen, which needs a colormap of its own. False when the parent cannot be queried or neither
// visual fits.
bool zunX11Window::chooseVisual(unsigned long parent) noexcept
{
    XWindowAttributes parentAttributes{};
    if (!XGetWindowAttributes(display, parent, &parentAttributes)) return false;
    if (isArgbTrueColor(parentAttributes.visual, parentAttributes.depth))
    {
        visual = parentAttributes.visual;
        depth = parentAttributes.depth;
        return true;
    }
    XVisualInfo info{};
    if (!XMatchVisualInfo(display, XScreenNumberOfScreen(parentAttributes.screen), 24, TrueColor, &info) ||
        !isArgbTrueColor(info.visual, info.depth))
        return false;
    visual = info.visual;
    depth = info.depth;
    colormap = XCreateColormap(display, parentAttributes.root, info.visual, AllocNone);
    return true;
}

void zunX11Window::pump() noexcept
{
    if (!display) return;
    ExposedArea exposed;
    bool motionPending = false;
    XMotionEvent lastMotion{};
    // Runs before each press and release and once after the loop, so the client sees the pointer
    // arrive before the button changes. Motions to (5, 5) and (8, 9) followed by a press give, at
    // scale 1, one move to (8, 9) and then the press.
    const auto deliverMotion = [&]
    {
        if (!motionPending) return;
        motionPending = false;
        client->windowMouseMoved(lastMotion.x / scale, lastMotion.y / scale,
                                 heldButtonBits(lastMotion.state) | modifierBits(lastMotion.state));
    };

    // XPending reads what has arrived without blocking; events that come during the loop are taken too.
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        // Also drops whatever follows a DestroyNotify, since window is 0 by then.
        if (event.xany.window != window) continue;
        switch (event.type)
        {
        case MotionNotify:
            lastMotion = event.xmotion;
            motionPending = true;
            break;
        case ButtonPress:
        {
            deliverMotion();
            const XButtonEvent& press = event.xbutton;
            const CButtonState bits = modifierBits(press.state);
            // X reports a wheel notch as a press and release of button 4 or 5. The press makes the
            // wheel call; the release has no toolkit bit and is ignored below.
            if (press.button == kWheelUp || press.button == kWheelDown)
                client->windowWheel(press.x / scale, press.y / scale, press.button == kWheelUp ? 1.0f : -1.0f,
                                    bits);
            else if (const CButtonState button = buttonBit(press.button))
                client->windowMouseDown(press.x / scale, press.y / scale, button | bits);
            break;
        }
        case ButtonRelease:
        {
            deliverMotion();
            const XButtonEvent& release = event.xbutton;
            if (const CButtonState button = buttonBit(release.button))
                client->windowMouseUp(release.x / scale, release.y / scale,
                                      button | modifierBits(release.state));
            break;
        }
        case Expose:
            exposed.add(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
            break;
        case ConfigureNotify:
            // Keeps the real size, which the host may have changed, for the clipping in
            // toDeviceRect.
            windowWidthPx = event.xconfigure.width;
            windowHeightPx = event.xconfigure.height;
            break;
        case DestroyNotify:
            windowAlive = false;
            // The id is no longer ours, so releaseAll must not destroy it again.
            window = 0;
            break;
        default:
            break;
        }
    }
    deliverMotion();
    // Left and top round down, right and bottom round up, so partly exposed logical pixels are
    // included. At scale 2, device columns 3 to 7 become logical 1 to 4, which covers device 2 to
    // 8.
    if (exposed.any && windowAlive)
        client->windowExposed({exposed.left / scale, exposed.top / scale, (exposed.right + scale - 1) / scale,
                               (exposed.bottom + scale - 1) / scale});
}

// Scales a logical rectangle and clips it to both the image and the window; false when nothing is
// left. At scale 2, {299, 60, 326, 87} becomes x 598, y 120, 54 wide and 54 high.
bool zunX11Window::toDeviceRect(const CRect& rect, const CPixelImage& image, int& x, int& y, int& width,
                                int& height) const noexcept
{
    const int right = std::min({rect.right * scale, image.width(), windowWidthPx});
    const int bottom = std::min({rect.bottom * scale, image.height(), windowHeightPx});
    x = std::max(rect.left * scale, 0);
    y = std::max(rect.top * scale, 0);
    width = right - x;
    height = bottom - y;
    return width > 0 && height > 0;
}

void zunX11Window::present(const CPixelImage& image, const CRect* rects, int count) noexcept
{
    if (!display || !windowAlive || count <= 0 || image.isEmpty()) return;

    // The image's own memory, described in place: XInitImage allocates nothing.
    XImage source{};
    source.width = image.width();
    source.height = image.height();
    source.format = ZPixmap;
    source.data = const_cast<char*>(reinterpret_cast<const char*>(image.data()));
    // Pixels are 32-bit words in this machine's byte order; Xlib swaps them if the server's order
    // differs.
    source.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    source.bitmap_unit = 32;
    source.bitmap_bit_order = source.byte_order;
    source.bitmap_pad = 32;
    // Must equal the window's depth, 24 or 32, or XPutImage fails with BadMatch. Each pixel takes
    // 32 bits in either case.
    source.depth = depth;
    source.bytes_per_line = image.stride();
    source.bits_per_pixel = 32;
    source.red_mask = kRedMask;
    source.green_mask = kGreenMask;
    source.blue_mask = kBlueMask;
    if (!XInitImage(&source)) return;

    ScopedErrorTrap trap(display);
    for (int i = 0; i < count; ++i)
    {
        int x, y, width, height;
        // Source and destination share x and y because the image mirrors the whole window.
        if (toDeviceRect(rects[i], image, x, y, width, height))
            XPutImage(display, window, gc, &source, x, y, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    }
    // A refused request, for instance because the host has destroyed the parent, stops all further
    // drawing until the window is opened again.
    if (!trap.succeeded()) windowAlive = false;
}

void zunX11Window::close() noexcept
{
    if (!display) return;
    releaseAll();
}

// Shared by close and a failed open, so any resource may be unset, but display must be open.
// Resetting every handle lets the next open start fresh.
void zunX11Window::releaseAll() noexcept
{
    {
        // The inner block ends the trap, with its final XSync, before the connection is closed.
        ScopedErrorTrap trap(display);
        if (gc) XFreeGC(display, gc);
        // The host may have destroyed its parent, and our window with it, already.
        if (window) XDestroyWindow(display, window);
        if (colormap) XFreeColormap(display, colormap);
    }
    XCloseDisplay(display);
    display = nullptr;
    window = 0;
    colormap = 0;
    gc = nullptr;
    visual = nullptr;
    windowAlive = false;
    client = nullptr;
}
