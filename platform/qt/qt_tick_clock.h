// The movement timer, and where the pointer is at each tick.
//
// A tick needs the pointer, and asking the X server for it is a round trip:
// a timer and then a query are two wakeups a tick. Here the query is sent a
// tick ahead, on a connection of the clock's own that the event loop does not
// watch, and the X server is asked to hold its answer until just before the
// tick is due (SYNC's Await on its SERVERTIME counter). The answer waits in
// the socket, waking nobody; Qt's timer wakes the program once, and the tick
// carries where the pointer was a moment ago, read without waiting.
//
// Without SYNC, or for a tick no query was held for (the first after a
// start, when the server still holds a query for a later time), the tick
// carries nothing, and the caller asks for the pointer at the tick, as a
// plain timer would.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "ui/geometry.h"

namespace kw::qt {

class TickClock final {
public:
    // `onTick` gets where the pointer was just before the tick came due, in
    // the X server's pixels, or nothing when no query was held for it.
    explicit TickClock(std::function<void(std::optional<Point> pointer)> onTick);
    ~TickClock();
    TickClock(const TickClock&) = delete;
    TickClock& operator=(const TickClock&) = delete;

    // Starts (or restarts) the countdown with this period; never 0.
    void start(unsigned periodMs);
    void stop();

private:
    class Server;

    void onTimeout();
    void holdNext();

    std::function<void(std::optional<Point>)> onTick_;
    QTimer timer_;
    std::unique_ptr<Server> server_;
    bool triedServer_ = false;
    unsigned period_ = 0;
    bool running_ = false;
    bool inTick_ = false;
    double nextDueMs_ = 0;  // when the next tick is due, on our clock
};

}  // namespace kw::qt
