// The hidden owner window: it owns the fish and settings windows, so neither
// gets a taskbar button of its own, and it carries the one button the program
// shows when the settings ask for it.
#include "win32_platform.h"

#include "win32_text.h"

namespace kw::win32 {

void Win32Platform::setTaskbarButton(bool shown, const std::string& title) {
    const std::wstring caption = wide(title);
    if (!shown) {
        owner_ = CreateWindowExW(0, L"KettlewingApp", caption.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                                 nullptr, instance_, this);
        // The exact extended style, as set after creation (CreateWindowEx adds
        // WS_EX_WINDOWEDGE and friends on its own).
        SetWindowLongPtrW(owner_, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
        return;
    }
    // A visible, unowned window of zero size in the middle of the screen: the
    // taskbar lists it under its title and icon, and nothing of it shows.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    owner_ = CreateWindowExW(0, L"KettlewingApp", caption.c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, x, y, 0, 0,
                             nullptr, nullptr, instance_, this);
    SetWindowPos(owner_, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(owner_, SW_SHOWNOACTIVATE);
}

LRESULT CALLBACK Win32Platform::OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Win32Platform* self = platformOf(hwnd, msg, lp);
    switch (msg) {
    // Closing the application (taskbar button, taskkill) ends it like a quit
    // instead of destroying the windows it owns.
    case WM_CLOSE: if (self) self->OnCloseRequest(); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace kw::win32
