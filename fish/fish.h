// The fish: the program's main window and everything the fish does. A
// platform shows it in a window of its own (a layer's FishWindow).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fish/flight.h"
#include "fish/pictures.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "settings_file/settings.h"
#include "ui/click_order.h"
#include "ui/timer.h"

namespace kw {

class Fish {
public:
    // `settings` are the program's live settings; `showSettings` shows the
    // settings window (menu item, tray double-click).
    Fish(Platform& platform, const Settings& settings, std::function<void()> showSettings);

    // Creation: the window at the top-left corner facing left, the tray icon,
    // and the timer whose first tick comes a second later. When the platform
    // cannot make the window, its reason, and nothing else is done; empty
    // when it was made.
    std::string create();
    // Destruction: the tray icon goes with the window.
    void destroy();

    // One movement tick, with the pointer where the platform found it
    // (fish/movement.cpp; the rules are the flight's, fish/flight.cpp).
    void tick(Point pointer);
    // A held fish waits for the pointer to move instead of ticking.
    void pointerMoved();

    // Sleep, quit and drag (fish/actions.cpp).
    void toggleSleep();
    void openSettings();
    void quitByDoubleClick(bool undoClick);
    void quitFromMenu();
    void close();

    // Out of sight while a full-screen window has the focus: the window
    // hidden where it is and the timer suspended; back as it was when let go
    // (asleep stays asleep, a waiting fish looks at the pointer again). Never
    // saved: a program that ends meanwhile starts with the fish in sight.
    void setOutOfTheWay(bool out);

    // The monitors changed: a sleeping fish that they no longer show whole is
    // brought wholly inside the nearest one (fish/monitors.cpp).
    void monitorsChanged(const std::vector<Rect>& monitors);
    bool outOfTheWay() const { return outOfTheWay_; }

    // Mouse input on the window, sorted into the clicks, double-clicks and
    // drags of the fish's body and of its sleep mark (fish/mouse.cpp).
    void mouseDown(MouseButton button, Point local, bool isDouble);
    void mouseUp(MouseButton button, Point local);
    void dragged(Point topLeft);

    // Notification-area icon (fish/tray.cpp).
    void trayInput(TrayInput input);
    void trayContextMenu(Point screen);
    void taskbarCreated();
    bool trayIconShown() const { return trayIconShown_; }

    // ---- movement ----------------------------------------------------------
    Timer timer;  // enabled while awake; its period is the phase; paused
                  // while the fish waits for the pointer
    // Uniform over {0, 1, 2}; seeded once from the clock at creation.
    std::function<int()> drawOneOfThree;
    const Flight& flight() const { return flight_; }

    // ---- window state ------------------------------------------------------
    int left() const { return flight_.corner().x; }
    int top() const { return flight_.corner().y; }
    Pose pose() const { return pose_; }
    // The scale of the screen the window's corner was on at the last tick:
    // the pictures are enlarged by it, and every length of the movement.
    int scale() const { return scale_; }
    bool sleepMarkShown() const { return sleepMarkShown_; }
    bool asleep() const { return !timer.enabled(); }
    bool closed() const { return closed_; }

private:
    enum class Target { None, Body, SleepMark };

    void startDrag(MouseButton button);
    void setPose(Pose pose);
    void show(Pose pose, bool sleepMarkShown);
    void followScreenScale();
    Target hitTest(Point local) const;
    Rect rectOf(Target target) const;

    Platform& platform_;
    const Settings& settings_;
    std::function<void()> showSettings_;
    const Pictures& pictures_;
    Flight flight_;
    Pose pose_ = Pose::FacingLeft;
    int scale_ = 1;
    bool sleepMarkShown_ = false;
    int shownFrame_ = -1;
    bool closed_ = false;
    bool outOfTheWay_ = false;
    bool trayIconShown_ = false;
    ClickOrder<Target> clicks_;
    bool lastClickToggled_ = false;  // the last left release was a click
};

}  // namespace kw
