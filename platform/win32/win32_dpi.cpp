/*
 * Answers questions about DPI, scale and monitor geometry for points and windows. The newer
 * per-monitor functions are looked up at run time and passed around as a table; where a pointer is
 * null or a call fails, the answer comes from the monitor or from the system DPI. The scale of the
 * monitor last asked about is remembered until it is forgotten explicitly, which spares repeated
 * lookups for points on the same monitor.
 */
#include "platform/win32/win32_dpi.h"

#include "platform/win32/win32_system_function.h"
#include "ui/screen_scale.h"

namespace kw::win32 {

namespace {

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

DpiFunctions lookUpAll() {
    DpiFunctions f;
    f.getDpiForMonitor =
        systemFunction<decltype(f.getDpiForMonitor)>(L"shcore.dll", "GetDpiForMonitor");
    f.getDpiForWindow =
        systemFunction<decltype(f.getDpiForWindow)>(L"user32.dll", "GetDpiForWindow");
    f.adjustWindowRectExForDpi = systemFunction<decltype(f.adjustWindowRectExForDpi)>(
        L"user32.dll", "AdjustWindowRectExForDpi");
    f.getSystemMetricsForDpi =
        systemFunction<decltype(f.getSystemMetricsForDpi)>(L"user32.dll", "GetSystemMetricsForDpi");
    f.systemParametersInfoForDpi = systemFunction<decltype(f.systemParametersInfoForDpi)>(
        L"user32.dll", "SystemParametersInfoForDpi");
    return f;
}

}  // namespace

const DpiFunctions& systemDpiFunctions() {
    // The lookup runs once, at the first call; later calls share the same table.
    static const DpiFunctions functions = lookUpAll();
    return functions;
}

int systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kBaseDpi;
}

namespace {

int dpiOfMonitor(HMONITOR monitor, const DpiFunctions& system) {
    const auto getDpiForMonitor = system.getDpiForMonitor;
    UINT x = 0, y = 0;
    if (getDpiForMonitor && monitor &&
        SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) && y > 0)
        return static_cast<int>(y);
    return systemDpi();
}

}  // namespace

int dpiAt(POINT p, const DpiFunctions& system) {
    return dpiOfMonitor(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), system);
}

namespace {

struct KnownMonitor {
    RECT rect{};
    int scale = 0;  // 0: none known
};
// One monitor is remembered at a time: a point on another one replaces it.
KnownMonitor known;

}  // namespace

int scaleAt(POINT p) {
    // PtInRect leaves out the right and bottom edges: with a rectangle from 0 to 1920, x = 1919
    // hits and x = 1920 goes on to the lookup.
    if (known.scale != 0 && PtInRect(&known.rect, p)) return known.scale;
    const HMONITOR monitor = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    const int scale = scaleForDpi(dpiOfMonitor(monitor, systemDpiFunctions()));
    // Off every monitor the nearest one answers, and is asked again next time.
    if (monitor && GetMonitorInfoW(monitor, &info) && PtInRect(&info.rcMonitor, p))
        known = {info.rcMonitor, scale};
    return scale;
}

// Needed after a change of DPI or monitor layout: a remembered rectangle keeps answering with its
// old scale until then.
void forgetMonitorScales() { known = {}; }

int dpiOf(HWND hwnd, const DpiFunctions& system) {
    if (system.getDpiForWindow && hwnd) {
        // Zero means the window handle was not valid; the nearest monitor's DPI is used then.
        if (const UINT dpi = system.getDpiForWindow(hwnd); dpi > 0) return static_cast<int>(dpi);
    }
    return dpiOfMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), system);
}

// Without the function the frame is the system DPI's: a window laid out for
// another DPI gets that frame scaled.
void adjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi,
                            const DpiFunctions& system) {
    if (system.adjustWindowRectExForDpi &&
        system.adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        return;
    // Growing an empty rectangle yields the frame's margins alone, left and top negative or zero.
    // Only these are scaled, not the client area: a left margin of -8 at system DPI 96 becomes -12
    // for 144.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int at = systemDpi();
    rect.left += MulDiv(frame.left, dpi, at);
    rect.top += MulDiv(frame.top, dpi, at);
    rect.right += MulDiv(frame.right, dpi, at);
    rect.bottom += MulDiv(frame.bottom, dpi, at);
}

int systemMetricForDpi(int index, int dpi, const DpiFunctions& system) {
    if (system.getSystemMetricsForDpi) return system.getSystemMetricsForDpi(index, dpi);
    // MulDiv rounds to the nearest whole number: 17 at 96 becomes 26 at 144, from 25.5.
    return MulDiv(GetSystemMetrics(index), dpi, systemDpi());
}

namespace {
BOOL CALLBACK addMonitorRect(HMONITOR, HDC, RECT* r, LPARAM into) {
    reinterpret_cast<std::vector<Rect>*>(into)->push_back(
        {r->left, r->top, r->right - r->left, r->bottom - r->top});
    // TRUE keeps the enumeration going to the next monitor.
    return TRUE;
}
}  // namespace

std::vector<Rect> monitorRects() {
    std::vector<Rect> rects;
    // The callbacks run before this call returns, so passing the local vector's address is sound.
    EnumDisplayMonitors(nullptr, nullptr, addMonitorRect, reinterpret_cast<LPARAM>(&rects));
    return rects;
}

RECT workAreaAt(POINT p) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &monitor))
        return monitor.rcWork;
    // Without monitor information, the primary monitor's work area stands in.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace kw::win32
