// The movement timer: WM_TIMER on a message window of its own, so it runs
// from the program's start, and on inside modal loops (boxes, menus, the
// drag's move loop).
#pragma once

#include <windows.h>

#include "platform/events.h"

namespace kw::win32 {

class MoveTimer final {
public:
    MoveTimer(HINSTANCE instance, Events& events);
    ~MoveTimer();
    MoveTimer(const MoveTimer&) = delete;
    MoveTimer& operator=(const MoveTimer&) = delete;

    // Starts, or restarts the countdown with, this period.
    void start(unsigned periodMs);
    void stop();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnTimer();

    Events& events_;
    HWND hwnd_ = nullptr;
    bool running_ = false;
    bool fineClock_ = false;  // a 1 ms system timer resolution is held
};

}  // namespace kw::win32
