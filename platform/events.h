// What a platform layer tells the program: one call per event, plain values.
// Every call may be made from inside a modal box's loop (ticks keep coming
// while the quit question is open).
#pragma once

#include <vector>

#include "platform/platform.h"
#include "ui/geometry.h"

namespace kw {

// What the user did on the notification-area icon (its context menu is
// Events::onTrayContextMenu).
enum class TrayInput {
    Click,        // a single left click: nothing happens
    DoubleClick,  // opens the settings window
};

class Events {
public:
    virtual ~Events() = default;

    // The movement timer's tick, with the pointer where it was when the tick
    // came due (screen pixels).
    virtual void onTick(Point pointer) = 0;
    // The pointer moved somewhere on the screen, after watchPointerOnce().
    virtual void onPointerMoved() = 0;

    // Mouse on the fish window, in window pixels; only where it is not
    // see-through. `isDouble`: the second press of a double-click.
    virtual void onFishMouseDown(MouseButton button, Point local, bool isDouble) = 0;
    virtual void onFishMouseUp(MouseButton button, Point local) = 0;
    virtual void onFishContextMenu(Point screen) = 0;
    // The window system moved the fish window (a drag ended, or is under way).
    virtual void onFishDragged(Point topLeft) = 0;

    virtual void onMenu(MenuCommand command) = 0;

    virtual void onTray(TrayInput input) = 0;
    // The right button's press on the icon: the menu, at the pointer.
    virtual void onTrayContextMenu(Point screen) = 0;
    // The taskbar (tray host) came back: icons must be added again.
    virtual void onTaskbarCreated() = 0;

    // The user changed a control of the settings window.
    virtual void onSettingsChecked(ControlId id, bool checked) = 0;
    virtual void onSettingsTrackPos(ControlId id, int pos) = 0;
    virtual void onSettingsButton(ControlId id) = 0;
    virtual void onSettingsCloseBox() = 0;

    // After Platform::watchFullScreen: the window with the focus became
    // full-screen (true), or stopped being it: it left full-screen, lost the
    // focus or closed (false).
    virtual void onFullScreenChanged(bool fullScreen) = 0;

    // Monitors were added, removed, moved or resized: every monitor's
    // rectangle as it is now (screen pixels).
    virtual void onMonitorsChanged(const std::vector<Rect>& monitors) = 0;

    // The session ends or the process was told to stop: end like a quit.
    virtual void onEndSession() = 0;
};

}  // namespace kw
