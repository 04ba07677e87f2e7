// One movement tick: hold near the cursor, end a punch or blink, maybe start
// one, or move along the arc. The state lives in MoveRight, MoveDown,
// LastSwing and the timer's own period.
#include <cmath>

#include "fish/fish_window.h"

namespace kw {

namespace {

constexpr unsigned kStopPeriod = 500;
constexpr unsigned kPunchPeriod = 200;
constexpr int kHoldDistance = 50;
constexpr int kStep = 3;

}  // namespace

int swing(int left) {
    const long double s = std::sin(static_cast<long double>(left) / 15.0L) * 25.0L;
    return static_cast<int>(std::fabs(std::trunc(s)));
}

void TForm1::Timer1Timer() {
    const Point cursor = platform_.cursorPos();
    int left = left_;
    int top = top_;

    // 1. hold while the cursor is near the window's top-left corner
    if (cursor.x - kHoldDistance < left && left < cursor.x + kHoldDistance &&
        cursor.y - kHoldDistance < top && top < cursor.y + kHoldDistance)
        return;

    // 2. end of a punch or blink
    if (Timer1.interval() == kPunchPeriod) {
        Timer1.setInterval(kStopPeriod);
        setPose(MoveRight == 1 ? Pose::FishR : Pose::FishL);
        return;
    }

    // 3. maybe punch or blink; the draw is taken on every tick that gets here
    if (Random3() == 1 && Timer1.interval() == kStopPeriod) {
        Timer1.setInterval(kPunchPeriod);
        setPose(MoveRight == 1 ? Pose::FishRS : Pose::FishLS);
        return;
    }

    // 4. move
    // (the period is Intvl, or a stop after this tick at a re-aim: both are
    // set at the same instant, so one assignment does)
    const int s = swing(left);
    Timer1.setInterval(s == 0 && NotStop == 0 ? kStopPeriod : Intvl);
    if (s == 0) {
        MoveRight = cursor.x > left ? 1 : 0;
        MoveDown = cursor.y > top ? 1 : 0;
    }
    top = top + (s - LastSwing) + (MoveDown == 0 ? -1 : 1);
    LastSwing = s;
    if (MoveRight == 0) {
        setPose(Pose::FishL);
        left -= kStep;
    } else {
        setPose(Pose::FishR);
        left += kStep;
    }
    moveTo(left, top);
}

}  // namespace kw
