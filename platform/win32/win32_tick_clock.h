// The movement timer's clock: WM_TIMER on a message window of its own, so it
// runs from the program's start, and on inside modal loops (boxes, menus, the
// drag's move loop). Each tick carries where the pointer is.
#pragma once

#include <windows.h>

#include "platform/events.h"

namespace kw::win32 {

class TickClock final {
public:
    TickClock(HINSTANCE instance, Events& events);
    ~TickClock();
    TickClock(const TickClock&) = delete;
    TickClock& operator=(const TickClock&) = delete;

    // Starts, or restarts the countdown with, this period.
    void start(unsigned periodMs);
    void stop();
    // While the session is locked or away: no timer and no fine clock; a
    // running clock runs on at its period when it wakes.
    void rest(bool resting);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnTimer();
    void run();
    void halt();

    Events& events_;
    HWND hwnd_ = nullptr;
    bool running_ = false;
    unsigned periodMs_ = 0;
    bool resting_ = false;
    bool fineClock_ = false;  // a 1 ms system timer resolution is held
};

}  // namespace kw::win32
