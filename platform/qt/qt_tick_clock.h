// The movement timer, and where the pointer is at each tick.
//
// A tick needs the pointer, and asking the X server for it is a round trip:
// a timer and then a query are two wakeups a tick. Here the query is sent a
// tick ahead, on a connection of the clock's own that the event loop does not
// watch, and the X server is asked to hold its answer until just before the
// tick is due (SYNC's Await on its SERVERTIME counter). The answer waits in
// the socket, waking nobody; Qt's timer wakes the program once, and the tick
// reads where the pointer was a moment ago without waiting.
//
// The tick's move of the fish window goes out on the same connection, in the
// same write as the next query: one write, and the server woken once.
//
// Without SYNC, or for a tick no query was held for (the first after a
// start, when the server still holds a query for a later time), the fish
// window asks for the pointer at the tick, as a plain timer would.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/platform.h"

namespace kw::qt {

class TickClock final {
public:
    explicit TickClock(std::function<void()> onTick);
    ~TickClock();
    TickClock(const TickClock&) = delete;
    TickClock& operator=(const TickClock&) = delete;

    // Starts (or restarts) the countdown with this period; never 0.
    void start(unsigned periodMs);
    void stop();
    // Where the pointer was just before the tick being handled came due;
    // nothing outside a tick, or when no query was held for it.
    std::optional<Point> pointerAtTick() const { return pointer_; }
    // Within a tick: moves this window with the tick's next query. False
    // outside a tick, or without a connection of the clock's own.
    bool moveWithTick(std::uint32_t window, int left, int top);

private:
    class Server;

    void onTimeout();
    void holdNext();

    std::function<void()> onTick_;
    QTimer timer_;
    std::unique_ptr<Server> server_;
    bool triedServer_ = false;
    unsigned period_ = 0;
    bool running_ = false;
    bool inTick_ = false;
    double nextDueMs_ = 0;  // when the next tick is due, on our clock
    std::optional<Point> pointer_;
};

}  // namespace kw::qt
