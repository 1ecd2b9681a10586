/*
 * Plays the host's side of an X11 embedding: it creates a parent window, changes it, reads back
 * window state and pixels, and sends pointer and key input through XTest. Methods that change a
 * window or send input end with XSync, so the server has handled the request, and any error has
 * been counted, when they return. That says nothing about whether another client has reacted yet.
 * Errors go into one counter for the whole process and are not tied to the call that caused them.
 * Most methods need a connection that opened.
 */
#include "host/x11/X11HostDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>

#include <atomic>

namespace
{
// Atomic because Xlib runs the handler on whichever thread is reading from the connection. Relaxed
// order is enough, as the number guards no other data.
std::atomic<int> errorsSeen{0};

// Takes the place of Xlib's default handler, which prints the error and ends the process. Xlib
// ignores the return value.
int countError(Display*, XErrorEvent*)
{
    errorsSeen.fetch_add(1, std::memory_order_relaxed);
    return 0;
}
} // namespace

X11HostDisplay::X11HostDisplay(const std::string& displayName)
{
    // The handler belongs to the process, not to a connection, so errors on other Xlib connections
    // in this process are counted too.
    XSetErrorHandler(countError);
    display = XOpenDisplay(displayName.c_str());
}

X11HostDisplay::~X11HostDisplay()
{
    if (display) XCloseDisplay(display);
}

// A running total that is never reset. To test one step, compare the values before and after it.
int X11HostDisplay::errorCount() noexcept
{
    return errorsSeen.load(std::memory_order_relaxed);
}

unsigned long X11HostDisplay::createParentWindow(int width, int height)
{
    if (!display) return 0;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    attributes.event_mask = StructureNotifyMask;
    const Window window =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel | CWEventMask, &attributes);
    XMapWindow(display, window);
    // False keeps events that are already queued; True would throw them away.
    XSync(display, False);
    return window;
}

void X11HostDisplay::destroyWindow(unsigned long window)
{
    XDestroyWindow(display, window);
    XSync(display, False);
}

std::pair<int, int> X11HostDisplay::windowSize(unsigned long window)
{
    XWindowAttributes attributes{};
    // A size of 0 by 0 therefore stands for a missing connection or a failed query.
    if (!display || !XGetWindowAttributes(display, window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

void X11HostDisplay::resizeWindow(unsigned long window, int width, int height)
{
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
}

void X11HostDisplay::hideAndShow(unsigned long window)
{
    XUnmapWindow(display, window);
    // Has the server finish the unmap before the map request is sent.
    XSync(display, False);
    XMapWindow(display, window);
    XSync(display, False);
}

std::vector<unsigned long> X11HostDisplay::children(unsigned long window)
{
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<unsigned long> result;
    if (XQueryTree(display, window, &root, &parent, &list, &count))
    {
        // A window without children gives a null list and a count of 0, which makes an empty
        // range.
        result.assign(list, list + count);
        if (list) XFree(list);
    }
    return result;
}

X11HostDisplay::EventSelection X11HostDisplay::eventsSelectedOn(unsigned long window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    // This mask joins the selections of all clients, so it shows what another connection has asked
    // for. your_event_mask would cover only this one.
    const long masks = attributes.all_event_masks;
    // For keys either press or release is enough, but buttons count only when both are selected.
    return {(masks & (KeyPressMask | KeyReleaseMask)) != 0, (masks & FocusChangeMask) != 0,
            (masks & (ButtonPressMask | ButtonReleaseMask)) == (ButtonPressMask | ButtonReleaseMask),
            (masks & PointerMotionMask) != 0, (masks & ExposureMask) != 0};
}

std::vector<long> X11HostDisplay::xembedInfo(unsigned long window)
{
    const Atom name = XInternAtom(display, "_XEMBED_INFO", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> info;
    // Asks for at most two 32-bit items, which in XEMBED are the protocol version and the flags. A
    // missing property is still a Success but has format 0, so the result stays empty.
    if (XGetWindowProperty(display, window, name, 0, 2, False, AnyPropertyType, &type, &format, &count,
                           &remaining, &data) == Success &&
        data && format == 32)
    {
        // Xlib delivers format 32 data as an array of long, even where a long has 64 bits, so
        // reading it as int32_t would give wrong items there.
        const long* values = reinterpret_cast<const long*>(data);
        info.assign(values, values + count);
    }
    if (data) XFree(data);
    return info;
}

unsigned long X11HostDisplay::inputFocus()
{
    Window focus = 0;
    int revert = 0;
    // The result need not be a window: it can also be None (0) or PointerRoot (1).
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

// Counts every client of the X server, this connection included, so a leak shows as a difference
// between two calls. -1 means the query failed.
int X11HostDisplay::clientCount()
{
    int count = 0;
    XResClient* clients = nullptr;
    if (!XResQueryClients(display, &count, &clients)) return -1;
    if (clients) XFree(clients);
    return count;
}

void X11HostDisplay::movePointer(unsigned long window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest moves the pointer in root coordinates. For a window whose origin is at (100, 50) on
    // the root, the point (10, 20) becomes (110, 70).
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
}

void X11HostDisplay::pressButton(unsigned int button)
{
    // The press lands wherever the pointer is, so call movePointer first. The button stays down
    // until releaseButton.
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void X11HostDisplay::releaseButton(unsigned int button)
{
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void X11HostDisplay::pressKey(unsigned long keysym)
{
    // XTest wants a keycode, and no modifier is added: where "a" and "A" share a key, a capital
    // needs Shift pressed separately. The event goes to the window with the input focus.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), True, CurrentTime);
    XSync(display, False);
}

void X11HostDisplay::releaseKey(unsigned long keysym)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), False, CurrentTime);
    XSync(display, False);
}

void X11HostDisplay::sync()
{
    XSync(display, False);
}

std::vector<uint32_t> X11HostDisplay::readPixels(unsigned long window, int width, int height)
{
    std::vector<uint32_t> pixels;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // Reading fails, for example, when the window isn't viewable or the area reaches beyond it.
    // The caller then gets an empty vector.
    if (!image) return pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    // Stores rows from the top, each from left to right, so pixel (x, y) is at y * width + x: with
    // width 100, (3, 2) is item 203. The mask keeps the low 24 bits, so an unused or alpha byte
    // can't upset a comparison.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xffffffu);
    XDestroyImage(image);
    return pixels;
}
