/*
 * Keeps the timer's state and drives the platform timer through start_ and stop_. The setters skip
 * a value already in force, so repeating one leaves the countdown running.
 */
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

void Timer::pause() {
    if (paused_ || !ticking()) return;
    paused_ = true;
    stop_();
}

void Timer::resume() {
    if (!paused_) return;
    update();
}

void Timer::setSuspended(bool on) {
    if (on == suspended_) return;
    suspended_ = on;
    update();
}

void Timer::update() {
    paused_ = false;
    // A new period on a ticking timer calls start_ with no stop_ before it, so start_ has to
    // replace a running countdown.
    if (ticking())
        start_(interval_);
    else
        stop_();
}

}  // namespace kw
