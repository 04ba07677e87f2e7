#include "ui/timer.h"

namespace kw {

void Timer::setInterval(unsigned periodMs) {
    if (periodMs == interval_) return;
    interval_ = periodMs;
    update();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    update();
}

void Timer::update() {
    if (ticking())
        start_(interval_);
    else
        stop_();
}

}  // namespace kw
