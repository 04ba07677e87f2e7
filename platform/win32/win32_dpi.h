// The DPI of a monitor and of a window, for a program that is aware of each
// monitor's own DPI: its windows are laid out in the monitor's pixels.
#pragma once

#include <windows.h>

// Sent to a top-level window that has moved onto a monitor of another DPI.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace kw::win32 {

constexpr int kBaseDpi = 96;

// The DPI of the monitor at `p`, or of the nearest one.
int dpiAt(POINT p);
// Its whole-number scale (ui/screen_scale.h), remembered with the monitor's
// rectangle: while the fish's corner stays on one monitor, each tick asks
// the system nothing.
int scaleAt(POINT p);
// Monitors were added, removed, moved or given another DPI.
void forgetMonitorScales();
// The DPI of the monitor that holds most of `hwnd`.
int dpiOf(HWND hwnd);
// AdjustWindowRectEx for a window at `dpi`: its frame's size there.
void adjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);
// The work area of the monitor at `p`, or of the nearest one.
RECT workAreaAt(POINT p);
// A length laid out for 96 DPI, at `dpi`.
inline int scaledForDpi(int length, int dpi) { return MulDiv(length, dpi, kBaseDpi); }

}  // namespace kw::win32
