/*
 * Steps a Flight by hand, then runs the whole app through AppFixture, to pin down how the fish
 * moves. A step takes the pointer, the period of the tick that has just come, the settings, a
 * scale and a draw, and answers with the corner, the pose and the next period. That period carries
 * the phase between ticks (500 a stop, 200 a punch or blink), so a test that goes on must hand
 * back the one it got. The later tests check that these answers reach the window, the frame and
 * the timer, and that a held fish pauses its timer until the pointer moves.
 */
#include <gtest/gtest.h>

#include "fish/flight.h"
#include "tests/core/fixture.h"

namespace kw::test {
namespace {

// The pointer far to the right and below: the fish flies on.
constexpr Point kFarAway{5000, 3000};

// One tick of a flight, with this draw, these settings and this scale.
FlightStep step(Flight& flight, unsigned period, Point pointer = kFarAway, int draw = 0,
                const Settings& settings = {}, int scale = 1) {
    // The draw goes in as a callable, so the flight itself decides whether a tick uses one. With
    // default settings a moving tick asks for a period of 25.
    return flight.step(pointer, period, settings, scale, [draw] { return draw; });
}

// ---- the flight, built directly ----------------------------------------------

TEST(Flight, WorkedStartFromTheCorner) {
    struct Expected {
        Point corner;
        Pose pose;
        unsigned period;
    };
    // Left grows by 3 a tick. Top grows by 1, 5, 6, 6 and 4: one pixel of drift plus the change in
    // the swing since the last tick, so the second row is 1 + 1 + 4 = 6. The first row asks for a
    // stop of 500 and has still moved; the tick that ends the stop draws 0 and flies on.
    const Expected expected[] = {
        {{3, 1}, Pose::FacingRight, 500},  // s = 0 at Left 0: re-aim right and down, then stop
        {{6, 6}, Pose::FacingRight, 25},   {{9, 12}, Pose::FacingRight, 25},
        {{12, 18}, Pose::FacingRight, 25}, {{15, 22}, Pose::FacingRight, 25},
    };
    Flight flight;           // as at start-up
    unsigned period = 1000;  // the first tick comes after a second
    for (const Expected& e : expected) {
        const FlightStep s = step(flight, period, {500, 300});
        EXPECT_FALSE(s.held);
        EXPECT_EQ(s.corner, e.corner);
        EXPECT_EQ(flight.corner(), e.corner);
        EXPECT_EQ(s.pose, e.pose);
        EXPECT_EQ(s.period, e.period);
        // The next tick must arrive with the period just asked for, or the flight would take it
        // for another phase.
        period = s.period;
    }
}

TEST(Flight, SwingIsZeroOnlyAtArcEnds) {
    // The arcs are 47 wide. Four of them end at 188, and the pattern starts afresh at 189, so two
    // neighbouring places both have a swing of 0.
    const std::set<int> ends = {0, 47, 94, 141, 188, 189, 236, 283, 330};
    for (int left = 0; left <= 330; ++left)
        EXPECT_EQ(swing(left) == 0, ends.count(left) == 1) << "Left " << left;
    // Left of the screen's edge the swing mirrors the one on the right. The range runs past 330 on
    // purpose: beyond the listed ends only the symmetry and the ceiling of 24 are checked.
    for (int left = -400; left <= 400; ++left) {
        EXPECT_EQ(swing(-left), swing(left)) << "Left " << left;
        EXPECT_LE(swing(left), 24);
    }
}

// One tick from a given state: the table of what the period and draw decide.
TEST(Flight, StateTable) {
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
    // A tick of 200 leads to a stop without moving. A tick of 500 looks at the draw, and only 1
    // punches. Ticks of 25 and 1000 both fly, whatever the draw of 1 says. Left 47 is an arc end:
    // the step is still made there, but a stop follows unless NotStop is set.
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
        Settings settings;
        settings.notStop = c.notStop;
        // Heading right and down already agrees with the aim at kFarAway, so the re-aim at the arc
        // end 47 leaves the expected pose alone.
        Flight flight({c.left, 100}, true, true);
        const FlightStep s = step(flight, c.period, kFarAway, c.draw, settings);
        EXPECT_EQ(s.period, c.nextPeriod);
        EXPECT_EQ(s.corner != Point({c.left, 100}), c.moved);
        EXPECT_EQ(s.pose, c.pose);
    }
}

TEST(Flight, BlinkFacingLeftAndBackToTheNormalPose) {
    // The pointer is far to the right, yet the fish keeps facing left through both ticks: neither
    // the blink nor its end re-aims.
    Flight flight({200, 100}, false, true);
    FlightStep s = step(flight, 500, kFarAway, 1);
    EXPECT_EQ(s.pose, Pose::EyesClosed);
    s = step(flight, s.period);
    EXPECT_EQ(s.pose, Pose::FacingLeft);
    EXPECT_EQ(s.period, 500u);
}

TEST(Flight, DrawIsTakenOnEveryTickPastThePunchEnd) {
    Flight flight({10, 100});
    int draws = 0;
    // Counts the calls, since a draw that is taken but has no effect would not show in the step's
    // result.
    const auto draw = [&] {
        ++draws;
        return 1;
    };
    flight.step(kFarAway, 25, {}, 1, draw);  // moving: draws all the same
    EXPECT_EQ(draws, 1);
    flight.step(kFarAway, 200, {}, 1, draw);  // end of a punch: no draw
    EXPECT_EQ(draws, 1);
    // The pointer on the corner itself is well inside the hold box, and that check comes before
    // the draw even for a tick of 500.
    flight.step(flight.corner(), 500, {}, 1, draw);  // held: no draw
    EXPECT_EQ(draws, 1);
}

TEST(Flight, NotStopSwitchedOnDuringAStopAllowsOneLastPunch) {
    Settings settings;
    settings.notStop = 1;
    Flight flight({10, 100});
    // NotStop only keeps an arc end from starting a stop. A tick that already arrives with 500
    // still draws, so a 1 punches once more.
    FlightStep s = step(flight, 500, kFarAway, 1, settings);
    EXPECT_EQ(s.pose, Pose::Punching);
    s = step(flight, s.period, kFarAway, 0, settings);  // 200 → 500
    s = step(flight, s.period, kFarAway, 0, settings);  // draw 0: moves
    EXPECT_EQ(s.period, 25u);
    // Put straight onto an arc end, where the next tick would ask for 500 if NotStop were off.
    flight.placeAt({47, 100});
    s = step(flight, s.period, kFarAway, 0, settings);  // an arc end, but no stop
    EXPECT_EQ(s.period, 25u);
}

TEST(Flight, HoldBoxEdgesAreStrict) {
    struct Case {
        int dx, dy;
        bool held;
    };
    // Both axes must be within 49 pixels for a hold; reaching 50 on just one of them lets the fish
    // go.
    const Case cases[] = {
        {0, 0, true},   {49, 49, true},  {-49, -49, true}, {49, -49, true},
        {50, 0, false}, {-50, 0, false}, {0, 50, false},   {0, -50, false},
    };
    for (const Case& c : cases) {
        Flight flight({200, 200});
        // pointer − 50 < Left < pointer + 50: the window's corner against the pointer
        const FlightStep s = step(flight, 25, {200 - c.dx, 200 - c.dy});
        EXPECT_EQ(s.held, c.held) << c.dx << "," << c.dy;
        EXPECT_EQ(flight.corner() == Point({200, 200}), c.held) << c.dx << "," << c.dy;
    }
}

TEST(Flight, ReAimComparesWithTheTopLeftCornerEqualityIsLeftAndUp) {
    // Left 94 is an arc end, so this tick re-aims. The pointer's 60 pixels below lie outside the
    // hold box, which would otherwise stop the fish at equal x. The swing is 0 there, leaving only
    // the drift: 300 becomes 301.
    Flight flight({94, 300});
    const FlightStep s = step(flight, 25, {94, 300 + 60});  // below: down; same x: left
    EXPECT_FALSE(flight.facingRight());
    EXPECT_TRUE(flight.driftingDown());
    EXPECT_EQ(s.corner, (Point{91, 301}));
}

TEST(Flight, NeverClampedAndMirroredOffTheLeftEdge) {
    Flight flight({-300, 50}, false);
    unsigned period = 25;
    // With a draw of 0 no tick punches, so 200 steps of 3 pixels take Left from -300 to -900,
    // still far from the pointer and its hold box.
    for (int i = 0; i < 200; ++i) period = step(flight, period, {-5000, 50}).period;
    EXPECT_LT(flight.corner().x, -300);
}

TEST(Flight, TheSettingsIntervalIsThePeriodOfAMovingTick) {
    Settings settings;
    settings.interval = 12;
    Flight flight({10, 100});
    EXPECT_EQ(step(flight, 25, kFarAway, 0, settings).period, 12u);
}

// ---- the fish that flies it ----------------------------------------------------

TEST(Movement, TheFirstTickComesAfterASecondAndEachMoveReachesTheWindow) {
    AppFixture f;
    EXPECT_EQ(f.platform.timerPeriod, 1000u);
    f.pointer = {500, 300};
    f.tick();
    EXPECT_EQ(f.platform.window, (Point{3, 1}));
    EXPECT_EQ(f.fish().pose(), Pose::FacingRight);
    EXPECT_EQ(f.platform.timerPeriod, 500u);
    EXPECT_EQ(f.platform.frame, frameIndex(Pose::FacingRight, false));
}

TEST(Movement, AHeldFishWaitsForThePointerAndGoesOnAsTheTicksWouldHave) {
    AppFixture waiting;
    AppFixture ticking;  // the same fish, as if the held ticks had all come
    for (AppFixture* f : {&waiting, &ticking}) {
        f->fish().dragged({200, 200});
        // The interval is the flight's phase, so it has to survive the wait: the first tick after
        // it must still count as the end of a stop.
        f->fish().timer.setInterval(500);  // stopped at an arc end
        f->pointer = {210, 190};
    }
    waiting.tick();
    EXPECT_TRUE(waiting.fish().timer.paused());
    EXPECT_FALSE(waiting.platform.timerRunning);
    EXPECT_EQ(waiting.platform.pointerWatches, 1);
    // These held ticks change nothing, which is why a waiting fish can do without them.
    for (int i = 0; i < 5; ++i) ticking.tick();

    // The pointer moves within the box: ticking again, and waiting again.
    waiting.app->onPointerMoved();
    EXPECT_TRUE(waiting.platform.timerRunning);
    EXPECT_EQ(waiting.platform.timerPeriod, 500u);
    waiting.app->onTick({220, 190});
    EXPECT_EQ(waiting.platform.pointerWatches, 2);

    // It leaves the box: the next tick goes on as the ticks would have.
    for (AppFixture* f : {&waiting, &ticking}) f->draws = {0};
    // The single draw of 0 makes the leaving tick a move, not a punch.
    waiting.app->onPointerMoved();
    waiting.app->onTick({600, 600});
    ticking.pointer = {600, 600};
    ticking.tick();
    EXPECT_EQ(waiting.platform.window, ticking.platform.window);
    EXPECT_EQ(waiting.fish().pose(), ticking.fish().pose());
    EXPECT_EQ(waiting.fish().timer.interval(), ticking.fish().timer.interval());
    EXPECT_EQ(waiting.fish().flight().lastSwing(), ticking.fish().flight().lastSwing());
    // Two fish that both stayed put would pass the comparisons above.
    EXPECT_NE(waiting.platform.window, (Point{200, 200}));
}

TEST(Movement, SleepEndsTheWaitAndAStrayMoveIsIgnored) {
    AppFixture f;
    // Within 50 pixels of the starting corner, so the tick holds the fish and pauses its timer.
    f.pointer = {10, 10};
    f.fish().timer.setInterval(25);
    f.tick();
    f.fish().toggleSleep();
    // A pointer move reported after the fish fell asleep must not start the timer again; only
    // waking does.
    f.app->onPointerMoved();
    EXPECT_FALSE(f.platform.timerRunning);
    f.fish().toggleSleep();
    EXPECT_TRUE(f.platform.timerRunning);
}

TEST(Movement, IntvlActsFromTheNextMovingTick) {
    AppFixture f;
    // Left 10 lies between arc ends. At Left 0 the tick would ask for a stop of 500 and hide the
    // interval.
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
    // Set directly, because loading a file turns 0 into the default. The timer stays enabled
    // although the platform's timer no longer runs.
    f.settings().interval = 0;
    f.tick();
    EXPECT_FALSE(f.platform.timerRunning);
    EXPECT_TRUE(f.fish().timer.enabled());
}

TEST(Movement, KeptPoseNeitherRepaintsNorReshapes) {
    AppFixture f;
    f.fish().dragged({10, 100});
    f.fish().timer.setInterval(25);
    f.tick();
    // Taken after the first tick. Six steps from Left 10 meet no arc end, so the pose has no cause
    // to change.
    const int changes = f.platform.frameChanges;
    for (int i = 0; i < 5; ++i) f.tick();
    EXPECT_EQ(f.platform.frameChanges, changes);
    EXPECT_EQ(f.platform.moves, 1 + 6);  // one move a tick, plus the start
}

}  // namespace
}  // namespace kw::test
