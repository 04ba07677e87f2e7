// Whether the window that has the focus is full-screen, on an X11 desktop
// with an EWMH window manager: the active window (_NET_ACTIVE_WINDOW on the
// root window, the client window, not its frame) carries
// _NET_WM_STATE_FULLSCREEN. Maximised (_NET_WM_STATE_MAXIMIZED_*) is not
// full-screen, nor is a full-screen window that is minimised
// (_NET_WM_STATE_HIDDEN).
//
// Driven by events only: the owner's event pump hands every event of the
// connection to handle(). No timer, no thread; while nothing changes on the
// desktop the watch costs nothing.
#pragma once

#include <functional>

#include <X11/Xlib.h>

namespace kw::x11 {

class FullScreenWatch {
public:
    // Called with the new answer each time it changes (the first answer
    // counts as a change only when it is true).
    using Callback = std::function<void(bool fullScreen)>;
    // The program's own windows: never full-screen, and never watched (their
    // events are the owner's).
    using IsOwnWindow = std::function<bool(Window)>;

    // `display` stays the owner's; it must outlive the watch.
    FullScreenWatch(Display* display, Callback onChange, IsOwnWindow isOwn);
    // Takes back every event selection the watch made, and only those.
    ~FullScreenWatch();
    FullScreenWatch(const FullScreenWatch&) = delete;
    FullScreenWatch& operator=(const FullScreenWatch&) = delete;

    // Asks the X server for the events (PropertyNotify on the root window and
    // on the active window, DestroyNotify of a full-screen active window) and
    // looks once: the callback hears at once when a full-screen window
    // already has the focus. The callback must not destroy the watch.
    void start();

    // One event of the connection, from the owner's pump. True when it came
    // only because the watch asked for it: the owner should not look at it
    // further (a ConfigureNotify of another program's window, say).
    bool handle(const XEvent& event);

    bool fullScreen() const { return told_; }

private:
    enum AtomName {
        NetActiveWindow,
        NetWmState,
        NetWmStateFullscreen,
        NetWmStateHidden,
        AtomCount
    };

    // `activeChanged`: the root window said the active window changed.
    void update(bool activeChanged);
    bool askedOnlyByUs(const XEvent& event) const;
    Window readActiveWindow() const;
    bool hasFullScreenState(Window window) const;
    bool selectOnActive(long mask);
    void tell(bool fullScreen);

    Display* display_;
    Window root_;
    Callback onChange_;
    IsOwnWindow isOwn_;
    Atom atoms_[AtomCount] = {};
    bool started_ = false;
    long rootMaskBefore_ = 0;  // what the owner had selected on the root window
    Window active_ = 0;        // the active window as last read; 0: none
    long activeMask_ = 0;      // what the watch selects on it
    bool told_ = false;
};

}  // namespace kw::x11
