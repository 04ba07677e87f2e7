// The fish window's mouse input: presses and releases for the core, the
// double-click's timing, and the two ways of dragging the fish.
#include <QApplication>
#include <QStyleHints>
#include <algorithm>
#include <cstdlib>
#include <optional>

// Xlib after Qt: its macros (None, Bool, Status...) would break Qt's headers.
#include "platform/linux/x11/x11_fish_window_state.h"

#include <X11/Xatom.h>

namespace kw::x11 {

namespace {

std::optional<MouseButton> toButton(unsigned button) {
    switch (button) {
    case Button1: return MouseButton::Left;
    case Button3: return MouseButton::Right;
    case Button2: return MouseButton::Middle;
    default: return std::nullopt;  // the wheel and the side buttons
    }
}

}  // namespace

void FishWindow::X::onButtonPress(const XButtonEvent& e) {
    // A modal box disables the program's other windows: a click here does
    // nothing while one is open (ticks go on).
    if (QApplication::activeModalWidget() != nullptr) return;
    const auto button = toButton(e.button);
    if (!button) return;

    // The second left press close in time and place is the double-click's;
    // the third is a plain press again.
    bool isDouble = false;
    if (*button == MouseButton::Left) {
        const QStyleHints* hints = QGuiApplication::styleHints();
        const int distance = hints->mouseDoubleClickDistance();
        isDouble = lastPressCounts &&
                   e.time - lastPress.time < static_cast<Time>(hints->mouseDoubleClickInterval()) &&
                   std::abs(e.x_root - lastPress.x_root) <= distance &&
                   std::abs(e.y_root - lastPress.y_root) <= distance;
        lastPressCounts = !isDouble;
        lastPress = e;
    } else {
        lastPressCounts = false;
    }

    if (*button == MouseButton::Right) {
        // The menu opens on Qt's connection and must grab the pointer there:
        // our press's own grab would refuse it. Synced, not only sent: the
        // server takes the requests of two connections in no set order, and
        // on a busy machine Qt's grab could come first and fail.
        XUngrabPointer(display, e.time);
        XSync(display, False);
    }
    events.onFishMouseDown(*button, {e.x, e.y}, isDouble);
    if (*button == MouseButton::Right) events.onFishContextMenu({e.x_root, e.y_root});
}

void FishWindow::X::onButtonRelease(const XButtonEvent& e) {
    if (drag == Drag::Manual && e.button == Button1) {
        XUngrabPointer(display, e.time);
        XFlush(display);
        drag = Drag::Off;
    }
    if (QApplication::activeModalWidget() != nullptr) return;
    if (auto button = toButton(e.button)) events.onFishMouseUp(*button, {e.x, e.y});
}

void FishWindow::X::onMotion(const XMotionEvent& e) {
    if (drag != Drag::Manual) return;
    // Only the latest place matters.
    XEvent next;
    XMotionEvent last = e;
    while (XCheckTypedWindowEvent(display, window, MotionNotify, &next)) last = next.xmotion;
    const int left = last.x_root - grabOffsetX;
    const int top = last.y_root - grabOffsetY;
    XMoveWindow(display, window, left, top);
    XFlush(display);
    events.onFishDragged({left, top});
}

// Only moves the window manager made during a drag are news to the core; a
// late ConfigureNotify of our own earlier moveTo must not pull the fish back.
void FishWindow::X::onConfigure(const XConfigureEvent& e) {
    if (drag != Drag::System) return;
    // The window manager's own (synthetic) notices are in root coordinates;
    // the server's are relative to the frame it put us in.
    int x = e.x, y = e.y;
    if (!e.send_event) rootPosition(x, y);
    events.onFishDragged({x, y});
}

// WM_TAKE_FOCUS is declined by leaving it unanswered.
void FishWindow::X::onClientMessage(const XClientMessageEvent& e) {
    if (e.format == 32 && static_cast<Atom>(e.data.l[0]) == atom(WmDeleteWindow))
        events.onEndSession();
}

// Called from the left press on the mark, while our press still holds the
// pointer.
void FishWindow::startDrag() {
    X& x = *x_;
    const XButtonEvent& press = x.lastPress;
    if (x.windowManagerMoves()) {
        // The window manager must be able to grab the pointer: let go of the
        // press's own grab first.
        x.drag = X::Drag::System;
        XSelectInput(x.display, x.window, kBaseMask | StructureNotifyMask);
        XUngrabPointer(x.display, press.time);
        x.sendToRoot(x.atom(X::NetWmMoveResize), press.x_root, press.y_root, kMoveResizeMove,
                     Button1, kSourceApplication);
        XFlush(x.display);
        return;
    }
    // No window manager to ask: follow the mouse ourselves.
    x.drag = X::Drag::Manual;
    x.grabOffsetX = press.x;
    x.grabOffsetY = press.y;
    XGrabPointer(x.display, x.window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, press.time);
    XFlush(x.display);
}

// A window manager that says it moves windows for their clients: its check
// window names itself, and _NET_SUPPORTED lists _NET_WM_MOVERESIZE.
bool FishWindow::X::windowManagerMoves() {
    auto checkWindow = [this](Window w) -> Window {
        const auto found = readProperty(display, w, atom(NetSupportingWmCheck), XA_WINDOW, 1);
        return found.empty() ? 0 : found.front();
    };
    const Window check = checkWindow(root);
    if (check == 0 || checkWindow(check) != check) return false;
    const auto supported = readProperty(display, root, atom(NetSupported), XA_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), atom(NetWmMoveResize)) != supported.end();
}

}  // namespace kw::x11
