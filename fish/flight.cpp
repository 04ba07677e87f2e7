#include "fish/flight.h"

#include <cmath>

namespace kw {

namespace {

constexpr unsigned kStoppedPeriod = 500;
constexpr unsigned kPunchingPeriod = 200;
constexpr int kHoldDistance = 50;
constexpr int kStep = 3;

// The unit of k pixels that holds `v`, also left of 0: a step of 3k pixels
// moves the corner three units on, wherever in its unit it is.
int unitOf(int v, int k) { return v >= 0 ? v / k : -((-v + k - 1) / k); }

}  // namespace

int swing(int left) {
    const long double s = std::sin(static_cast<long double>(left) / 15.0L) * 25.0L;
    return static_cast<int>(std::fabs(std::trunc(s)));
}

Phase phaseOf(unsigned period) {
    switch (period) {
    case kPunchingPeriod: return Phase::Punching;
    case kStoppedPeriod: return Phase::Stopped;
    default: return Phase::Moving;
    }
}

FlightStep Flight::step(Point pointer, unsigned period, const Settings& settings, int k,
                        const std::function<int()>& draw) {
    FlightStep next{false, period, facingPose(), corner_};

    // Hold while the pointer is near the window's top-left corner.
    const int hold = kHoldDistance * k;
    if (pointer.x - hold < corner_.x && corner_.x < pointer.x + hold &&
        pointer.y - hold < corner_.y && corner_.y < pointer.y + hold) {
        next.held = true;
        return next;
    }

    // A punch or blink ends in the normal pose, still stopped.
    if (phaseOf(period) == Phase::Punching) {
        next.period = kStoppedPeriod;
        return next;
    }

    // Maybe punch or blink; the draw is taken on every tick that gets here.
    if (draw() == 1 && phaseOf(period) == Phase::Stopped) {
        next.period = kPunchingPeriod;
        next.pose = facingRight_ ? Pose::Punching : Pose::EyesClosed;
        return next;
    }

    // Move. At an arc end (no swing) re-aim at the pointer and, unless the
    // fish never stops, stop after this tick's step.
    const int s = swing(unitOf(corner_.x, k));
    next.period = s == 0 && settings.notStop == 0 ? kStoppedPeriod : settings.interval;
    if (s == 0) {
        facingRight_ = pointer.x > corner_.x;
        driftingDown_ = pointer.y > corner_.y;
    }
    corner_.y += k * ((s - lastSwing_) + (driftingDown_ ? 1 : -1));
    lastSwing_ = s;
    corner_.x += (facingRight_ ? kStep : -kStep) * k;
    next.pose = facingPose();
    next.corner = corner_;
    return next;
}

}  // namespace kw
