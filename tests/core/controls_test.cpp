#include <gtest/gtest.h>

#include <vector>

#include "ui/controls.h"
#include "ui/timer.h"

namespace kw::test {
namespace {

struct TimerLog {
    std::vector<int> calls;  // period started, or -1 for a stop
    Timer timer{[this](unsigned ms) { calls.push_back(static_cast<int>(ms)); },
                [this] { calls.push_back(-1); }};
};

TEST(TimerRules, Table) {
    TimerLog t;
    EXPECT_EQ(t.timer.interval(), 1000u);
    t.timer.setInterval(25);  // disabled: nothing runs
    t.timer.setEnabled(true);
    t.timer.setInterval(25);   // same period: nothing
    t.timer.setInterval(500);  // new period: restart
    t.timer.setEnabled(false);
    EXPECT_EQ(t.timer.interval(), 500u);  // kept while disabled
    t.timer.setEnabled(true);
    t.timer.setInterval(0);  // stops, stays enabled
    EXPECT_TRUE(t.timer.enabled());
    EXPECT_FALSE(t.timer.ticking());
    t.timer.setEnabled(false);
    t.timer.setEnabled(true);  // a period of 0 never ticks
    EXPECT_EQ(t.calls, (std::vector<int>{-1, 25, 500, -1, 500, -1, -1, -1}));
}

TEST(TimerRules, PauseKeepsThePeriodAndAnyChangeEndsIt) {
    TimerLog t;
    t.timer.pause();  // disabled: nothing to pause
    EXPECT_FALSE(t.timer.paused());
    t.timer.setEnabled(true);
    t.timer.setInterval(25);
    t.timer.pause();
    t.timer.pause();
    EXPECT_TRUE(t.timer.paused());
    EXPECT_EQ(t.timer.interval(), 25u);
    t.timer.resume();  // the countdown starts again
    t.timer.resume();
    t.timer.pause();
    t.timer.setEnabled(false);  // asleep: the pause is over
    EXPECT_FALSE(t.timer.paused());
    t.timer.setEnabled(true);
    t.timer.pause();
    t.timer.setInterval(500);  // a new period runs at once
    EXPECT_FALSE(t.timer.paused());
    EXPECT_EQ(t.calls, (std::vector<int>{1000, 25, -1, 25, -1, -1, 25, -1, 500}));
}

TEST(CheckBoxRules, HandlerRunsOnEveryChangeFromCodeOrUser) {
    std::vector<bool> shown;
    int clicks = 0;
    CheckBox box([&](bool on) { shown.push_back(on); }, [&] { ++clicks; });
    box.setChecked(false);  // no change
    EXPECT_EQ(clicks, 0);
    box.setChecked(true);
    EXPECT_EQ(clicks, 1);
    box.userChecked(false);  // the platform already shows it
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(shown, (std::vector<bool>{true}));
}

TEST(TrackBarRules, ClampsAndReportsOnlyActualChanges) {
    std::vector<int> shown;
    int changes = 0;
    TrackBar bar(
        10, 40, 10, [&](int p) { shown.push_back(p); }, [&] { ++changes; });
    bar.setPosition(5);  // clamps to 10: no change
    EXPECT_EQ(changes, 0);
    bar.setPosition(50);
    EXPECT_EQ(bar.position(), 40);
    EXPECT_EQ(changes, 1);
    bar.userPosition(20);
    EXPECT_EQ(changes, 2);
    bar.userPosition(99);  // out of range from outside: clamped and shown clamped
    EXPECT_EQ(bar.position(), 40);
    EXPECT_EQ(shown, (std::vector<int>{40, 40}));
}

}  // namespace
}  // namespace kw::test
