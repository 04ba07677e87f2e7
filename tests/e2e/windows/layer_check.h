// What every suite of kw_win_layer_test.exe shares: one line per check, and
// a message loop run until something comes or a deadline passes.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/events.h"

namespace layer {

inline int failures = 0;

inline void check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    std::fflush(stdout);
    if (!ok) ++failures;
}

// The program's events, every one ignored: a suite overrides those it
// listens to.
struct NoEvents : kw::Events {
    void onTick(kw::Point) override {}
    void onPointerMoved() override {}
    void onFishMouseDown(kw::MouseButton, kw::Point, bool) override {}
    void onFishMouseUp(kw::MouseButton, kw::Point) override {}
    void onFishContextMenu(kw::Point) override {}
    void onFishDragged(kw::Point) override {}
    void onMenu(kw::MenuCommand) override {}
    void onTray(kw::TrayInput) override {}
    void onTrayContextMenu(kw::Point) override {}
    void onTaskbarCreated() override {}
    void onSettingsChecked(kw::ControlId, bool) override {}
    void onSettingsTrackPos(kw::ControlId, int) override {}
    void onSettingsButton(kw::ControlId) override {}
    void onSettingsCloseBox() override {}
    void onFullScreenChanged(bool) override {}
    void onMonitorsChanged(const std::vector<kw::Rect>&) override {}
    void onEndSession() override {}
};

// A borderless window of the test's own class, hidden, at `r`.
inline HWND testWindow(const wchar_t* className, WNDPROC proc, const RECT& r) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, L"", WS_POPUP, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
}

// Runs the message loop until `done()` or the deadline, looking every 50 ms;
// whether it came.
template <typename Done>
bool pumpUntil(Done done, DWORD timeoutMs = 10000) {
    const DWORD deadline = GetTickCount() + timeoutMs;
    while (!done()) {
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(deadline - now) <= 0) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

// The suites in files of their own, each run by its name from the command
// line (layer_test.cpp lists them).
void trayIcon();        // layer_tray.cpp
void icons();           // layer_icons.cpp
void guard();           // layer_guard.cpp
void files();           // layer_files.cpp
void shellState();      // layer_shell_state.cpp
void pointerReading();  // layer_pointer.cpp
void tickClockRest();   // layer_rest.cpp
void foregroundBack();  // layer_foreground.cpp
void displayChange();   // layer_monitors.cpp

// The settings window and the quit question laid out (layer_layout.cpp).
void layout(const std::wstring& self);

}  // namespace layer
