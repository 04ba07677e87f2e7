// The application's icons as the layer loads them (win32_window.cpp): the
// sizes the shell and each window get, with the system's calls and with the
// fallbacks of a Windows that lacks them, and who frees them.
#include <windows.h>

#include <string>

#include "platform/win32/win32_window.h"
#include "tests/e2e/windows/layer_check.h"

namespace {

using kw::win32::IconCalls;
using layer::check;

// The icon's width in pixels, -1 if it is not square, and 0 for a null handle or one GetIconInfo
// refuses. The checks below rely on that 0 to tell that an icon has been destroyed. GetIconInfo
// hands out copies of both bitmaps, which the caller must delete.
int sideOf(HICON icon) {
    ICONINFO ii{};
    if (!icon || !GetIconInfo(icon, &ii)) return 0;
    BITMAP bm{};
    GetObjectW(ii.hbmColor, sizeof bm, &bm);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    return bm.bmWidth == bm.bmHeight ? bm.bmWidth : -1;
}

// The handle the window holds now, not a copy: it stays the window's, so the caller must not
// destroy it.
HICON windowIcon(HWND hwnd, WPARAM which) {
    return reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, which, 0));
}

// LoadIconMetric failing as it does for an icon it cannot find.
HRESULT WINAPI metricFails(HINSTANCE, PCWSTR, int, HICON* icon) {
    *icon = nullptr;
    return E_FAIL;
}

struct Case {
    const char* name;
    IconCalls calls;
};

}  // namespace

namespace layer {

void icons() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const IconCalls system = IconCalls::system();
    check(system.loadIconMetric && system.dpi.getSystemMetricsForDpi,
          "icons: the system has both calls");
    // Only this one pointer is cleared, so the case reaches that fallback with the other DPI calls
    // still in place.
    kw::win32::DpiFunctions noMetricsForDpi = system.dpi;
    noMetricsForDpi.getSystemMetricsForDpi = nullptr;
    const Case cases[] = {
        {"system", system},
        {"no LoadIconMetric", {nullptr, system.dpi}},
        {"LoadIconMetric fails", {metricFails, system.dpi}},
        {"no GetSystemMetricsForDpi", {system.loadIconMetric, noMetricsForDpi}},
    };
    HDC screen = GetDC(nullptr);
    // GetSystemMetrics answers for the system DPI, so the sizes expected below are multiples of
    // it: with 96 DPI and a 32 px SM_CXICON, scale 2 asks for 192 DPI and expects 64 px.
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"KettlewingIconTest";
    RegisterClassW(&wc);

    for (const Case& c : cases) {
        const std::string at = std::string("icons (") + c.name + "): ";
        // The shell's sizes, whichever call made them.
        const kw::win32::AppIcons app = kw::win32::loadAppIcons(instance, c.calls);
        check(sideOf(app.icon) == GetSystemMetrics(SM_CXICON),
              (at + "the large icon at SM_CXICON").c_str());
        check(sideOf(app.smallIcon) == GetSystemMetrics(SM_CXSMICON),
              (at + "the tray's icon at SM_CXSMICON").c_str());
        // The pair belongs to the caller, and every case loads a new one.
        DestroyIcon(app.icon);
        DestroyIcon(app.smallIcon);

        // A window's at any DPI: Windows' 32 and 16 px at 100 %.
        HWND hwnd = CreateWindowW(wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                  nullptr, instance, nullptr);
        // The handles of the last pass, kept because a replaced icon can no longer be asked of the
        // window.
        HICON before[2] = {};
        for (const int scale : {1, 2}) {
            const int dpi = systemDpi * scale;
            kw::win32::setWindowIcons(hwnd, dpi, c.calls);
            const HICON big = windowIcon(hwnd, ICON_BIG), small = windowIcon(hwnd, ICON_SMALL);
            const std::string where = at + "at " + std::to_string(dpi) + " DPI: ";
            check(sideOf(big) == GetSystemMetrics(SM_CXICON) * scale,
                  (where + "the window's large icon").c_str());
            check(sideOf(small) == GetSystemMetrics(SM_CXSMICON) * scale,
                  (where + "the window's small icon").c_str());
            // Nothing has been replaced on the first pass; on the second these are the icons of
            // scale 1.
            if (before[0])
                check(sideOf(before[0]) == 0 && sideOf(before[1]) == 0,
                      (where + "the icons replaced are destroyed").c_str());
            before[0] = big;
            before[1] = small;
        }
        DestroyWindow(hwnd);
        // These are the icons of scale 2. The class runs plain DefWindowProcW, which does not free
        // icons set on a window, so the layer has to.
        check(sideOf(before[0]) == 0 && sideOf(before[1]) == 0,
              (at + "the icons go with the window").c_str());
    }
}

}  // namespace layer
