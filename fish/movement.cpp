// One movement tick: the flight decides (fish/flight.cpp), the fish shows it.
#include "fish/fish.h"

namespace kw {

void Fish::tick(Point pointer) {
    followScreenScale();
    const Point from = flight_.corner();
    const FlightStep step =
        flight_.step(pointer, timer.interval(), settings_, scale_, drawOneOfThree);
    // A held tick changes nothing, nor would the next ones while the pointer
    // stays where it is: wait for it to move instead of ticking.
    if (step.held) {
        timer.pause();
        platform_.watchPointerOnce();
        return;
    }
    timer.setInterval(step.period);
    setPose(step.pose);
    if (step.corner != from) platform_.fishMove(step.corner.x, step.corner.y);
}

// Ticking again restarts the countdown: the fish moves within one period of
// the pointer leaving the hold box, with everything as held ticks left it.
void Fish::pointerMoved() { timer.resume(); }

}  // namespace kw
