// The keyboard given back: a menu or a box of ours makes a window of ours the
// foreground window while it is open, and the window the user typed in
// before should have it again when it closes.
#pragma once

#include <windows.h>

namespace kw::win32 {

// What giving it back asks of the system; a test hands in its own.
struct ForegroundSystem {
    HWND(WINAPI* getForegroundWindow)() = GetForegroundWindow;
    BOOL(WINAPI* setForegroundWindow)(HWND) = SetForegroundWindow;
    BOOL(WINAPI* isWindow)(HWND) = IsWindow;
};

// When `ours` still has the foreground (or nothing has), `before` gets it
// back; a window the user clicked meanwhile, or another of ours that came up
// (the settings), keeps it. Windows lets us: the foreground is still ours.
void giveForegroundBack(HWND before, HWND ours, const ForegroundSystem& system = {});

}  // namespace kw::win32
