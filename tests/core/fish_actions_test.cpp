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
    EXPECT_TRUE(f.fish().Timer1.enabled());
    EXPECT_TRUE(f.platform.timerRunning);
    EXPECT_FALSE(f.fish().zzzVisible());
}

void expectAsleep(AppFixture& f) {
    EXPECT_FALSE(f.fish().Timer1.enabled());
    EXPECT_FALSE(f.platform.timerRunning);
    EXPECT_EQ(f.fish().pose(), Pose::FishLS);
    EXPECT_TRUE(f.fish().zzzVisible());
    EXPECT_EQ(f.platform.frame, frameIndex(Pose::FishLS, true));
}

TEST(Sleep, ClickTogglesAndWakingFacesLeftKeepingThePeriod) {
    AppFixture f;
    f.fish().Timer1.setInterval(500);
    f.fish().MoveRight = 1;
    click(f, kBody);
    expectAsleep(f);
    EXPECT_EQ(f.fish().Timer1.interval(), 500u);
    click(f, kBody);
    expectAwake(f);
    EXPECT_EQ(f.fish().pose(), Pose::FishL);
    EXPECT_EQ(f.fish().MoveRight, 0);
    EXPECT_EQ(f.platform.timerPeriod, 500u);
}

TEST(Sleep, MenuItemToggles) {
    AppFixture f;
    f.app->onMenu(MenuCommand::S1);
    expectAsleep(f);
    f.app->onMenu(MenuCommand::S1);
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
        std::uint16_t dblClickDead;
        bool answer;
        bool asked;
        bool closed;
    };
    const Case cases[] = {
        {"awake, No", false, 0, false, true, false},
        {"asleep, No", true, 0, false, true, false},
        {"awake, Yes", false, 0, true, true, true},
        {"asleep, Yes", true, 0, true, true, true},
        {"awake, DblClickDead", false, 1, false, false, true},
        {"asleep, DblClickDead", true, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFixture f;
        f.fish().DblClickDead = c.dblClickDead;
        if (c.asleepBefore) f.fish().S1Click();
        f.platform.answers = {c.answer};
        bool asleepDuringQuestion = false;
        f.platform.onAsk = [&] { asleepDuringQuestion = f.fish().asleep(); };
        doubleClick(f, kBody);
        EXPECT_EQ(f.platform.questions.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(f.platform.closed, c.closed);
        if (c.asked) {
            EXPECT_EQ(asleepDuringQuestion, !c.asleepBefore);
        }
        if (!c.closed) {
            if (c.asleepBefore)
                expectAsleep(f);
            else
                expectAwake(f);
        }
        // DblClickDead: the first click still toggled sleep before the end
        if (c.dblClickDead) {
            EXPECT_EQ(f.fish().asleep(), !c.asleepBefore);
        }
    }
}

TEST(Quit, QuestionTexts) {
    AppFixture f;
    f.app->onMenu(MenuCommand::Exit1);
    ASSERT_EQ(f.platform.questions.size(), 1u);
    EXPECT_EQ(f.platform.questions[0], "Kettlewing を終了しますか？");
}

TEST(Quit, MenuQuitLeavesSleepAloneAndTicksGoOnDuringTheQuestion) {
    AppFixture f;
    int movesDuringQuestion = 0;
    f.platform.onAsk = [&] {
        const int before = f.platform.moves;
        f.app->onTick();
        movesDuringQuestion = f.platform.moves - before;
    };
    f.platform.answers = {false};
    f.app->onMenu(MenuCommand::Exit1);
    EXPECT_FALSE(f.platform.closed);
    EXPECT_EQ(movesDuringQuestion, 1);
    expectAwake(f);
    f.platform.answers = {true};
    f.app->onMenu(MenuCommand::Exit1);
    EXPECT_TRUE(f.platform.closed);
}

TEST(Quit, SleepingFishFliesDuringTheDoubleClickQuestion) {
    AppFixture f;
    f.fish().S1Click();
    int moves = 0;
    f.platform.onAsk = [&] {
        const int before = f.platform.moves;
        f.app->onTick();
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
    f.fish().S1Click();
    f.fish().Timer1.setInterval(25);
    f.tick();
    EXPECT_EQ(f.platform.window.x, -503);
}

TEST(Mouse, TheMarkTakesItsWholeRectangleWhileShown) {
    AppFixture f;
    f.fish().S1Click();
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
    expectAsleep(f);  // the toggle after the declined question
    f.fish().mouseUp(MouseButton::Left, kBody);
    expectAsleep(f);
    f.fish().mouseDown(MouseButton::Left, {200, 200}, false);  // outside the window
    f.fish().mouseUp(MouseButton::Left, kBody);
    expectAsleep(f);
}

TEST(Mouse, ContextMenuOpensAtThePoint) {
    AppFixture f;
    f.app->onFishContextMenu({123, 45});
    EXPECT_EQ(f.platform.log.back(), "popup 123,45");
}

}  // namespace
}  // namespace kw::test
