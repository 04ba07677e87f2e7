#include <gtest/gtest.h>

#include "fixture.h"

namespace kw::test {
namespace {

constexpr Point kBody{40, 45};  // on the fish, away from the mark
constexpr Point kMark{20, 18};  // inside the mark's rectangle

void click(AppFixture& f, Point p) {
    f.fish().mouseDown(MouseButton::Left, p, false);
    f.fish().mouseUp(MouseButton::Left, p);
}

// The platform's order for a double-click: press, release (a click), the
// second press (the double-click), the second release (nothing).
void doubleClick(AppFixture& f, Point p) {
    click(f, p);
    f.fish().mouseDown(MouseButton::Left, p, true);
    f.fish().mouseUp(MouseButton::Left, p);
}

void expectAwake(AppFixture& f) {
    EXPECT_TRUE(f.fish().timer.enabled());
    EXPECT_TRUE(f.platform.timerRunning);
    EXPECT_FALSE(f.fish().sleepMarkShown());
}

void expectAsleep(AppFixture& f) {
    EXPECT_FALSE(f.fish().timer.enabled());
    EXPECT_FALSE(f.platform.timerRunning);
    EXPECT_EQ(f.fish().pose(), Pose::EyesClosed);
    EXPECT_TRUE(f.fish().sleepMarkShown());
    EXPECT_EQ(f.platform.frame, frameIndex(Pose::EyesClosed, true));
}

TEST(Sleep, ClickTogglesAndWakingFacesLeftKeepingThePeriod) {
    AppFixture f;
    f.fish().timer.setInterval(500);
    EXPECT_TRUE(f.fish().flight().facingRight());  // as at start-up
    click(f, kBody);
    expectAsleep(f);
    EXPECT_EQ(f.fish().timer.interval(), 500u);
    click(f, kBody);
    expectAwake(f);
    EXPECT_EQ(f.fish().pose(), Pose::FacingLeft);
    EXPECT_FALSE(f.fish().flight().facingRight());
    EXPECT_EQ(f.platform.timerPeriod, 500u);
}

TEST(Sleep, MenuItemToggles) {
    AppFixture f;
    f.app->onMenu(MenuCommand::ToggleSleep);
    expectAsleep(f);
    f.app->onMenu(MenuCommand::ToggleSleep);
    expectAwake(f);
}

TEST(Sleep, ClickNeedsPressAndReleaseOnTheSameControl) {
    AppFixture f;
    f.fish().mouseUp(MouseButton::Left, kBody);  // a release with no press
    expectAwake(f);
    f.fish().mouseDown(MouseButton::Right, kBody, false);
    f.fish().mouseUp(MouseButton::Right, kBody);
    expectAwake(f);
    click(f, kBody);
    expectAsleep(f);
    f.fish().mouseDown(MouseButton::Left, kMark, false);  // starts a drag
    f.fish().mouseUp(MouseButton::Left, kMark);           // the drag's end: no click
    expectAsleep(f);
}

// The double-click paths: the state before, the answer, the state after.
TEST(Quit, DoubleClickTable) {
    struct Case {
        const char* what;
        bool asleepBefore;
        Point at;
        std::uint16_t dblClickDead;
        bool answer;
        bool asked;
        bool closed;
    };
    const Case cases[] = {
        {"awake, No", false, kBody, 0, false, true, false},
        {"asleep, No", true, kBody, 0, false, true, false},
        {"awake, Yes", false, kBody, 0, true, true, true},
        {"asleep, Yes", true, kBody, 0, true, true, true},
        {"awake, DblClickDead", false, kBody, 1, false, false, true},
        {"asleep, DblClickDead", true, kBody, 1, false, false, true},
        // The first press on the mark began a drag: no click toggled sleep,
        // so there is nothing to undo.
        {"asleep, on the mark, No", true, kMark, 0, false, true, false},
        {"asleep, on the mark, DblClickDead", true, kMark, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFixture f;
        f.settings().dblClickDead = c.dblClickDead;
        if (c.asleepBefore) f.fish().toggleSleep();
        const bool clickToggles = !(c.asleepBefore && c.at == kMark);
        f.platform.answers = {c.answer};
        bool asleepDuringQuestion = false;
        f.platform.onAsk = [&] { asleepDuringQuestion = f.fish().asleep(); };
        doubleClick(f, c.at);
        EXPECT_EQ(f.platform.questions.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(f.platform.closed, c.closed);
        if (c.asked) {
            EXPECT_EQ(asleepDuringQuestion, c.asleepBefore != clickToggles);
        }
        if (!c.closed) {
            if (c.asleepBefore)
                expectAsleep(f);
            else
                expectAwake(f);
        }
        // DblClickDead: the first click still toggled sleep before the end
        if (c.dblClickDead) {
            EXPECT_EQ(f.fish().asleep(), c.asleepBefore != clickToggles);
        }
    }
}

TEST(Quit, QuestionTexts) {
    AppFixture f;
    f.app->onMenu(MenuCommand::Quit);
    ASSERT_EQ(f.platform.questions.size(), 1u);
    EXPECT_EQ(f.platform.questions[0], "Kettlewing を終了しますか？");
}

TEST(Quit, MenuQuitLeavesSleepAloneAndTicksGoOnDuringTheQuestion) {
    AppFixture f;
    int movesDuringQuestion = 0;
    f.platform.onAsk = [&] {
        const int before = f.platform.moves;
        f.app->onTick(f.pointer);
        movesDuringQuestion = f.platform.moves - before;
    };
    f.platform.answers = {false};
    f.app->onMenu(MenuCommand::Quit);
    EXPECT_FALSE(f.platform.closed);
    EXPECT_EQ(movesDuringQuestion, 1);
    expectAwake(f);
    f.platform.answers = {true};
    f.app->onMenu(MenuCommand::Quit);
    EXPECT_TRUE(f.platform.closed);
}

TEST(Quit, SleepingFishFliesDuringTheDoubleClickQuestion) {
    AppFixture f;
    f.fish().toggleSleep();
    int moves = 0;
    f.platform.onAsk = [&] {
        const int before = f.platform.moves;
        f.app->onTick(f.pointer);
        moves = f.platform.moves - before;
    };
    doubleClick(f, kBody);
    EXPECT_EQ(moves, 1);
    expectAsleep(f);
}

TEST(Drag, LeftPressOnTheMarkDragsOnlyWhileAsleep) {
    AppFixture f;
    f.fish().mouseDown(MouseButton::Left, kMark, false);  // awake: no mark, the fish
    EXPECT_EQ(std::count(f.platform.log.begin(), f.platform.log.end(), "drag"), 0);
    f.fish().mouseUp(MouseButton::Left, kMark);
    expectAsleep(f);
    f.fish().mouseDown(MouseButton::Right, kMark, false);
    EXPECT_EQ(std::count(f.platform.log.begin(), f.platform.log.end(), "drag"), 0);
    f.fish().mouseDown(MouseButton::Left, kMark, false);
    EXPECT_EQ(std::count(f.platform.log.begin(), f.platform.log.end(), "drag"), 1);
    // The window system moved the window; waking continues from there.
    f.app->onFishDragged({-500, 900});
    f.fish().toggleSleep();
    f.fish().timer.setInterval(25);
    f.tick();
    EXPECT_EQ(f.platform.window.x, -503);
}

TEST(Mouse, TheMarkTakesItsWholeRectangleWhileShown) {
    AppFixture f;
    f.fish().toggleSleep();
    // (17, 17): inside the mark's rectangle; a press there goes to the mark
    f.fish().mouseDown(MouseButton::Left, {17, 25}, false);
    EXPECT_EQ(std::count(f.platform.log.begin(), f.platform.log.end(), "drag"), 1);
    // the row below the mark's 10-high control belongs to the fish again
    f.fish().mouseDown(MouseButton::Left, {17, 26}, false);
    EXPECT_EQ(std::count(f.platform.log.begin(), f.platform.log.end(), "drag"), 1);
}

TEST(Mouse, OddOrdersNeverLeaveAPendingClick) {
    AppFixture f;
    f.fish().mouseDown(MouseButton::Left, kBody, true);  // a double-click with no click before
    EXPECT_EQ(f.platform.questions.size(), 1u);
    expectAwake(f);  // no click toggled sleep, so the declined question undoes nothing
    f.fish().mouseUp(MouseButton::Left, kBody);
    expectAwake(f);
    f.fish().mouseDown(MouseButton::Left, {200, 200}, false);  // outside the window
    f.fish().mouseUp(MouseButton::Left, kBody);
    expectAwake(f);
}

// A press and its release on a sleeping fish, and what they toggle.
TEST(Mouse, PressAndReleaseTable) {
    struct Case {
        const char* what;
        Point press;
        Point release;
        bool wakes;
    };
    const Case cases[] = {
        {"body to body", kBody, kBody, true},
        // the body took the press and keeps the mouse; the mark lies inside its rectangle
        {"body, released over the mark", kBody, kMark, true},
        {"body, released outside the window", kBody, {200, 200}, false},
        {"mark: a drag, its end is no click", kMark, kMark, false},
        {"mark, released over the body: a drag too", kMark, kBody, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFixture f;
        f.fish().toggleSleep();
        f.fish().mouseDown(MouseButton::Left, c.press, false);
        f.fish().mouseUp(MouseButton::Left, c.release);
        EXPECT_EQ(f.fish().asleep(), !c.wakes);
    }
}

TEST(Mouse, ContextMenuOpensAtThePoint) {
    AppFixture f;
    f.app->onFishContextMenu({123, 45});
    EXPECT_EQ(f.platform.log.back(), "popup 123,45");
}

}  // namespace
}  // namespace kw::test
