// What every window of ours shares: the application's icons on its class, and
// the way its window procedure finds the object the window belongs to.
#pragma once

#include <windows.h>

namespace kw::win32 {

struct AppIcons {
    HICON icon = nullptr;       // the large one: Alt+Tab, the taskbar
    HICON smallIcon = nullptr;  // 16×16: captions and the notification area
};

// From the resources; a build without the artwork gets the stock icon.
AppIcons loadAppIcons(HINSTANCE instance);

// Registers a window class of ours; a second registration of the same name
// changes nothing.
void registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc,
                         const AppIcons& icons, UINT style = 0, HBRUSH background = nullptr);

// A window that only receives messages (timers, raw input): no place on the
// screen, never enumerated, never sent broadcasts.
HWND createMessageWindow(HINSTANCE instance, const wchar_t* className, void* object);

// The object handed to CreateWindowExW as its last argument, kept in the
// window's user data from WM_NCCREATE on; null for the few messages before.
template <typename T>
T* windowObject(HWND hwnd, UINT msg, LPARAM lp) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace kw::win32
