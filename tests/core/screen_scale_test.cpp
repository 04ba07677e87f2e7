#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/fixture.h"
#include "ui/screen_scale.h"

namespace kw::test {
namespace {

TEST(ScreenScale, DpiRoundsToAWholeScaleOfAtLeastOne) {
    const std::pair<double, int> cases[] = {{96, 1},  {120, 1}, {143, 1}, {144, 2}, {192, 2},
                                            {240, 3}, {288, 3}, {48, 1},  {0, 1},   {-5, 1}};
    for (const auto& [dpi, scale] : cases) EXPECT_EQ(scaleForDpi(dpi), scale) << dpi;
}

TEST(ScreenScale, FramesAreThePicturesEnlargedPixelForPixel) {
    Image tiny(2, 1);
    tiny.at(1, 0) = 0xFF0000;
    const Image big = enlarged(tiny, 3);
    ASSERT_EQ(big.width, 6);
    ASSERT_EQ(big.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(big.at(x, y), x < 3 ? kNavy : 0xFF0000u) << x << "," << y;

    const auto ones = buildFrames(builtInPictures(), 1);
    const auto twos = buildFrames(builtInPictures(), 2);
    ASSERT_EQ(twos.size(), ones.size());
    for (std::size_t i = 0; i < ones.size(); ++i) {
        EXPECT_EQ(twos[i].width, 158);
        EXPECT_EQ(twos[i].height, 122);
        EXPECT_EQ(twos[i], enlarged(ones[i], 2));
    }
}

// From the same state in units of k pixels, the fish at scale k flies the
// flight of scale 1, k times as large: the same poses and periods, each
// place k times as far from the same corner of its unit.
TEST(ScreenScale, TheFlightAtScaleKIsTheFlightAtScale1InUnitsOfK) {
    struct Case {
        int k;
        Point unit;    // the start, in units
        Point offset;  // pixels into that unit
        Point target;  // the pointer, in units
    };
    const Case cases[] = {
        {2, {0, 0}, {0, 0}, {250, 150}},
        {2, {0, 0}, {1, 1}, {250, 150}},      // anywhere in its unit
        {2, {-151, 25}, {1, 0}, {-900, 80}},  // left of 0: mirrored swing
        {3, {94, 300}, {2, 1}, {94, 230}},    // reaches the pointer: held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " from " << c.unit.x << "," << c.unit.y);
        AppFixture one;
        AppFixture big;
        big.platform.scaleAt = [k = c.k](Point) { return k; };
        one.fish().dragged(c.unit);
        big.fish().dragged({c.unit.x * c.k + c.offset.x, c.unit.y * c.k + c.offset.y});
        one.pointer = c.target;
        big.pointer = {c.target.x * c.k + c.offset.x, c.target.y * c.k + c.offset.y};
        int held = 0;
        for (int i = 0; i < 400; ++i) {
            for (AppFixture* f : {&one, &big}) f->draws = {i % 3};
            one.tick();
            big.tick();
            if (one.fish().timer.paused()) {
                ++held;
                one.app->onPointerMoved();
                big.app->onPointerMoved();
            }
            ASSERT_EQ(big.fish().left(), one.fish().left() * c.k + c.offset.x) << "tick " << i;
            ASSERT_EQ(big.fish().top(), one.fish().top() * c.k + c.offset.y) << "tick " << i;
            ASSERT_EQ(big.fish().pose(), one.fish().pose());
            ASSERT_EQ(big.fish().timer.interval(), one.fish().timer.interval());
            ASSERT_EQ(big.fish().timer.paused(), one.fish().timer.paused());
        }
        EXPECT_EQ(big.fish().scale(), c.k);
        if (c.target.y == 230) {
            EXPECT_GT(held, 0);
        }
    }
}

TEST(ScreenScale, AStepIsKTimesThreeAndTheHoldBoxKTimesFifty) {
    AppFixture f;
    f.platform.scaleAt = [](Point) { return 2; };
    f.fish().dragged({400, 400});
    f.fish().timer.setInterval(25);
    f.pointer = {900, 400};
    f.tick();
    EXPECT_EQ(f.platform.window.x, 406);
    const struct {
        int dx;
        bool held;
    } edges[] = {{99, true}, {-99, true}, {100, false}, {-100, false}};
    for (const auto& e : edges) {
        f.pointer = {f.fish().left() + e.dx, f.fish().top()};
        const int moves = f.platform.moves;
        f.tick();
        EXPECT_EQ(f.platform.moves == moves, e.held) << e.dx;
        f.app->onPointerMoved();
    }
}

// Side by side, a scale-1 monitor left of x = 400 and a scale-2 one from it.
TEST(ScreenScale, CrossingOntoAMonitorOfAnotherScaleTakesItsScale) {
    AppFixture f;
    f.platform.scaleAt = [](Point p) { return p.x >= 400 ? 2 : 1; };
    f.fish().dragged({391, 300});
    f.fish().timer.setInterval(25);
    f.pointer = {2000, 300};
    f.tick();  // its corner still on the left: the step of scale 1
    EXPECT_EQ(f.platform.window.x, 394);
    EXPECT_EQ(f.platform.frameSets, 0);
    f.tick();
    f.tick();  // from 397: still scale 1, onto the right monitor
    ASSERT_EQ(f.platform.window.x, 400);
    const int swingBefore = f.fish().flight().lastSwing();
    const int topBefore = f.fish().top();
    f.tick();  // takes scale 2: the frames anew, the pose shown again, a step of 6
    EXPECT_EQ(f.fish().scale(), 2);
    EXPECT_EQ(f.platform.frameSets, 1);
    ASSERT_EQ(f.platform.frames.size(), 8u);
    EXPECT_EQ(f.platform.frames[0].width, 158);
    EXPECT_EQ(f.platform.frame, frameIndex(f.fish().pose(), false));
    EXPECT_EQ(f.platform.window.x, 406);
    // the swing goes on from where it was, in the new units: no jump
    const int s = swing(406 / 2 - 3);
    EXPECT_EQ(f.fish().top(),
              topBefore + 2 * (s - swingBefore + (f.fish().flight().driftingDown() ? 1 : -1)));

    // Dragged back onto the left monitor: scale 1 at the next tick.
    f.fish().dragged({100, 300});
    f.tick();
    EXPECT_EQ(f.fish().scale(), 1);
    EXPECT_EQ(f.platform.frames[0].width, 79);
    EXPECT_EQ(f.platform.window.x, 103);
}

TEST(ScreenScale, TheMarkAndTheBodyTakeTheMouseOverTheirEnlargedRectangles) {
    AppFixture f;
    f.platform.scaleAt = [](Point) { return 2; };
    f.tick();  // takes scale 2
    f.fish().toggleSleep();
    auto drags = [&] { return std::count(f.platform.log.begin(), f.platform.log.end(), "drag"); };
    f.fish().mouseDown(MouseButton::Left, {33, 51}, false);  // the mark: 32..89 × 32..51
    EXPECT_EQ(drags(), 1);
    f.fish().mouseDown(MouseButton::Left, {33, 52}, false);  // below it: the body
    EXPECT_EQ(drags(), 1);
    // a click near the far corner of the doubled body wakes the fish
    f.fish().mouseDown(MouseButton::Left, {150, 110}, false);
    f.fish().mouseUp(MouseButton::Left, {150, 110});
    EXPECT_FALSE(f.fish().asleep());
}

}  // namespace
}  // namespace kw::test
