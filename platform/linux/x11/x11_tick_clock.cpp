#include "platform/linux/x11/x11_tick_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <xcb/sync.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>  // xcb_poll_for_reply

namespace kw::x11 {

namespace {

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

xcb_sync_int64_t toSync(std::int64_t v) {
    return {static_cast<std::int32_t>(v >> 32), static_cast<std::uint32_t>(v & 0xffffffffu)};
}

std::int64_t fromSync(xcb_sync_int64_t v) {
    return static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.hi)) << 32) | v.lo);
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

// The X server side: a connection that holds one pointer query at a time
// until its time comes.
class TickClock::Server {
public:
    // Null when there is no server to reach or it has no SYNC.
    static std::unique_ptr<Server> connect(const char* display);
    ~Server();

    // Asks for the pointer as it is at `atMs` (our clock), answered then and
    // kept in the socket until take(). False when the server still holds a
    // query for a later time: requests are served in order.
    bool hold(double atMs);
    // The answer to the held query, waited for if it is late; nothing when
    // none is held.
    std::optional<Point> take();
    // The held query no longer counts.
    void drop();

private:
    explicit Server(xcb_connection_t* connection) : connection_(connection) {}
    bool calibrate();

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_sync_counter_t serverTime_ = 0;
    // Server time minus our clock's, in ms.
    double offsetMs_ = 0;
    bool held_ = false;
    xcb_query_pointer_cookie_t cookie_{};
    bool awaitPending_ = false;   // the last Await sent may not be over
    std::int64_t busyUntil_ = 0;  // server time of the last Await sent
};

std::unique_ptr<TickClock::Server> TickClock::Server::connect(const char* display) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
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
    if (server->serverTime_ == 0 || !server->calibrate()) return nullptr;

    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return nullptr;
    server->root_ = screens.data->root;
    return server;
}

TickClock::Server::~Server() { xcb_disconnect(connection_); }

// Reads the server's time once: the offset between its clock and ours.
bool TickClock::Server::calibrate() {
    const double askedAt = nowMs();
    auto* time = xcb_sync_query_counter_reply(
        connection_, xcb_sync_query_counter(connection_, serverTime_), nullptr);
    if (time == nullptr) return false;
    offsetMs_ = static_cast<double>(fromSync(time->counter_value)) - (askedAt + nowMs()) / 2;
    std::free(time);
    return true;
}

bool TickClock::Server::hold(double atMs) {
    const std::int64_t at = std::llround(atMs + offsetMs_);
    if (held_ || (awaitPending_ && at < busyUntil_) || xcb_connection_has_error(connection_))
        return false;
    xcb_sync_waitcondition_t condition{};
    condition.trigger.counter = serverTime_;
    condition.trigger.wait_type = XCB_SYNC_VALUETYPE_ABSOLUTE;
    condition.trigger.wait_value = toSync(at);
    condition.trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
    // The server would also send an event when the counter passes the value
    // by this much: never.
    condition.event_threshold = toSync(std::numeric_limits<std::int64_t>::max());
    xcb_sync_await(connection_, 1, &condition);
    cookie_ = xcb_query_pointer(connection_, root_);
    xcb_flush(connection_);
    held_ = true;
    awaitPending_ = true;
    busyUntil_ = at;
    return true;
}

std::optional<Point> TickClock::Server::take() {
    // Nothing else is asked here: whatever else came is an error to drop.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    if (!held_) return std::nullopt;
    held_ = false;
    void* reply = nullptr;
    if (!xcb_poll_for_reply(connection_, cookie_.sequence, &reply, nullptr)) {
        // Late: the server's clock or ours drifted, or it was busy.
        reply = xcb_query_pointer_reply(connection_, cookie_, nullptr);
        calibrate();
    }
    auto* pointer = static_cast<xcb_query_pointer_reply_t*>(reply);
    if (pointer == nullptr) return std::nullopt;
    awaitPending_ = false;  // the held query came after the last Await
    // On another X screen its place is on that screen's root, not ours.
    const std::optional<Point> at =
        pointer->same_screen ? std::optional<Point>(Point{pointer->root_x, pointer->root_y})
                             : std::nullopt;
    std::free(pointer);
    return at;
}

void TickClock::Server::drop() {
    if (!held_) return;
    held_ = false;
    xcb_discard_reply(connection_, cookie_.sequence);
}

// ---- the clock ------------------------------------------------------------------

TickClock::TickClock(const char* display, std::function<void(std::optional<Point>)> onTick)
    : display_(display), onTick_(std::move(onTick)) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { onTimeout(); });
}

TickClock::~TickClock() = default;

void TickClock::start(unsigned periodMs) {
    // The connection is made at the first start: a copy that leaves at once
    // never opens it.
    if (!triedServer_) {
        triedServer_ = true;
        server_ = Server::connect(display_);
    }
    period_ = periodMs;
    running_ = true;
    timer_.start(static_cast<int>(periodMs));
    nextDueMs_ = nowMs() + periodMs;
    if (server_) server_->drop();
    // Within a tick the query is sent when the tick is done.
    if (!inTick_) holdNext();
}

void TickClock::stop() {
    running_ = false;
    timer_.stop();
    if (server_) server_->drop();
}

// Qt's repeating timer keeps its schedule: the next tick is due a period
// after this one was, unless this one came a whole period late.
void TickClock::onTimeout() {
    const double now = nowMs();
    nextDueMs_ += period_;
    if (nextDueMs_ <= now) nextDueMs_ = now + period_;
    const std::optional<Point> pointer = server_ ? server_->take() : std::nullopt;
    inTick_ = true;
    onTick_(pointer);
    inTick_ = false;
    if (running_) holdNext();
}

// Asked for a little before the tick is due, the answer is there when the
// tick comes, and at most that old.
void TickClock::holdNext() {
    if (!server_) return;
    const double lead = std::clamp(period_ / 4.0, 1.0, 5.0);
    server_->hold(nextDueMs_ - lead);
}

}  // namespace kw::x11
