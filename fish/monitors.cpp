#include "fish/monitors.h"

#include <algorithm>
#include <limits>

#include "fish/fish.h"

namespace kw {

namespace {

// The parts of `r` outside `cut`: up to four rectangles.
void subtract(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
    const int left = std::max(r.x, cut.x), right = std::min(r.x + r.w, cut.x + cut.w);
    const int top = std::max(r.y, cut.y), bottom = std::min(r.y + r.h, cut.y + cut.h);
    if (left >= right || top >= bottom) {
        out.push_back(r);
        return;
    }
    if (r.y < top) out.push_back({r.x, r.y, r.w, top - r.y});
    if (bottom < r.y + r.h) out.push_back({r.x, bottom, r.w, r.y + r.h - bottom});
    if (r.x < left) out.push_back({r.x, top, left - r.x, bottom - top});
    if (right < r.x + r.w) out.push_back({right, top, r.x + r.w - right, bottom - top});
}

// Monitors may overlap (a mirrored one): what is left of the window once
// every monitor has taken its part.
bool whollyShown(const Rect& window, const std::vector<Rect>& monitors) {
    std::vector<Rect> left{window};
    for (const Rect& m : monitors) {
        std::vector<Rect> next;
        for (const Rect& r : left) subtract(r, m, next);
        left = std::move(next);
    }
    return left.empty();
}

// How far apart two rectangles are (0 when they touch or overlap), squared.
long long distance2(const Rect& a, const Rect& b) {
    const long long dx = std::max({0, b.x - (a.x + a.w), a.x - (b.x + b.w)});
    const long long dy = std::max({0, b.y - (a.y + a.h), a.y - (b.y + b.h)});
    return dx * dx + dy * dy;
}

long long overlap(const Rect& a, const Rect& b) {
    const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Inside [from, from + room) when it fits, else at `from`.
int within(int v, int size, int from, int room) {
    return std::max(from, std::min(v, from + room - size));
}

}  // namespace

Point cornerOnMonitors(const Rect& window, const std::vector<Rect>& monitors) {
    if (monitors.empty() || whollyShown(window, monitors)) return {window.x, window.y};
    // The nearest; of those it lies on, the one that shows most of it.
    const Rect* best = nullptr;
    long long bestDistance = std::numeric_limits<long long>::max(), bestOverlap = -1;
    for (const Rect& m : monitors) {
        const long long d = distance2(window, m), o = overlap(window, m);
        if (d < bestDistance || (d == bestDistance && o > bestOverlap)) {
            best = &m;
            bestDistance = d;
            bestOverlap = o;
        }
    }
    return {within(window.x, window.w, best->x, best->w),
            within(window.y, window.h, best->y, best->h)};
}

// A sleeping fish stays where it was put, so it may be left where no monitor
// shows it; an awake one needs nothing, as it flies after the pointer, which
// is always on a monitor.
void Fish::monitorsChanged(const std::vector<Rect>& monitors) {
    if (closed_ || !asleep()) return;
    const Rect window{left(), top(), kFishWidth * scale_, kFishHeight * scale_};
    const Point corner = cornerOnMonitors(window, monitors);
    if (corner == flight_.corner()) return;
    flight_.placeAt(corner);
    platform_.fishMove(corner.x, corner.y);
}

}  // namespace kw
