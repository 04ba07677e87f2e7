// One movement tick: hold near the cursor, end a punch or blink, maybe start
// one, or move along the arc. The state lives in facingRight, driftingDown,
// lastSwing and the timer's own period.
//
// On a screen of scale k every length is k times as long (the step, the
// swing, the drift, the hold box): the flight is the one at scale 1, in units
// of k pixels.
#include <cmath>

#include "fish/fish_window.h"

namespace kw {

namespace {

constexpr unsigned kStoppedPeriod = 500;
constexpr unsigned kPunchingPeriod = 200;
constexpr int kHoldDistance = 50;
constexpr int kStep = 3;

}  // namespace

int swing(int left) {
    const long double s = std::sin(static_cast<long double>(left) / 15.0L) * 25.0L;
    return static_cast<int>(std::fabs(std::trunc(s)));
}

namespace {

// The unit of k pixels that holds `v`, also left of 0: a step of 3k pixels
// moves the corner three units on, wherever in its unit it is.
int unitOf(int v, int k) { return v >= 0 ? v / k : -((-v + k - 1) / k); }

}  // namespace

// Ticking again restarts the countdown: the fish moves within one period of
// the pointer leaving the hold box, with everything as held ticks left it.
void FishWindow::pointerMoved() { timer.resume(); }

// A settings interval of 200 or 500 reads as punching or stopped: the period
// is the only record of the phase.
Phase FishWindow::phase() const {
    switch (timer.interval()) {
    case kPunchingPeriod: return Phase::Punching;
    case kStoppedPeriod: return Phase::Stopped;
    default: return Phase::Moving;
    }
}

void FishWindow::tick() {
    followScreenScale();
    const int k = scale_;
    const Point cursor = platform_.cursorPos();
    int left = left_;
    int top = top_;

    // Hold while the cursor is near the window's top-left corner. Such a tick
    // changes nothing, nor would the next ones while the pointer stays where
    // it is: wait for it to move instead of ticking.
    const int hold = kHoldDistance * k;
    if (cursor.x - hold < left && left < cursor.x + hold && cursor.y - hold < top &&
        top < cursor.y + hold) {
        timer.pause();
        platform_.watchPointerOnce();
        return;
    }

    // A punch or blink ends in the normal pose, still stopped.
    if (phase() == Phase::Punching) {
        timer.setInterval(kStoppedPeriod);
        setPose(facingRight ? Pose::FacingRight : Pose::FacingLeft);
        return;
    }

    // Maybe punch or blink; the draw is taken on every tick that gets here.
    if (drawOneOfThree() == 1 && phase() == Phase::Stopped) {
        timer.setInterval(kPunchingPeriod);
        setPose(facingRight ? Pose::Punching : Pose::EyesClosed);
        return;
    }

    // Move. At an arc end (no swing) re-aim at the cursor and, unless the fish
    // never stops, stop after this tick's step.
    const int s = swing(unitOf(left, k));
    timer.setInterval(s == 0 && settings_.notStop == 0 ? kStoppedPeriod : settings_.interval);
    if (s == 0) {
        facingRight = cursor.x > left;
        driftingDown = cursor.y > top;
    }
    top = top + k * ((s - lastSwing) + (driftingDown ? 1 : -1));
    lastSwing = s;
    if (facingRight) {
        setPose(Pose::FacingRight);
        left += kStep * k;
    } else {
        setPose(Pose::FacingLeft);
        left -= kStep * k;
    }
    moveTo(left, top);
}

}  // namespace kw
