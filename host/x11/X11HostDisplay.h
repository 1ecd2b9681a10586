#pragma once
// What a Linux host does with X around a plug-in's editor, for the window tests: its own connection to
// the server, a top-level parent window to embed into, synthetic pointer and key input through the XTest
// extension, the server's exact client count through the X-Resource extension, and pixels read back
// from a window. While one lives, every X error of the process is counted here instead of ending the
// process (Xlib's default), so a test can assert that there were none. Main thread.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

class X11HostDisplay final
{
public:
    /// Connects to displayName (such as ":93"); isOpen() tells whether it worked.
    explicit X11HostDisplay(const std::string& displayName);
    ~X11HostDisplay();
    X11HostDisplay(const X11HostDisplay&) = delete;
    X11HostDisplay& operator=(const X11HostDisplay&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }

    /// A mapped top-level window of width x height at the screen's origin; 0 on failure.
    unsigned long createParentWindow(int width, int height);
    void destroyWindow(unsigned long window);
    /// Unmaps and maps window again: what it showed is lost and the server asks for it anew.
    void hideAndShow(unsigned long window);
    /// The children of window, bottom to top.
    std::vector<unsigned long> children(unsigned long window);
    /// The window's width and height in pixels; (0, 0) when it is not a window.
    std::pair<int, int> windowSize(unsigned long window);
    /// Makes window width x height pixels, as a host does when the editor asks for another size.
    void resizeWindow(unsigned long window, int width, int height);

    /// Which kinds of event any client selects on window (X's all_event_masks).
    struct EventSelection
    {
        bool keys = false;
        bool focus = false;
        bool buttons = false;
        bool motion = false;
        bool exposure = false;
    };
    EventSelection eventsSelectedOn(unsigned long window);
    /// The window's _XEMBED_INFO property (version, flags), empty when it has none.
    std::vector<long> xembedInfo(unsigned long window);
    /// The window that has the keyboard focus (PointerRoot and None are 1 and 0).
    unsigned long inputFocus();

    /// Clients connected to the server now, this one included.
    int clientCount();
    /// X errors of every connection in the process since the first X11HostDisplay was made.
    static int errorCount() noexcept;

    /// Moves the pointer to (x, y) of window; the server sends the motion to whoever is there.
    void movePointer(unsigned long window, int x, int y);
    /// X button 1 (left), 2, 3, 4 and 5 (wheel) down or up at the pointer.
    void pressButton(unsigned int button);
    void releaseButton(unsigned int button);
    /// Holds or lets go of a key by its keysym (XK_Shift_L, XK_Control_L).
    void pressKey(unsigned long keysym);
    void releaseKey(unsigned long keysym);
    /// Waits until the server has handled every request of this connection.
    void sync();

    /// The window's pixels as 0x00RRGGBB, row by row, for its area (0, 0, width, height); empty on failure.
    std::vector<uint32_t> readPixels(unsigned long window, int width, int height);

private:
    _XDisplay* display = nullptr;
};
