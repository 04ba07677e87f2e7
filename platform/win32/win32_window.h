// What every window of ours shares: the application's icons on its class, and
// the way its window procedure finds the object the window belongs to.
#pragma once

#include <windows.h>

#include "platform/win32/win32_dpi.h"

namespace kw::win32 {

struct AppIcons {
    HICON icon = nullptr;       // the large one: Alt+Tab, the taskbar
    HICON smallIcon = nullptr;  // at the system's scale: captions and the notification area
};

// The system calls the icons are loaded with, looked up at run time; a null
// one is missing from this Windows and has its fallback.
struct IconCalls {
    // comctl32's LoadIconMetric (Windows Vista on).
    HRESULT(WINAPI* loadIconMetric)(HINSTANCE, PCWSTR, int, HICON*) = nullptr;
    // The per-DPI functions (GetSystemMetricsForDpi: Windows 10 1607 on).
    DpiFunctions dpi;

    static IconCalls system();
};

// From the resources at the system's icon sizes; a build without the artwork
// gets the stock icon.
AppIcons loadAppIcons(HINSTANCE instance, const IconCalls& calls = IconCalls::system());

// Gives a top-level window of ours its own large and small icons, drawn for
// `dpi` from the application icon in the exe: the taskbar,
// Alt+Tab and the caption show them unscaled on that monitor. The icons it
// had from here before are destroyed; these go with the window.
void setWindowIcons(HWND hwnd, int dpi, const IconCalls& calls = IconCalls::system());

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
