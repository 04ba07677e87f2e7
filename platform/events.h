// What a platform layer tells the program: one call per event, plain values.
// Every call may be made from inside a modal box's loop (ticks keep coming
// while the quit question is open).
#pragma once

#include "platform/platform.h"
#include "ui/click_order.h"

namespace kw {

// The mouse messages the notification-area icon reports (Windows numbering).
inline constexpr int kWmLButtonDown = 513;
inline constexpr int kWmLButtonUp = 514;
inline constexpr int kWmLButtonDblClk = 515;
inline constexpr int kWmRButtonDown = 516;
inline constexpr int kWmRButtonUp = 517;
// The icon's callback message, WM_USER + 100.
inline constexpr unsigned kWmTaskTray = 0x0400 + 100;

class Events {
public:
    virtual ~Events() = default;

    virtual void onTick() = 0;

    // Mouse on the fish window, in window pixels; only where it is not
    // see-through. `isDouble`: the second press of a double-click.
    virtual void onFishMouseDown(MouseButton button, Point local, bool isDouble) = 0;
    virtual void onFishMouseUp(MouseButton button, Point local) = 0;
    virtual void onFishContextMenu(Point screen) = 0;
    // The window system moved the fish window (a drag ended, or is under way).
    virtual void onFishDragged(Point topLeft) = 0;

    virtual void onMenu(MenuCommand command) = 0;

    // A mouse message from the notification-area icon (kWm... above).
    virtual void onTray(int mouseMessage) = 0;
    // The taskbar (tray host) came back: icons must be added again.
    virtual void onTaskbarCreated() = 0;

    // The user changed a control of the settings window.
    virtual void onSettingsChecked(ControlId id, bool checked) = 0;
    virtual void onSettingsTrackPos(ControlId id, int pos) = 0;
    virtual void onSettingsButton(ControlId id) = 0;
    virtual void onSettingsCloseBox() = 0;

    // The session ends or the process was told to stop: end like a quit.
    virtual void onEndSession() = 0;
};

}  // namespace kw
