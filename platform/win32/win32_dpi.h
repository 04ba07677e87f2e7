// The DPI of a monitor and of a window, for a program that is aware of each
// monitor's own DPI: its windows are laid out in the monitor's pixels.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/geometry.h"

// Sent to a top-level window that has moved onto a monitor of another DPI.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// Sent to a top-level window before a move onto a monitor of another DPI:
// the window may answer the size it wants there (Windows 10, 1703 and later).
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace kw::win32 {

constexpr int kBaseDpi = 96;

// The system's functions for one DPI or another, looked up at run time:
// Windows 7 and older Wine have none of them (null). A test hands in its own.
struct DpiFunctions {
    HRESULT(WINAPI* getDpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* getSystemMetricsForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* systemParametersInfoForDpi)(UINT, UINT, void*, UINT, UINT) = nullptr;
    BOOL(WINAPI* setDialogDpiChangeBehavior)(HWND, int, int) = nullptr;
};

// SetDialogDpiChangeBehavior: the dialog manager leaves a dialog's DPI
// changes to its procedure.
constexpr int kDialogDpiChangeAll = 0x0001;  // DDC_DISABLE_ALL
const DpiFunctions& systemDpiFunctions();

// The DPI the system lays out every window for when the program cannot ask
// for a monitor's own.
int systemDpi();

// The DPI of the monitor at `p`, or of the nearest one.
int dpiAt(POINT p, const DpiFunctions& system = systemDpiFunctions());
// Its whole-number scale (ui/screen_scale.h), remembered with the monitor's
// rectangle: while the fish's corner stays on one monitor, each tick asks
// the system nothing.
int scaleAt(POINT p);
// Monitors were added, removed, moved or given another DPI.
void forgetMonitorScales();
// The DPI `hwnd` is laid out for: its monitor's.
int dpiOf(HWND hwnd, const DpiFunctions& system = systemDpiFunctions());
// AdjustWindowRectEx for a window at `dpi`: its frame's size there.
void adjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi,
                            const DpiFunctions& system = systemDpiFunctions());
// GetSystemMetrics for a window at `dpi`.
int systemMetricForDpi(int index, int dpi, const DpiFunctions& system = systemDpiFunctions());
// The work area of the monitor at `p`, or of the nearest one.
RECT workAreaAt(POINT p);
// Every monitor's rectangle, in the order the system lists them.
std::vector<Rect> monitorRects();
// A length laid out for 96 DPI, at `dpi`.
inline int scaledForDpi(int length, int dpi) { return MulDiv(length, dpi, kBaseDpi); }

}  // namespace kw::win32
