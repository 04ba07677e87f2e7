#include "platform/qt/qt_tick_clock.h"

#include <QSocketNotifier>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/qt/qt_x11.h"

#include <xcb/sync.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>  // xcb_poll_for_reply

namespace kw::qt {

namespace {

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

xcb_sync_int64_t toSync(std::int64_t v) {
    return {static_cast<std::int32_t>(v >> 32), static_cast<std::uint32_t>(v & 0xffffffffu)};
}

std::int64_t fromSync(xcb_sync_int64_t v) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.hi))
                                      << 32) |
                                     v.lo);
}

// The SERVERTIME counter, read from the list by hand: each entry is the
// counter, its resolution, the name's length and the name, padded to 4
// bytes (libxcb's iterator misses the padding).
xcb_sync_counter_t findServerTime(const xcb_sync_list_system_counters_reply_t* list) {
    const auto* at = reinterpret_cast<const unsigned char*>(list + 1);
    const auto* end = at + std::size_t{list->length} * 4 + (32 - sizeof *list);
    for (std::uint32_t i = 0; i < list->counters_len && at + 14 <= end; ++i) {
        std::uint32_t counter = 0;
        std::uint16_t length = 0;
        std::memcpy(&counter, at, 4);
        std::memcpy(&length, at + 12, 2);
        if (at + 14 + length > end) break;
        if (length == 10 && std::memcmp(at + 14, "SERVERTIME", 10) == 0) return counter;
        at += 12 + ((2u + length + 3u) & ~3u);
    }
    return 0;
}

}  // namespace

// The X server side: a connection that holds one countdown at a time.
class TickClock::Server {
public:
    // The countdown ended: where the pointer is, and when the tick was due.
    using OnDue = std::function<void(Point pointer, std::int64_t due)>;

    // Null when there is no server to reach or it has no SYNC. `onLost`: the
    // server cannot be used any more (the connection broke, or it does not
    // wait).
    static std::unique_ptr<Server> connect(OnDue onDue, std::function<void()> onLost);
    ~Server();

    bool usable() const { return usable_; }
    // No countdown is held: a new one can be.
    bool idle() const { return !held_; }
    // The server's time now (milliseconds of SERVERTIME), as our own clock
    // puts it.
    std::int64_t now() const { return std::llround(nowMs() + offsetMs_); }
    // Holds a countdown that ends at server time `due`.
    void holdUntil(std::int64_t due);
    // The held countdown no longer counts: its tick is dropped.
    void forget() { live_ = false; }

private:
    explicit Server(xcb_connection_t* connection) : connection_(connection) {}
    void readReply();
    void giveUp();

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_sync_counter_t serverTime_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    OnDue onDue_;
    std::function<void()> onLost_;
    bool usable_ = true;
    // Server time minus our clock's, in ms: read once at the start, then
    // kept from each tick, which comes when it is due or a little after.
    double offsetMs_ = 0;

    bool held_ = false;
    bool live_ = false;
    std::int64_t due_ = 0;
    double sentAtMs_ = 0;
    int answeredAtOnce_ = 0;  // held countdowns in a row that did not wait
    xcb_query_pointer_cookie_t pointerCookie_{};
};

std::unique_ptr<TickClock::Server> TickClock::Server::connect(OnDue onDue,
                                                             std::function<void()> onLost) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName(), &screenNumber);
    std::unique_ptr<Server> server(new Server(connection));
    if (xcb_connection_has_error(connection)) return nullptr;
    const xcb_query_extension_reply_t* sync = xcb_get_extension_data(connection, &xcb_sync_id);
    if (sync == nullptr || !sync->present) return nullptr;
    std::free(
        xcb_sync_initialize_reply(connection, xcb_sync_initialize(connection, 3, 1), nullptr));
    auto* list = xcb_sync_list_system_counters_reply(
        connection, xcb_sync_list_system_counters(connection), nullptr);
    if (list == nullptr) return nullptr;
    server->serverTime_ = findServerTime(list);
    std::free(list);
    if (server->serverTime_ == 0) return nullptr;

    const double askedAt = nowMs();
    auto* time = xcb_sync_query_counter_reply(
        connection, xcb_sync_query_counter(connection, server->serverTime_), nullptr);
    if (time == nullptr) return nullptr;
    server->offsetMs_ =
        static_cast<double>(fromSync(time->counter_value)) - (askedAt + nowMs()) / 2;
    std::free(time);

    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return nullptr;
    server->root_ = screens.data->root;

    server->onDue_ = std::move(onDue);
    server->onLost_ = std::move(onLost);
    server->notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection),
                                                          QSocketNotifier::Read);
    Server* s = server.get();
    QObject::connect(s->notifier_.get(), &QSocketNotifier::activated, s->notifier_.get(),
                     [s] { s->readReply(); });
    return server;
}

TickClock::Server::~Server() {
    notifier_.reset();  // before its descriptor goes
    xcb_disconnect(connection_);
}

// The server suspends this connection until SERVERTIME reaches `due`, then
// answers the pointer query: one reply, so one wakeup.
void TickClock::Server::holdUntil(std::int64_t due) {
    xcb_sync_waitcondition_t condition{};
    condition.trigger.counter = serverTime_;
    condition.trigger.wait_type = XCB_SYNC_VALUETYPE_ABSOLUTE;
    condition.trigger.wait_value = toSync(due);
    condition.trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
    // The server would also send an event when the counter passes the value
    // by this much: never.
    condition.event_threshold = toSync(std::numeric_limits<std::int64_t>::max());
    xcb_sync_await(connection_, 1, &condition);
    pointerCookie_ = xcb_query_pointer(connection_, root_);
    xcb_flush(connection_);
    held_ = true;
    live_ = true;
    due_ = due;
    sentAtMs_ = nowMs();
}

void TickClock::Server::readReply() {
    // Nothing else is asked on this connection: any event is an error.
    if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        std::free(event);
        return giveUp();
    }
    if (xcb_connection_has_error(connection_)) return giveUp();
    if (!held_) return;
    void* reply = nullptr;
    if (!xcb_poll_for_reply(connection_, pointerCookie_.sequence, &reply, nullptr)) return;
    held_ = false;
    auto* pointer = static_cast<xcb_query_pointer_reply_t*>(reply);
    if (pointer == nullptr) return giveUp();
    const Point at{pointer->root_x, pointer->root_y};
    std::free(pointer);

    const double receivedAtMs = nowMs();
    // A server that does not wait would tick as fast as it answers.
    const bool atOnce = receivedAtMs - sentAtMs_ < 1.0 &&
                        static_cast<double>(due_) - (sentAtMs_ + offsetMs_) > 5.0;
    answeredAtOnce_ = atOnce ? answeredAtOnce_ + 1 : 0;
    if (answeredAtOnce_ >= 10) return giveUp();
    offsetMs_ = static_cast<double>(due_) - receivedAtMs;
    if (live_) onDue_(at, due_);
}

void TickClock::Server::giveUp() {
    usable_ = false;
    held_ = false;
    notifier_->setEnabled(false);
    onLost_();
}

// ---- the clock ------------------------------------------------------------------

TickClock::TickClock(std::function<void()> onTick) : onTick_(std::move(onTick)) {
    qtTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&qtTimer_, &QTimer::timeout, [this] { onQtTick(); });
}

TickClock::~TickClock() = default;

void TickClock::start(unsigned periodMs) {
    period_ = periodMs;
    running_ = true;
    // Within a tick the next countdown is set when the tick is done.
    if (inTick_) {
        restarted_ = true;
        return;
    }
    countFromNow();
}

void TickClock::stop() {
    running_ = false;
    restarted_ = false;
    qtTimer_.stop();
    if (server_) server_->forget();
}

void TickClock::countFromNow() {
    // The connection is made at the first start: a copy that leaves at once
    // never opens it.
    if (!triedServer_) {
        triedServer_ = true;
        server_ = Server::connect(
            [this](Point pointer, std::int64_t due) { onServerTick(pointer, due); },
            [this] {
                if (running_ && !qtTimer_.isActive()) qtTimer_.start(static_cast<int>(period_));
            });
    }
    // A countdown the server still holds is not this one.
    if (server_) server_->forget();
    if (server_ && server_->usable() && server_->idle()) {
        qtTimer_.stop();
        server_->holdUntil(server_->now() + period_);
    } else {
        qtTimer_.start(static_cast<int>(period_));
    }
}

// The next tick is due one period after this one was, restarted or not; a
// tick late by a whole period starts the schedule anew, as Qt's timers do.
void TickClock::onServerTick(Point pointer, std::int64_t due) {
    pointer_ = pointer;
    runTick();
    pointer_.reset();
    if (!running_) return;
    const std::int64_t now = server_->now();
    std::int64_t next = due + period_;
    if (next <= now) next = now + period_;
    server_->holdUntil(next);
}

void TickClock::onQtTick() {
    runTick();
    if (!running_) return;
    if (server_ && server_->usable() && server_->idle()) {
        qtTimer_.stop();
        server_->holdUntil(server_->now() + period_);
    } else if (restarted_) {
        qtTimer_.start(static_cast<int>(period_));
    }
}

void TickClock::runTick() {
    inTick_ = true;
    restarted_ = false;
    onTick_();
    inTick_ = false;
}

}  // namespace kw::qt
