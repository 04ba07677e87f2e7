#include "platform/win32/win32_owner_window.h"

#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_text.h"

namespace kw::win32 {

namespace {
constexpr wchar_t kClassName[] = L"KettlewingApp";
constexpr UINT_PTR kSessionRetryTimer = 1;
}  // namespace

OwnerWindow::OwnerWindow(HINSTANCE instance, Events& events, const AppIcons& icons,
                         bool taskbarButton, const std::string& title)
    : events_(events) {
    registerWindowClass(instance, kClassName, Proc, icons);
    const std::wstring caption = wide(title);
    if (!taskbarButton) {
        hwnd_ = CreateWindowExW(0, kClassName, caption.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                                nullptr, instance, this);
        // The exact extended style, as set after creation (CreateWindowEx adds
        // WS_EX_WINDOWEDGE and friends on its own).
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
        // Shown with an empty shape: nothing of it shows or takes the mouse,
        // but under Wine the keyboard can only go to a window that is mapped,
        // and the menus read their keys through this one.
        SetWindowRgn(hwnd_, CreateRectRgn(0, 0, 0, 0), FALSE);
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    } else {
        // A visible, unowned window of zero size in the middle of the screen:
        // the taskbar lists it under its title and icon, and nothing of it shows.
        const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
        const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
        hwnd_ =
            CreateWindowExW(0, kClassName, caption.c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                            x, y, 0, 0, nullptr, nullptr, instance, this);
        setWindowIcons(hwnd_, dpiOf(hwnd_));
        SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    }
    session_ = std::make_unique<SessionWatch>(hwnd_, kSessionRetryTimer);
}

// The session's notices are given up before the window goes.
OwnerWindow::~OwnerWindow() {
    session_.reset();
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK OwnerWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    OwnerWindow* self = windowObject<OwnerWindow>(hwnd, msg, lp);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_CLOSE: self->OnClose(); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_WTSSESSION_CHANGE: self->OnSessionChange(wp); return 0;
    case WM_TIMER: self->OnTimer(wp); return 0;
    // Sent to every top-level window when monitors or their scales change.
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
    case WM_DPICHANGED:
        forgetMonitorScales();
        self->OnDesktopChange(msg, wp);
        if (msg == WM_DISPLAYCHANGE) self->OnDisplayChange();
        return DefWindowProcW(hwnd, msg, wp, lp);
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// Every setting change comes as WM_SETTINGCHANGE; only the work area's
// moves windows.
void OwnerWindow::OnDesktopChange(UINT msg, WPARAM wp) {
    if (msg == WM_SETTINGCHANGE && wp != SPI_SETWORKAREA) return;
    if (onDesktopChange_) onDesktopChange_();
}

// Monitors came, went or changed size: the program is told where each is now.
void OwnerWindow::OnDisplayChange() { events_.onMonitorsChanged(monitorRects()); }

void OwnerWindow::OnSessionChange(WPARAM reason) {
    if (session_ && session_->OnChange(reason) && onSessionAway_) onSessionAway_(session_->away());
}

void OwnerWindow::OnTimer(UINT_PTR id) {
    if (session_) session_->OnTimer(id);
}

// Closing the application (taskbar button, taskkill) ends it like a quit
// instead of destroying the windows it owns.
void OwnerWindow::OnClose() { events_.onEndSession(); }

}  // namespace kw::win32
