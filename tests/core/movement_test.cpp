#include <gtest/gtest.h>

#include "fixture.h"

namespace kw::test {
namespace {

struct Step {
    int left, top;
    Pose pose;
    unsigned period;
};

TEST(Movement, WorkedStartFromTheCorner) {
    AppFixture f;
    EXPECT_EQ(f.platform.timerPeriod, 1000u);  // the first tick comes after a second
    const Step expected[] = {
        {3, 1, Pose::FacingRight, 500},  // s = 0 at Left 0: re-aim right and down, then stop
        {6, 6, Pose::FacingRight, 25},   {9, 12, Pose::FacingRight, 25}, {12, 18, Pose::FacingRight, 25},
        {15, 22, Pose::FacingRight, 25},
    };
    for (const Step& e : expected) {
        f.tick();
        EXPECT_EQ(f.platform.window, (Point{e.left, e.top}));
        EXPECT_EQ(f.fish().pose(), e.pose);
        EXPECT_EQ(f.platform.timerPeriod, e.period);
    }
}

TEST(Movement, SwingIsZeroOnlyAtArcEnds) {
    const std::set<int> ends = {0, 47, 94, 141, 188, 189, 236, 283, 330};
    for (int left = 0; left <= 330; ++left)
        EXPECT_EQ(swing(left) == 0, ends.count(left) == 1) << "Left " << left;
    for (int left = -400; left <= 400; ++left) {
        EXPECT_EQ(swing(-left), swing(left)) << "Left " << left;
        EXPECT_LE(swing(left), 24);
    }
}

// One tick from a given state: the table of what the period and draw decide.
TEST(Movement, StateTable) {
    struct Case {
        const char* what;
        unsigned period;
        int left;
        int draw;
        std::uint16_t notStop;
        unsigned nextPeriod;
        bool moved;
        Pose pose;
    };
    const Case cases[] = {
        {"punch ends", 200, 10, 1, 0, 500, false, Pose::FacingRight},
        {"stop, draw 1: punch", 500, 10, 1, 0, 200, false, Pose::Punching},
        {"stop, draw 0: moves", 500, 10, 0, 0, 25, true, Pose::FacingRight},
        {"stop, draw 2: moves", 500, 10, 2, 0, 25, true, Pose::FacingRight},
        {"moving, s != 0", 25, 10, 1, 0, 25, true, Pose::FacingRight},
        {"moving, s = 0: stop", 25, 47, 1, 0, 500, true, Pose::FacingRight},
        {"moving, s = 0, NotStop", 25, 47, 1, 1, 25, true, Pose::FacingRight},
        {"first tick, s != 0", 1000, 10, 1, 0, 25, true, Pose::FacingRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFixture f;
        f.settings().notStop = c.notStop;
        f.fish().facingRight = true;
        f.fish().dragged({c.left, 100});
        f.fish().timer.setInterval(c.period);
        f.draws = {c.draw};
        const int moves = f.platform.moves;
        f.tick();
        EXPECT_EQ(f.fish().timer.interval(), c.nextPeriod);
        EXPECT_EQ(f.platform.moves > moves, c.moved);
        EXPECT_EQ(f.fish().pose(), c.pose);
    }
}

TEST(Movement, BlinkFacingLeftAndBackToTheNormalPose) {
    AppFixture f;
    f.fish().facingRight = false;
    f.fish().timer.setInterval(500);
    f.draws = {1};
    f.tick();
    EXPECT_EQ(f.fish().pose(), Pose::EyesClosed);
    f.tick();
    EXPECT_EQ(f.fish().pose(), Pose::FacingLeft);
    EXPECT_EQ(f.fish().timer.interval(), 500u);
}

TEST(Movement, DrawIsTakenOnEveryTickPastThePunchEnd) {
    AppFixture f;
    f.fish().dragged({10, 100});
    int draws = 0;
    f.fish().drawOneOfThree = [&] {
        ++draws;
        return 1;
    };
    f.fish().timer.setInterval(25);
    f.tick();  // moving: draws all the same
    EXPECT_EQ(draws, 1);
    f.fish().timer.setInterval(200);
    f.tick();  // end of a punch: no draw
    EXPECT_EQ(draws, 1);
    f.platform.cursor = {f.fish().left(), f.fish().top()};
    f.tick();  // held: no draw
    EXPECT_EQ(draws, 1);
}

TEST(Movement, NotStopSwitchedOnDuringAStopAllowsOneLastPunch) {
    AppFixture f;
    f.fish().facingRight = true;
    f.fish().dragged({10, 100});
    f.fish().timer.setInterval(500);
    f.settings().notStop = 1;
    f.draws = {1, 0, 1};
    f.tick();
    EXPECT_EQ(f.fish().pose(), Pose::Punching);
    f.tick();  // 200 → 500
    f.tick();  // draw 0: moves
    EXPECT_EQ(f.fish().timer.interval(), 25u);
    f.fish().dragged({47, 100});
    f.tick();  // an arc end, but no stop
    EXPECT_EQ(f.fish().timer.interval(), 25u);
}

TEST(Movement, HoldBoxEdgesAreStrict) {
    struct Case {
        int dx, dy;
        bool held;
    };
    const Case cases[] = {
        {0, 0, true},    {49, 49, true},   {-49, -49, true}, {49, -49, true},
        {50, 0, false},  {-50, 0, false},  {0, 50, false},   {0, -50, false},
    };
    for (const Case& c : cases) {
        AppFixture f;
        f.fish().dragged({200, 200});
        // cursor − 50 < Left < cursor + 50: the window's corner against the cursor
        f.platform.cursor = {200 - c.dx, 200 - c.dy};
        const int moves = f.platform.moves;
        f.tick();
        EXPECT_EQ(f.platform.moves == moves, c.held) << c.dx << "," << c.dy;
    }
}

TEST(Movement, AHeldFishWaitsForThePointerAndGoesOnAsTheTicksWouldHave) {
    AppFixture waiting;
    AppFixture ticking;  // the same fish, as if the held ticks had all come
    for (AppFixture* f : {&waiting, &ticking}) {
        f->fish().dragged({200, 200});
        f->fish().timer.setInterval(500);  // stopped at an arc end
        f->platform.cursor = {210, 190};
    }
    waiting.tick();
    EXPECT_TRUE(waiting.fish().timer.paused());
    EXPECT_FALSE(waiting.platform.timerRunning);
    EXPECT_EQ(waiting.platform.pointerWatches, 1);
    for (int i = 0; i < 5; ++i) ticking.tick();

    // The pointer moves within the box: ticking again, and waiting again.
    waiting.platform.cursor = {220, 190};
    waiting.app->onPointerMoved();
    EXPECT_TRUE(waiting.platform.timerRunning);
    EXPECT_EQ(waiting.platform.timerPeriod, 500u);
    waiting.app->onTick();
    EXPECT_EQ(waiting.platform.pointerWatches, 2);

    // It leaves the box: the next tick goes on as the ticks would have.
    for (AppFixture* f : {&waiting, &ticking}) {
        f->platform.cursor = {600, 600};
        f->draws = {0};
    }
    waiting.app->onPointerMoved();
    waiting.app->onTick();
    ticking.tick();
    EXPECT_EQ(waiting.platform.window, ticking.platform.window);
    EXPECT_EQ(waiting.fish().pose(), ticking.fish().pose());
    EXPECT_EQ(waiting.fish().timer.interval(), ticking.fish().timer.interval());
    EXPECT_EQ(waiting.fish().lastSwing, ticking.fish().lastSwing);
    EXPECT_NE(waiting.platform.window, (Point{200, 200}));
}

TEST(Movement, SleepEndsTheWaitAndAStrayMoveIsIgnored) {
    AppFixture f;
    f.platform.cursor = {10, 10};
    f.fish().timer.setInterval(25);
    f.tick();
    f.fish().toggleSleep();
    f.app->onPointerMoved();
    EXPECT_FALSE(f.platform.timerRunning);
    f.fish().toggleSleep();
    EXPECT_TRUE(f.platform.timerRunning);
}

TEST(Movement, ReAimComparesWithTheTopLeftCornerEqualityIsLeftAndUp) {
    AppFixture f;
    f.fish().dragged({94, 300});
    f.platform.cursor = {94, 300 + 60};  // below: down; same x: left
    f.tick();
    EXPECT_EQ(f.fish().facingRight, false);
    EXPECT_EQ(f.fish().driftingDown, true);
    EXPECT_EQ(f.platform.window, (Point{91, 301}));
}

TEST(Movement, NeverClampedAndMirroredOffTheLeftEdge) {
    AppFixture f;
    f.fish().dragged({-300, 50});
    f.fish().facingRight = false;
    f.fish().timer.setInterval(25);
    f.platform.cursor = {-5000, 50};
    for (int i = 0; i < 200; ++i) f.tick();
    EXPECT_LT(f.fish().left(), -300);
}

TEST(Movement, IntvlActsFromTheNextMovingTick) {
    AppFixture f;
    f.fish().dragged({10, 100});
    f.fish().timer.setInterval(25);
    f.settings().interval = 12;
    f.tick();
    EXPECT_EQ(f.platform.timerPeriod, 12u);
    // the same period again restarts nothing
    const int starts = f.platform.timerStarts;
    f.tick();
    EXPECT_EQ(f.platform.timerStarts, starts);
}

TEST(Movement, IntvlZeroStopsTheTicks) {
    AppFixture f;
    f.fish().dragged({10, 100});
    f.settings().interval = 0;
    f.tick();
    EXPECT_FALSE(f.platform.timerRunning);
    EXPECT_TRUE(f.fish().timer.enabled());
}

TEST(Movement, KeptPoseNeitherRepaintsNorReshapes) {
    AppFixture f;
    f.fish().dragged({10, 100});
    f.fish().timer.setInterval(25);
    f.fish().facingRight = true;
    f.tick();
    const int changes = f.platform.frameChanges;
    for (int i = 0; i < 5; ++i) f.tick();
    EXPECT_EQ(f.platform.frameChanges, changes);
    EXPECT_EQ(f.platform.moves, 1 + 6);  // one move a tick, plus the start
}

}  // namespace
}  // namespace kw::test
