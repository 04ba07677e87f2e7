// The fish window: a plain X11 window on a connection of its own, shaped to
// the opaque pixels of the frame it shows. It reports raw mouse input; the
// core decides the rest.
//
// Why not a QWidget: every tick moves the window, and on Qt's connection each
// move wakes Qt's event-reader thread and brings a ConfigureNotify back
// through Qt's queue (dozens of syscalls and several thread switches a tick).
// On our own Xlib connection a move is one buffered request, and nothing
// comes back; every move of the window goes out on it. Qt keeps the event
// loop, the menus, the boxes, the settings window and the tray; the movement
// timer reads the pointer at each tick on a connection of its own
// (x11_tick_clock.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events.h"

struct _XDisplay;
union _XEvent;

namespace kw::x11 {

class FishWindow final {
public:
    // Opens a connection to `displayName` (null: $DISPLAY), makes the window
    // (hidden) and uploads every frame; null when any of that fails, and
    // `failure` says why ("X11: cannot open display \":3\"").
    static std::unique_ptr<FishWindow> create(Events& events, const char* displayName,
                                              const std::string& caption,
                                              const std::vector<Image>& frames,
                                              std::string& failure);
    ~FishWindow();
    FishWindow(const FishWindow&) = delete;
    FishWindow& operator=(const FishWindow&) = delete;

    // Maps the window, above the others and out of the taskbar and pager
    // (set before every map: the window manager drops _NET_WM_STATE on unmap).
    void show();
    // Withdrawn where it is; show() maps it again.
    void hide();
    // Above the other windows (the usual) or among them: a box the program
    // shows must not have the fish over it.
    void setAbove(bool above);
    void showFrame(int frame);
    // The same frames at another scale: the window takes their size.
    bool replaceFrames(const std::vector<Image>& frames);
    void moveTo(int left, int top);
    void foreground();
    void startDrag();
    // Where the pointer is now, asked on the window's own connection; none
    // while it is on another X screen, where the server gives no place on ours.
    std::optional<Point> pointerPosition();
    // Where the window's top-left corner is now, as the server has it.
    Point position();
    // Events::onPointerMoved once, at the next move of a pointing device.
    void watchPointerOnce();

    // The window's own connection, for a watch that shares its event pump;
    // the filter sees every event first and keeps the ones it returns true for.
    _XDisplay* display();
    unsigned long window() const;
    void setEventFilter(std::function<bool(const _XEvent&)> filter);

private:
    explicit FishWindow(Events& events);

    struct X;  // Xlib state; Xlib's macros stay in the .cpp
    std::unique_ptr<X> x_;
};

}  // namespace kw::x11
