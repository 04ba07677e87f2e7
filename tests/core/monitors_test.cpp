/*
 * Checks where the fish's window goes when the monitors change. The first test covers the geometry
 * alone, as a function from a window and a list of monitors to a corner. The others send the
 * change through the app and compare the fish's own position with the platform's window, for a
 * fish that is asleep, awake or hidden.
 */
#include <gtest/gtest.h>

#include "fish/monitors.h"
#include "fish/pictures.h"
#include "tests/core/fixture.h"

namespace kw::test {
namespace {

TEST(Monitors, AWindowNotWhollyShownGoesWhollyInsideTheNearestMonitor) {
    const Rect left{0, 0, 1280, 800}, right{1280, 0, 1280, 800};
    // Lies wholly at negative coordinates, from -1024 to 0 across and -768 to 0 down, so 0 cannot
    // serve as a lower limit.
    const Rect aboveLeft{-1024, -768, 1024, 768};
    struct Case {
        const char* what;
        Rect window;
        std::vector<Rect> monitors;
        Point corner;
    } cases[] = {
        {"wholly on one", {100, 100, 80, 60}, {left}, {100, 100}},
        {"across two side by side", {1250, 100, 80, 60}, {left, right}, {1250, 100}},
        {"across two mirrored ones", {100, 100, 80, 60}, {left, {0, 0, 640, 480}}, {100, 100}},
        {"in the part that went", {3000, 1800, 80, 60}, {left}, {1200, 740}},
        {"7 x 6 of it left on the screen", {1273, 794, 80, 60}, {left}, {1200, 740}},
        {"off the top left", {-50, -30, 80, 60}, {left}, {0, 0}},
        {"nearer the right one", {2600, 300, 80, 60}, {left, right}, {2480, 300}},
        {"nearer the one above, left of 0",
         {-1100, -100, 80, 60},
         {left, aboveLeft},
         {-1024, -100}},
        {"across two and off the bottom: the one with more of it",
         {1260, 780, 80, 60},
         {left, right},
         {1280, 740}},
        {"a monitor smaller than it", {500, 500, 80, 60}, {{0, 0, 50, 40}}, {0, 0}},
        {"no monitors", {3000, 1800, 80, 60}, {}, {3000, 1800}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cornerOnMonitors(c.window, c.monitors), c.corner) << c.what;
}

// The screen shrank from 3840 x 2160 to 1280 x 800 while the fish slept in
// the part that went.
TEST(Monitors, ASleepingFishLeftOffTheMonitorsIsBroughtBackWhole) {
    const std::vector<Rect> shrunk{{0, 0, 1280, 800}};
    for (const int k : {1, 2}) {
        AppFixture f;
        f.platform.scaleAt = [k](Point) { return k; };
        f.tick();  // takes the scale
        f.fish().toggleSleep();
        f.fish().dragged({3000, 1800});
        f.app->onMonitorsChanged(shrunk);
        // The window grows with the scale, so at 2 the corner lies twice as far from the screen's
        // edges.
        const Point corner{1280 - kFishWidth * k, 800 - kFishHeight * k};
        EXPECT_EQ(f.platform.window, corner) << k;
        EXPECT_EQ(Point(f.fish().left(), f.fish().top()), corner) << k;
        EXPECT_TRUE(f.fish().asleep());
        // Woken, it flies on from there.
        f.fish().toggleSleep();
        // Up and to the left of the corner, so flying towards it must make x smaller.
        f.pointer = {0, 0};
        f.tick();
        EXPECT_LT(f.platform.window.x, corner.x) << k;
    }
}

TEST(Monitors, OnlyASleepingFishIsMovedAndOnlyWhenItIsNotWhollyShown) {
    const std::vector<Rect> monitors{{0, 0, 1280, 800}};
    AppFixture awake;
    awake.fish().dragged({3000, 1800});
    // Moves are counted because a needless move to the same place would not show in the position.
    const int movesBefore = awake.platform.moves;
    awake.app->onMonitorsChanged(monitors);
    EXPECT_EQ(awake.platform.moves, movesBefore);  // it flies back after the pointer
    EXPECT_EQ(awake.fish().left(), 3000);

    AppFixture shown;
    shown.fish().toggleSleep();
    // The right and bottom edges fall exactly on the monitor's, which still counts as wholly
    // shown.
    shown.fish().dragged({1280 - kFishWidth, 800 - kFishHeight});  // touching the corner
    const int shownMoves = shown.platform.moves;
    shown.app->onMonitorsChanged(monitors);
    EXPECT_EQ(shown.platform.moves, shownMoves);

    // Out of the way of a full-screen window: put back in place while hidden.
    AppFixture hidden("[Fish]\nFullScreenHide=1\n");
    hidden.fish().toggleSleep();
    hidden.fish().dragged({3000, 1800});
    // Hidden first, then the monitors change: the window must be moved without being shown, so
    // that it is in place when it returns.
    hidden.app->onFullScreenChanged(true);
    hidden.app->onMonitorsChanged(monitors);
    EXPECT_EQ(hidden.platform.window, Point(1280 - kFishWidth, 800 - kFishHeight));
    EXPECT_FALSE(hidden.platform.shown);
}

}  // namespace
}  // namespace kw::test
