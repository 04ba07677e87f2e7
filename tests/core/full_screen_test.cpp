#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"

namespace kw::test {
namespace {

constexpr Point kBody{40, 45};  // on the fish, away from the mark
constexpr Point kMark{20, 18};  // inside the sleep mark's rectangle

int count(const FakePlatform& p, const std::string& verb) {
    return static_cast<int>(std::count(p.log.begin(), p.log.end(), verb));
}

// What shows of the fish and what its timer does, to compare before and after.
struct Seen {
    bool shown;
    bool timerRunning;
    unsigned period;
    Point window;
    int frame;
    bool asleep;
    friend bool operator==(const Seen&, const Seen&) = default;
};

Seen seen(AppFixture& f) {
    return {f.platform.shown,  f.platform.timerRunning, f.platform.timerPeriod,
            f.platform.window, f.platform.frame,        f.fish().asleep()};
}

// A fish in flight, seen after a few ticks.
AppFixture& flying(AppFixture& f) {
    f.platform.fishShow();
    for (int i = 0; i < 3; ++i) f.app->onTick(f.pointer);
    return f;
}

// Out of sight while the full-screen window has the focus, nothing moves or
// ticks meanwhile, and back exactly as it was: awake, asleep, and waiting for
// the pointer to move (the pointer moved while it was away).
TEST(FullScreen, HidesAndComesBackAsItWas) {
    struct Case {
        const char* what;
        void (*before)(AppFixture&);
        bool timerAfter;  // the timer runs again once back
    };
    const Case cases[] = {
        {"awake", [](AppFixture&) {}, true},
        {"asleep", [](AppFixture& f) { f.app->onMenu(MenuCommand::ToggleSleep); }, false},
        {"waiting for the pointer",
         [](AppFixture& f) {
             f.fish().dragged({200, 200});
             f.fish().timer.setInterval(500);  // stopped at an arc end
             f.app->onTick({210, 190});        // inside the hold box: held
             ASSERT_TRUE(f.fish().timer.paused());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFixture f;
        flying(f);
        c.before(f);
        const Seen before = seen(f);
        const int starts = f.platform.timerStarts;

        f.app->onFullScreenChanged(true);
        EXPECT_FALSE(f.platform.shown);
        EXPECT_FALSE(f.platform.timerRunning);
        EXPECT_TRUE(f.fish().outOfTheWay());
        // A tick already on its way, a pointer move: neither wakes the timer
        // or moves the window.
        const int moves = f.platform.moves;
        f.app->onTick({900, 700});
        f.app->onPointerMoved();
        EXPECT_EQ(f.platform.moves, moves);
        EXPECT_EQ(f.platform.timerStarts, starts);
        EXPECT_FALSE(f.platform.timerRunning);

        f.app->onFullScreenChanged(false);
        Seen after = before;
        after.timerRunning = c.timerAfter;
        EXPECT_EQ(seen(f), after);
        EXPECT_FALSE(f.fish().outOfTheWay());
        EXPECT_EQ(f.platform.timerStarts, starts + (c.timerAfter ? 1 : 0));
    }
}

// The focus going back and forth between full-screen and other windows: one
// hide per edge in, one show per edge out; a repeated answer changes nothing.
TEST(FullScreen, FocusMovingBetweenFullScreenAndOtherWindows) {
    AppFixture f;
    flying(f);
    for (bool full : {true, true, false, false, true, false, true})
        f.app->onFullScreenChanged(full);
    EXPECT_EQ(count(f.platform, "fishHide"), 3);
    EXPECT_EQ(count(f.platform, "fishShow"), 3);  // the test's own at the start, then two
    EXPECT_FALSE(f.platform.shown);
    EXPECT_FALSE(f.platform.timerRunning);
}

// The setting off: a full-screen window changes nothing. Turned off while
// the fish is away, it comes back at once; turned on while a full-screen
// window has the focus, it goes.
TEST(FullScreen, TheSettingDecides) {
    AppFixture off("[Fish]\nFullScreenHide=0\n");
    flying(off);
    off.app->onFullScreenChanged(true);
    EXPECT_TRUE(off.platform.shown);
    EXPECT_TRUE(off.platform.timerRunning);
    EXPECT_EQ(count(off.platform, "fishHide"), 0);
    off.app->onSettingsChecked(ControlId::FullScreenHideBox, true);
    EXPECT_FALSE(off.platform.shown);

    AppFixture on;
    flying(on);
    on.app->onFullScreenChanged(true);
    on.app->onSettingsChecked(ControlId::FullScreenHideBox, false);
    EXPECT_TRUE(on.platform.shown);
    EXPECT_TRUE(on.platform.timerRunning);
    // Saved as the box says; being away is never saved.
    on.app->onSettingsChecked(ControlId::FullScreenHideBox, true);
    on.app->onSettingsButton(ControlId::Apply);
    EXPECT_NE(on.platform.files[on.platform.path].find("FullScreenHide=1"), std::string::npos);
    EXPECT_FALSE(on.platform.shown);
}

// The quit question is open when a full-screen window takes the focus: the
// fish goes, the question stays. Declined, the double-click's click is
// undone and the fish comes back asleep as before; accepted, it closes.
TEST(FullScreen, WhileTheQuestionIsOpen) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        AppFixture f;
        flying(f);
        f.app->onMenu(MenuCommand::ToggleSleep);
        f.platform.answers = {yes};
        f.platform.onAsk = [&] { f.app->onFullScreenChanged(true); };
        f.fish().mouseDown(MouseButton::Left, kBody, false);
        f.fish().mouseUp(MouseButton::Left, kBody);  // a click: awake
        f.fish().mouseDown(MouseButton::Left, kBody, true);
        f.fish().mouseUp(MouseButton::Left, kBody);
        EXPECT_EQ(f.platform.closed, yes);
        EXPECT_FALSE(f.platform.shown);
        EXPECT_FALSE(f.platform.timerRunning);
        f.app->onFullScreenChanged(false);
        if (yes) continue;
        EXPECT_TRUE(f.platform.shown);
        EXPECT_TRUE(f.fish().asleep());
        EXPECT_FALSE(f.platform.timerRunning);
    }
}

// Dragged by its mark when a full-screen window takes the focus: the window
// system drops the hidden window's move, and the release never comes. The
// fish comes back where the drag left it, and the next click is a click.
TEST(FullScreen, WhileDragging) {
    AppFixture f;
    flying(f);
    f.app->onMenu(MenuCommand::ToggleSleep);
    f.fish().mouseDown(MouseButton::Left, kMark, false);
    EXPECT_EQ(count(f.platform, "drag"), 1);
    f.app->onFishDragged({300, 400});
    f.app->onFullScreenChanged(true);
    f.app->onFishDragged({310, 420});  // the last place the window system saw
    f.app->onFullScreenChanged(false);
    EXPECT_TRUE(f.platform.shown);
    EXPECT_TRUE(f.fish().asleep());
    EXPECT_EQ(f.fish().left(), 310);
    EXPECT_EQ(f.fish().top(), 420);
    f.fish().mouseUp(MouseButton::Left, kBody);  // a stray release: no click
    EXPECT_TRUE(f.fish().asleep());
    f.fish().mouseDown(MouseButton::Left, kBody, false);
    f.fish().mouseUp(MouseButton::Left, kBody);
    EXPECT_FALSE(f.fish().asleep());
}

// The watch starts with the loop, after the fish is shown: a full-screen
// window that has the focus already hides it at once.
TEST(FullScreen, WatchedFromTheStart) {
    FakePlatform p;
    App app(p);
    p.onLoop = [&] {
        EXPECT_TRUE(p.fullScreenWatched);
        app.onFullScreenChanged(true);
        EXPECT_FALSE(p.shown);
    };
    app.run();
    EXPECT_LT(std::find(p.log.begin(), p.log.end(), "fishShow"),
              std::find(p.log.begin(), p.log.end(), "runLoop"));
}

}  // namespace
}  // namespace kw::test
