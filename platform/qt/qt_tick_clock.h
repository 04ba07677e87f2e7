// The movement timer, and where the pointer is at each tick.
//
// A tick needs the pointer, and asking the X server for it is a round trip:
// with a timer of our own that is two wakeups a tick, one for the timer and
// one for the reply. Here the X server is the timer: on a connection of the
// clock's own it is asked to wait until the tick is due (SYNC's Await on its
// SERVERTIME counter) and then to answer a pointer query, so that one wakeup
// brings both the tick and the pointer. Ticks follow the period without
// drift, as a repeating timer's do.
//
// Qt's timer stands in, with the fish window reading the pointer, when the
// server has no SYNC, and for a countdown started while the server still
// holds one that was stopped (a held Await cannot be taken back): the clock
// goes back to the server at the first tick after it is free.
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
    // Where the pointer was when the tick being handled came due; nothing
    // outside a tick, or when Qt's timer brought it.
    std::optional<Point> pointerAtTick() const { return pointer_; }

private:
    class Server;

    void countFromNow();
    void onServerTick(Point pointer, std::int64_t due);
    void onQtTick();
    void runTick();

    std::function<void()> onTick_;
    QTimer qtTimer_;
    std::unique_ptr<Server> server_;
    bool triedServer_ = false;
    unsigned period_ = 0;
    bool running_ = false;
    bool inTick_ = false;
    bool restarted_ = false;  // start() during the tick being handled
    std::optional<Point> pointer_;
};

}  // namespace kw::qt
