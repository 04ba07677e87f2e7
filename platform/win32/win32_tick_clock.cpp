#include "platform/win32/win32_tick_clock.h"

#include <mmsystem.h>

#include "platform/win32/win32_pointer.h"
#include "platform/win32/win32_window.h"

namespace kw::win32 {

namespace {
constexpr wchar_t kClassName[] = L"KettlewingTimer";
constexpr UINT_PTR kTickTimer = 1;
}  // namespace

TickClock::TickClock(HINSTANCE instance, Events& events) : events_(events) {
    registerWindowClass(instance, kClassName, Proc, {});
    hwnd_ = createMessageWindow(instance, kClassName, this);
}

TickClock::~TickClock() {
    stop();
    DestroyWindow(hwnd_);
}

// SetTimer on a running timer id replaces it, so the countdown starts anew.
// Windows rounds a timer's period up to the system clock tick (15.6 ms unless
// asked otherwise), which would turn 25 ms into 31: while the timer runs the
// program asks for a 1 ms tick, and gives it back when it stops, so a fish
// asleep or waiting for the pointer holds no fine clock.
void TickClock::start(unsigned periodMs) {
    running_ = true;
    periodMs_ = periodMs;
    if (!resting_) run();
}

void TickClock::stop() {
    running_ = false;
    halt();
}

void TickClock::rest(bool resting) {
    if (resting == resting_) return;
    resting_ = resting;
    if (resting)
        halt();
    else if (running_)
        run();
}

void TickClock::run() {
    if (!fineClock_) fineClock_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    SetTimer(hwnd_, kTickTimer, periodMs_, nullptr);
}

void TickClock::halt() {
    KillTimer(hwnd_, kTickTimer);
    if (fineClock_) timeEndPeriod(1);
    fineClock_ = false;
}

LRESULT CALLBACK TickClock::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    TickClock* self = windowObject<TickClock>(hwnd, msg, lp);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->OnMessage(hwnd, msg, wp, lp);
}

LRESULT TickClock::OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_TIMER: OnTimer(); return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// A tick already queued when the timer stopped or went to rest is dropped.
void TickClock::OnTimer() {
    if (running_ && !resting_) events_.onTick(pointerPosition());
}

}  // namespace kw::win32
