// One movement tick: hold near the cursor, end a punch or blink, maybe start
// one, or move along the arc. The state lives in facingRight, driftingDown,
// lastSwing and the timer's own period.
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
    const Point cursor = platform_.cursorPos();
    int left = left_;
    int top = top_;

    // Hold while the cursor is near the window's top-left corner. Such a tick
    // changes nothing, nor would the next ones while the pointer stays where
    // it is: wait for it to move instead of ticking.
    if (cursor.x - kHoldDistance < left && left < cursor.x + kHoldDistance &&
        cursor.y - kHoldDistance < top && top < cursor.y + kHoldDistance) {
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
    const int s = swing(left);
    timer.setInterval(s == 0 && settings_.notStop == 0 ? kStoppedPeriod : settings_.interval);
    if (s == 0) {
        facingRight = cursor.x > left;
        driftingDown = cursor.y > top;
    }
    top = top + (s - lastSwing) + (driftingDown ? 1 : -1);
    lastSwing = s;
    if (facingRight) {
        setPose(Pose::FacingRight);
        left += kStep;
    } else {
        setPose(Pose::FacingLeft);
        left -= kStep;
    }
    moveTo(left, top);
}

}  // namespace kw
