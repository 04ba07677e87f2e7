// The fish window: the program's main window and everything it does.
// Its fields and handlers keep the names the program has always used.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "fish/pictures.h"
#include "platform/platform.h"
#include "ui/click_order.h"
#include "ui/timer.h"

namespace kw {

class TForm1 {
public:
    // `showSettings` shows the settings window (menu item C1, tray double-click).
    TForm1(Platform& platform, std::function<void()> showSettings);

    // Creation and destruction.
    void FormCreate();
    void FormDestroy();

    // Movement (fish/movement.cpp).
    void Timer1Timer();

    // Mouse and menu actions (fish/actions.cpp).
    void MoveFishClick();
    void ZzzClick();
    void S1Click();
    void C1Click();
    void MoveFishDblClick();
    void ZzzDblClick();
    void ZzzMouseDown(MouseButton button);
    void Exit1Click();
    void Close();

    // Raw mouse input on the window, sorted into the handlers above
    // (fish/mouse.cpp).
    void mouseDown(MouseButton button, Point local, bool isDouble);
    void mouseUp(MouseButton button, Point local);
    void dragged(Point topLeft);

    // Notification-area icon (fish/tray.cpp).
    void AddTrayIcon();
    void DeleteTrayIcon();
    void WndProcTaskTray(int mouseMessage);
    void TaskbarCreated();

    // ---- fields, in the program's order ----------------------------------
    std::int32_t MoveRight = 0;
    std::int32_t MoveDown = 0;
    std::int32_t LastSwing = 0;
    bool TrayIconShown = false;
    kw::TrayIconData TrayIconData;
    std::uint16_t NoTaskTray = 0;
    std::uint16_t Intvl = 0;
    std::uint16_t DblClickDead = 0;
    std::uint16_t NotStop = 0;

    // ---- components ------------------------------------------------------
    Timer Timer1;

    // ---- window state ----------------------------------------------------
    int Left() const { return left_; }
    int Top() const { return top_; }
    Pose pose() const { return pose_; }
    bool zzzVisible() const { return zzzVisible_; }
    bool asleep() const { return !Timer1.enabled(); }
    bool closed() const { return closed_; }

    // Uniform over {0, 1, 2}; seeded once from the clock at creation.
    std::function<int()> Random3;

private:
    enum class Target { None, MoveFish, Zzz };

    void sleepToggle();
    void setPose(Pose pose);
    void show(Pose pose, bool zzzVisible);
    void moveTo(int left, int top);
    Target hitTest(Point local) const;

    Platform& platform_;
    std::function<void()> showSettings_;
    const Pictures& pictures_;
    int left_ = 0;
    int top_ = 0;
    Pose pose_ = Pose::FishL;
    bool zzzVisible_ = false;
    int shownFrame_ = -1;
    bool closed_ = false;
    ClickOrder<Target> clicks_;
};

// s = |trunc(sin(left / 15) × 25)|, in extended precision.
int swing(int left);

}  // namespace kw
