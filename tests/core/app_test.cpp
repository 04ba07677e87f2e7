/*
 * Runs a whole App against FakePlatform, from start-up to clean-up, and checks what the program
 * asked of the platform and in which order. A test scripts the platform first, then calls start()
 * or run(), then reads the log and the recorded fields. run() also goes through the loop and the
 * clean-up; it comes back at once because the fake loop only calls its onLoop hook.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/fixture.h"

namespace kw::test {
namespace {

// Leaves out the file writes, so an expected order need not say whether or when settings were
// saved.
std::vector<std::string> verbs(const FakePlatform& p) {
    std::vector<std::string> out;
    for (const auto& v : p.log)
        if (v != "write") out.push_back(v);
    return out;
}

// Each row expects the exact list of logged calls, so an extra, missing or reordered call fails
// it. Where this copy gives way to another, the list stops at the guard call that decided it.
TEST(StartUp, GuardDecisions) {
    struct Case {
        const char* what;
        const char* ini;
        bool heldElsewhere;
        GuardResult create;
        std::vector<std::string> log;
    };
    const std::vector<std::string> fullRun = {
        "guardProbe",     "guardCreate", "noTaskbarButton", "fishCreate",   "trayShow",
        "settingsCreate", "fishShow",    "runLoop",         "guardRelease", "trayHide"};
    // DoubleExe=1 spares this copy from making a guard, but a guard held elsewhere still ends it
    // at the probe. 65536 is 0x10000, whose low 16 bits are 0, so that row runs guarded like the
    // default.
    const Case cases[] = {
        {"no file: guarded single copy", "", false, GuardResult::Created, fullRun},
        {"another copy holds the guard", "", true, GuardResult::Created, {"guardProbe"}},
        {"held elsewhere, this copy allows several",
         "[Unit]\nDoubleExe=1\n",
         true,
         GuardResult::Created,
         {"guardProbe"}},
        {"another copy won the race",
         "",
         false,
         GuardResult::LostRace,
         {"guardProbe", "guardCreate"}},
        {"several copies allowed: no guard",
         "[Unit]\nDoubleExe=1\n",
         false,
         GuardResult::Created,
         {"guardProbe", "noTaskbarButton", "fishCreate", "trayShow", "settingsCreate", "fishShow",
          "runLoop", "trayHide"}},
        {"65536 counts as 0", "[Unit]\nDoubleExe=65536\n", false, GuardResult::Created, fullRun},
        {"guard could not be made: runs unguarded",
         "",
         false,
         GuardResult::Failed,
         {"guardProbe", "guardCreate", "noTaskbarButton", "fishCreate", "trayShow",
          "settingsCreate", "fishShow", "runLoop", "trayHide"}},
        {"NoTaskTray: a taskbar button, no icon",
         "[Unit]\nNoTaskTray=1\n",
         false,
         GuardResult::Created,
         {"guardProbe", "guardCreate", "taskbarButton", "fishCreate", "settingsCreate", "fishShow",
          "runLoop", "guardRelease"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform p;
        if (*c.ini) p.files[p.path] = c.ini;
        p.guardElsewhere = c.heldElsewhere;
        p.guardResult = c.create;
        App app(p);
        // Giving way to another copy is not a failure: those rows expect exit code 0 too.
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(verbs(p), c.log);
    }
}

// The box says what the program could not do, then why, in the window
// system's words.
TEST(StartUp, NoFishWindowShowsTheErrorWithItsReasonAndEndsWithFailure) {
    FakePlatform p;
    p.fishCreateFailure = "X11: cannot open display \":3\"";
    App app(p);
    EXPECT_EQ(app.run(), 1);
    // The guard is given back; no icon, no settings window, no loop.
    EXPECT_EQ(verbs(p), (std::vector<std::string>{"guardProbe", "guardCreate", "noTaskbarButton",
                                                  "fishCreate", "guardRelease"}));
    EXPECT_EQ(p.errors,
              std::vector<std::string>{
                  "Pompitt: 魚のウィンドウを作れません。\nX11: cannot open display \":3\""});
    EXPECT_FALSE(p.timerRunning);
    EXPECT_EQ(p.moves, 0);
}

TEST(StartUp, TitleAndFirstPicture) {
    FakePlatform p;
    App app(p);
    app.start();
    EXPECT_EQ(p.title, "Pompitt");
    // The fake starts with the window at {-1, -1} and frame -1, so these values show that start()
    // itself placed the fish and chose a picture, without a tick.
    EXPECT_EQ(p.window, (Point{0, 0}));
    // The picture faces left although the flight already heads right; the two are separate state.
    EXPECT_EQ(p.frame, frameIndex(Pose::FacingLeft, false));
    EXPECT_TRUE(app.fish().flight().facingRight());
    EXPECT_TRUE(app.fish().flight().driftingDown());
    EXPECT_TRUE(p.timerRunning);
    EXPECT_EQ(p.timerPeriod, 1000u);
    // A wrong count must end the test here, before frames[0] could index an empty list.
    ASSERT_EQ(p.frames.size(), 8u);
    EXPECT_EQ(p.frames[0].width, 79);
    EXPECT_EQ(p.frames[0].height, 61);
}

TEST(StartUp, SettingsWindowReadsAfterTheFishAndWins) {
    // Both read the same file; the settings window's load comes second.
    FakePlatform p;
    // 50 ms is slower than kSlowestInterval, so the live setting has to end at 40.
    p.files[p.path] = "[Fish]\nIntvl=50\n";
    App app(p);
    app.start();
    EXPECT_EQ(app.settings().interval, 40);  // the bar clamped it and copied it back
}

TEST(Errors, AnErrorInAHandlerIsShownAndTheProgramCarriesOn) {
    AppFixture f;
    f.platform.refuseWrites.insert(f.platform.path);
    f.app->onSettingsButton(ControlId::Apply);
    ASSERT_EQ(f.platform.errors.size(), 1u);
    EXPECT_EQ(f.platform.errors[0], "Pompitt: " + f.platform.path + " に書き込めません。");
    f.app->onTick(f.pointer);  // still alive
    EXPECT_FALSE(f.platform.closed);
}

TEST(Stop, EndOfSessionClosesLikeAQuit) {
    FakePlatform p;
    App* app = nullptr;
    p.onLoop = [&] { app->onEndSession(); };
    App a(p);
    // The hook holds this pointer by reference, so it is enough to set it before run() enters the
    // loop.
    app = &a;
    a.run();
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(p.log.back(), "trayHide");
    EXPECT_NE(std::find(p.log.begin(), p.log.end(), "guardRelease"), p.log.end());
}

TEST(Stop, EventsAfterTheLoopAreIgnored) {
    FakePlatform p;
    App app(p);
    app.run();
    const int moves = p.moves;
    app.onTick({500, 300});
    app.onMenu(MenuCommand::ToggleSleep);
    EXPECT_EQ(p.moves, moves);
    // Falling asleep would have switched the timer off, so an enabled timer shows that the menu
    // command was ignored.
    EXPECT_TRUE(app.fish().timer.enabled());
}

}  // namespace
}  // namespace kw::test
