// The owner window tells the program where every monitor is when the system
// says the monitors changed (WM_DISPLAYCHANGE, sent to every top-level
// window). Wine on Xvfb changes no monitor of a running program (it reads
// Xinerama's once, and Xvfb has no other screen size), so the message is
// sent here as the system sends it, over the monitors as they are.
#include "platform/win32/win32_owner_window.h"
#include "platform/win32/win32_window.h"
#include "tests/e2e/windows/layer_check.h"

namespace layer {

namespace {

class Monitors final : public NoEvents {
public:
    int told = 0;
    std::vector<kw::Rect> monitors;
    void onMonitorsChanged(const std::vector<kw::Rect>& m) override {
        ++told;
        monitors = m;
    }
};

}  // namespace

void displayChange() {
    Monitors events;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    kw::win32::OwnerWindow owner(instance, events, kw::win32::loadAppIcons(instance), false,
                                 "Kettlewing");
    SendMessageW(owner.handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    check(events.told == 0, "the work area moved: no monitor changed");

    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    SendMessageW(owner.handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
    check(events.told == 1, "the monitors changed: the program is told");
    check(static_cast<int>(events.monitors.size()) == GetSystemMetrics(SM_CMONITORS),
          "every monitor");
    for (const kw::Rect& m : events.monitors) {
        const POINT middle{m.x + m.w / 2, m.y + m.h / 2};
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(MonitorFromPoint(middle, MONITOR_DEFAULTTONULL), &info);
        const RECT& r = info.rcMonitor;
        check(r.left == m.x && r.top == m.y && r.right - r.left == m.w && r.bottom - r.top == m.h,
              "each as the system has it");
    }
}

}  // namespace layer
