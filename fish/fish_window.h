// The fish window: the program's main window and everything the fish does.
#pragma once

#include <cstdint>
#include <functional>

#include "fish/pictures.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "settings_file/settings.h"
#include "ui/click_order.h"
#include "ui/timer.h"

namespace kw {

// What the fish is doing, as the movement timer's period says it: the period
// is the state, and the ticks obey it.
enum class Phase {
    Moving,    // any other period: the settings' interval, or the first second
    Stopped,   // at an arc end, normal pose
    Punching,  // punching (facing right) or blinking (facing left)
};

class FishWindow {
public:
    // `settings` are the program's live settings; `showSettings` shows the
    // settings window (menu item, tray double-click).
    FishWindow(Platform& platform, const Settings& settings, std::function<void()> showSettings);

    // Creation: the window at the top-left corner facing left, the tray icon,
    // and the timer whose first tick comes a second later. False when the
    // platform cannot make the window: then nothing else is done.
    bool create();
    // Destruction: the tray icon goes with the window.
    void destroy();

    // One movement tick (fish/movement.cpp).
    void tick();
    Phase phase() const;
    // A held fish waits for the pointer to move instead of ticking.
    void pointerMoved();

    // Sleep, quit and drag (fish/actions.cpp).
    void toggleSleep();
    void openSettings();
    void quitByDoubleClick(bool undoClick);
    void quitFromMenu();
    void close();

    // Mouse input on the window, sorted into the clicks, double-clicks and
    // drags of the fish's body and of its sleep mark (fish/mouse.cpp).
    void mouseDown(MouseButton button, Point local, bool isDouble);
    void mouseUp(MouseButton button, Point local);
    void dragged(Point topLeft);

    // Notification-area icon (fish/tray.cpp).
    void trayInput(TrayInput input);
    void taskbarCreated();
    bool trayIconShown() const { return trayIconShown_; }

    // ---- movement state ----------------------------------------------------
    bool facingRight = false;
    bool driftingDown = false;
    int lastSwing = 0;  // the swing applied at the previous moving tick, in
                        // units of the screen scale
    Timer timer;        // enabled while awake; its period is the phase;
                        // paused while the fish waits for the pointer

    // Uniform over {0, 1, 2}; seeded once from the clock at creation.
    std::function<int()> drawOneOfThree;

    // ---- window state ------------------------------------------------------
    int left() const { return left_; }
    int top() const { return top_; }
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
    void moveTo(int left, int top);
    void followScreenScale();
    Target hitTest(Point local) const;
    Rect rectOf(Target target) const;

    Platform& platform_;
    const Settings& settings_;
    std::function<void()> showSettings_;
    const Pictures& pictures_;
    int left_ = 0;
    int top_ = 0;
    Pose pose_ = Pose::FacingLeft;
    int scale_ = 1;
    bool sleepMarkShown_ = false;
    int shownFrame_ = -1;
    bool closed_ = false;
    bool trayIconShown_ = false;
    ClickOrder<Target> clicks_;
    bool lastClickToggled_ = false;  // the last left release was a click
};

// s = |trunc(sin(left / 15) × 25)|, in extended precision.
int swing(int left);

}  // namespace kw
