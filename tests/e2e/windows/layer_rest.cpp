// The tick clock while the session is away: no tick comes, what the program
// asks of it meanwhile (a display change can wake the core while a remote
// session is disconnected) takes effect when the session is back.
#include "platform/win32/win32_tick_clock.h"
#include "tests/e2e/windows/layer_check.h"

namespace layer {

namespace {

// Counts the ticks; nothing else comes from a clock.
class Ticks final : public layer::NoEvents {
public:
    int count = 0;
    void onTick(kw::Point) override { ++count; }
};

constexpr unsigned kPeriodMs = 10;
// Twenty periods: a running clock ticks many times in it.
constexpr DWORD kQuietMs = 20 * kPeriodMs;

// What came while the loop ran for the quiet time: ticks, and timer
// messages at all (a resting clock must not wake the program to drop them).
struct Seen {
    int ticks = 0;
    int timerMessages = 0;
};

Seen runFor(const Ticks& events) {
    const int before = events.count;
    Seen seen;
    const DWORD end = GetTickCount() + kQuietMs;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPeriodMs, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER) ++seen.timerMessages;
            DispatchMessageW(&msg);
        }
    }
    seen.ticks = events.count - before;
    return seen;
}

}  // namespace

void tickClockRest() {
    Ticks events;
    kw::win32::TickClock clock(GetModuleHandleW(nullptr), events);
    clock.start(kPeriodMs);
    check(runFor(events).ticks > 0, "running: it ticks");

    struct Case {
        const char* what;
        void (*whileAway)(kw::win32::TickClock&);
        bool ticksAfter;
    };
    const Case cases[] = {
        {"running when away: it ticks again when back", [](kw::win32::TickClock&) {}, true},
        {"started while away: it ticks when back",
         [](kw::win32::TickClock& c) { c.start(kPeriodMs); }, true},
        {"stopped while away: it stays stopped when back",
         [](kw::win32::TickClock& c) { c.stop(); }, false},
    };
    for (const Case& c : cases) {
        clock.start(kPeriodMs);
        clock.rest(true);
        c.whileAway(clock);
        const Seen away = runFor(events);
        check(away.ticks == 0 && away.timerMessages == 0, "away: no tick, no timer message");
        clock.rest(false);
        check((runFor(events).ticks > 0) == c.ticksAfter, c.what);
    }
}

}  // namespace layer
