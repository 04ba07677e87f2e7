// The fish window's X state, shared by the files that make up the window:
// x11_fish_window.cpp (the window, its frames and shape), _hints.cpp (what
// it tells the window manager), _input.cpp (clicks, drags, double-clicks),
// _raw_motion.cpp (the watch for the pointer's next move) and _events.cpp
// (the connection's event pump). Private to them, so that Xlib's macros stay
// out of x11_fish_window.h.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/x11/x11_fish_window.h"

// Xlib after Qt: its macros (None, Bool, Status...) would break Qt's headers.
#include "platform/linux/x11/x11_xlib.h"

namespace kw::x11 {

inline constexpr long kBaseMask = ButtonPressMask | ButtonReleaseMask;

// _NET_WM_MOVERESIZE: move with the keyboard-less pointer, started by an
// application.
inline constexpr long kMoveResizeMove = 8;
inline constexpr long kSourceApplication = 1;

struct FishWindow::X {
    Events& events;
    Display* display = nullptr;
    Window root = 0;
    Window window = 0;
    int width = 0;
    int height = 0;
    std::vector<Pixmap> pixmaps;
    std::vector<std::vector<XRectangle>> shapes;
    std::unique_ptr<QSocketNotifier> notifier;
    bool drainPosted = false;
    std::function<bool(const XEvent&)> filter;  // sees every event first
    std::string failure;                        // why the creation failed

    // XInput2's major opcode; 0 when the server has no XInput 2.
    int xinputOpcode = 0;
    bool watchingPointer = false;
    bool above = true;  // always on top, but while a box is shown
    // Where the program last put the window's corner.
    int placedLeft = 0;
    int placedTop = 0;

    // Off: every move is our own. System: the window manager moves the
    // window (from startDrag until the next moveTo). Manual: no window
    // manager; we follow the mouse until the button is released.
    enum class Drag { Off, System, Manual };
    Drag drag = Drag::Off;
    int grabOffsetX = 0;
    int grabOffsetY = 0;

    // Every atom we use, interned in one round trip.
    enum AtomName {
        WmDeleteWindow,
        Utf8String,
        NetWmName,
        NetWmPid,
        MotifWmHints,
        NetWmWindowType,
        NetWmWindowTypeNormal,
        NetWmState,
        NetWmStateAbove,
        NetWmStateSkipTaskbar,
        NetWmStateSkipPager,
        NetWmMoveResize,
        NetSupported,
        NetSupportingWmCheck,
        NetWmUserTime,
        CompositorShadow,
        GtkFrameExtents,
        WmTakeFocus,
        AtomCount
    };
    Atom atoms[AtomCount] = {};

    // The last press, for the double-click and for the drag.
    XButtonEvent lastPress{};
    bool lastPressCounts = false;  // could be the first of a double-click

    Atom atom(AtomName name) const { return atoms[name]; }

    explicit X(Events& e) : events(e) {}
    ~X();

    // x11_fish_window.cpp: creation, step by step (each false step ends
    // it), the frames, the window's state and place.
    bool connect(const char* displayName);
    bool createWindow(const std::vector<Image>& frames);
    bool uploadFrames(const std::vector<Image>& frames);
    bool upload(const Image& frame, GC gc);
    void freeFrames();
    void setState();
    void sendToRoot(Atom type, long l0, long l1, long l2, long l3, long l4);
    void rootPosition(int& x, int& y);

    // x11_fish_window_hints.cpp
    void setProperties(const std::string& caption);
    void setSizeHints();
    void markNoShadow(Window target);
    void onReparent(const XReparentEvent& e);

    // x11_fish_window_input.cpp
    void onButtonPress(const XButtonEvent& e);
    void onButtonRelease(const XButtonEvent& e);
    void onMotion(const XMotionEvent& e);
    void onConfigure(const XConfigureEvent& e);
    void onClientMessage(const XClientMessageEvent& e);
    bool windowManagerMoves();

    // x11_fish_window_raw_motion.cpp
    void findXInput();
    void selectRawMotion(bool on);
    void reportPointerMoved();
    void onGenericEvent(const XGenericEventCookie& e);

    // x11_fish_window_events.cpp
    void watchConnection();
    void drain();
    void postDrain();
    void dispatch(XEvent& event);
};

}  // namespace kw::x11
