// The movement timer's rules, kept here rather than left to a platform timer:
//  - assigning the period it already has changes nothing;
//  - a new period restarts the countdown;
//  - a period of 0 stops the ticks (the timer stays enabled);
//  - disabling keeps the period;
//  - a pause stops the ticks without changing the period or the enabled
//    state; resuming restarts the countdown; enabling, disabling or a new
//    period ends a pause;
//  - a suspended timer never ticks, whatever else is asked of it: its
//    period, enabled state and pause are kept, and the countdown starts anew
//    when it is let go (a pause ends then too).
#pragma once

#include <functional>

namespace kw {

class Timer {
public:
    using Start = std::function<void(unsigned periodMs)>;
    using Stop = std::function<void()>;

    Timer(Start start, Stop stop) : start_(std::move(start)), stop_(std::move(stop)) {}

    unsigned interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    // True when a platform tick should run the tick handler.
    bool ticking() const { return enabled_ && interval_ != 0 && !suspended_; }

    void setInterval(unsigned periodMs);
    void setEnabled(bool on);
    void pause();
    void resume();
    bool paused() const { return paused_; }
    void setSuspended(bool on);
    bool suspended() const { return suspended_; }

private:
    void update();

    Start start_;
    Stop stop_;
    unsigned interval_ = 1000;  // the component's default period
    bool enabled_ = false;      // disabled when loaded
    bool paused_ = false;
    bool suspended_ = false;
};

}  // namespace kw
