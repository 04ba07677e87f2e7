#include <gtest/gtest.h>

#include "tests/core/fixture.h"
#include "ui/texts.h"

namespace kw::test {
namespace {

TEST(SettingsLoad, Table) {
    struct Case {
        const char* what;
        const char* ini;
        bool noTaskTray, doubleExe, dblClickDead, notStop, fullScreenHide;  // boxes checked
        int bar;
        std::uint16_t intvl;
    };
    const Case cases[] = {
        {"no file: a single copy is in force", "", false, true, false, false, true, 25, 25},
        {"all on",
         "[Unit]\nNoTaskTray=1\nDoubleExe=0\n[Fish]\nDblClickDead=1\nNotStop=1\nIntvl="
         "10\nFullScreenHide=1\n",
         true, true, true, true, true, 10, 10},
        {"several copies", "[Unit]\nDoubleExe=1\n", false, false, false, false, true, 25, 25},
        {"in sight before full-screen windows", "[Fish]\nFullScreenHide=0\n", false, true, false,
         false, false, 25, 25},
        {"2 is neither yes nor no",
         "[Unit]\nNoTaskTray=2\nDoubleExe=2\n[Fish]\nDblClickDead=2\nNotStop=2\nFullScreenHide=2\n",
         false, false, false, false, false, 25, 25},
        {"Intvl 50 clamps and is copied back", "[Fish]\nIntvl=50\n", false, true, false, false,
         true, 40, 40},
        {"Intvl 5 shows 10 but stays 5", "[Fish]\nIntvl=5\n", false, true, false, false, true, 10,
         5},
        {"hex", "[Fish]\nIntvl=0x20\n", false, true, false, false, true, 32, 32},
        // A period of 0 would stop the fish: the default, on the bar too.
        {"Intvl 0 is the default", "[Fish]\nIntvl=0\n", false, true, false, false, true, 25, 25},
        {"Intvl 65536: low 16 bits 0", "[Fish]\nIntvl=65536\n", false, true, false, false, true, 25,
         25},
        {"a UTF-8 mark before the first section", "\xEF\xBB\xBF[Unit]\r\nNoTaskTray=1\r\n", true,
         true, false, false, true, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFixture f(c.ini);
        EXPECT_EQ(f.settingsForm().checked(ControlId::NoTrayIconBox), c.noTaskTray);
        EXPECT_EQ(f.settingsForm().checked(ControlId::SingleCopyBox), c.doubleExe);
        EXPECT_EQ(f.settingsForm().checked(ControlId::QuickQuitBox), c.dblClickDead);
        EXPECT_EQ(f.settingsForm().checked(ControlId::NeverStopBox), c.notStop);
        EXPECT_EQ(f.settingsForm().checked(ControlId::FullScreenHideBox), c.fullScreenHide);
        EXPECT_EQ(f.platform.checks[ControlId::SingleCopyBox], c.doubleExe);
        EXPECT_EQ(f.settingsForm().position(ControlId::SpeedBar), c.bar);
        EXPECT_EQ(f.settings().interval, c.intvl);
    }
}

TEST(SettingsSave, UntouchedOkKeepsEverythingAsItWasAndWritesInOrder) {
    AppFixture f("[Unit]\nNoTaskTray=2\n");
    f.app->onMenu(MenuCommand::OpenSettings);
    EXPECT_TRUE(f.platform.settingsVisible);
    f.app->onSettingsButton(ControlId::Ok);
    EXPECT_FALSE(f.platform.settingsVisible);
    EXPECT_EQ(f.platform.files[f.platform.path],
              "[Unit]\nNoTaskTray=2\nDoubleExe=0\n[Fish]\nDblClickDead=0\nNotStop=0\nIntvl="
              "25\nFullScreenHide=1\n");
}

// Two copies share one settings file (one per display): each save writes
// only what that copy changed since it read or last saved the file, so
// neither undoes the other's change, and neither copy takes up the other's.
TEST(SettingsSave, TwoCopiesKeepEachOthersChanges) {
    const std::string read = "[Fish]\nIntvl=0\n";
    AppFixture one(read), two(read);
    auto& file = two.platform.files[two.platform.path];
    one.app->onSettingsChecked(ControlId::NeverStopBox, true);
    one.app->onSettingsButton(ControlId::Apply);
    file = one.platform.files[one.platform.path];
    two.app->onSettingsChecked(ControlId::FullScreenHideBox, false);
    two.app->onSettingsButton(ControlId::Ok);
    // Intvl=0 read as the default: not written back in that shape.
    EXPECT_EQ(file,
              "[Fish]\nIntvl=0\nDblClickDead=0\nNotStop=1\nFullScreenHide=0\n[Unit]\nNoTaskTray="
              "0\nDoubleExe=0\n");
    EXPECT_EQ(two.settings().notStop, 0);
    EXPECT_FALSE(two.settingsForm().checked(ControlId::NeverStopBox));
    EXPECT_EQ(one.settings().fullScreenHide, 1);

    // What copy one saved is not written again by its next save.
    file.replace(file.find("NotStop=1"), 9, "NotStop=0");
    one.platform.files[one.platform.path] = file;
    one.app->onSettingsTrackPos(ControlId::SpeedBar, 30);
    one.app->onSettingsButton(ControlId::Apply);
    EXPECT_EQ(one.platform.files[one.platform.path],
              "[Fish]\nIntvl=30\nDblClickDead=0\nNotStop=0\nFullScreenHide=0\n[Unit]\nNoTaskTray="
              "0\nDoubleExe=0\n");
    EXPECT_EQ(one.settings().notStop, 1);
}

TEST(SettingsSave, LiveChangesReachTheFishAndApplySavesThem) {
    AppFixture f("; my settings\r\n[Fish]\r\nIntvl=$19\r\n");
    f.app->onSettingsChecked(ControlId::NeverStopBox, true);
    f.app->onSettingsChecked(ControlId::QuickQuitBox, true);
    f.app->onSettingsChecked(ControlId::NoTrayIconBox, true);
    f.app->onSettingsChecked(ControlId::SingleCopyBox, false);
    f.app->onSettingsChecked(ControlId::FullScreenHideBox, false);
    f.app->onSettingsTrackPos(ControlId::SpeedBar, 11);
    EXPECT_EQ(f.settings().notStop, 1);
    EXPECT_EQ(f.settings().dblClickDead, 1);
    EXPECT_EQ(f.settings().interval, 11);
    EXPECT_TRUE(f.fish().trayIconShown());  // the icon waits for the next start
    f.app->onSettingsButton(ControlId::Apply);
    EXPECT_EQ(
        f.platform.files[f.platform.path],
        "; my settings\r\n[Fish]\r\nIntvl=11\r\nDblClickDead=1\r\nNotStop=1\r\nFullScreenHide=0\r\n"
        "[Unit]\r\nNoTaskTray=1\r\nDoubleExe=1\r\n");
}

TEST(SettingsSave, CancelOnlyHidesAndReopeningShowsTheControlsAsLeft) {
    AppFixture f;
    f.app->onMenu(MenuCommand::OpenSettings);
    f.app->onSettingsTrackPos(ControlId::SpeedBar, 38);
    f.app->onSettingsButton(ControlId::Cancel);
    EXPECT_FALSE(f.platform.settingsVisible);
    EXPECT_EQ(f.platform.files.count(f.platform.path), 0u);
    EXPECT_EQ(f.settings().interval, 38);  // in force all the same
    f.app->onTray(TrayInput::DoubleClick);
    EXPECT_TRUE(f.platform.settingsVisible);
    EXPECT_EQ(f.settingsForm().position(ControlId::SpeedBar), 38);
    f.app->onSettingsCloseBox();
    EXPECT_FALSE(f.platform.settingsVisible);
}

// Opened again while shown, it is not shown anew; the platform only brings
// back a window the user minimised.
TEST(SettingsSave, ShowingAVisibleWindowOnlyRestoresIt) {
    AppFixture f;
    f.app->onMenu(MenuCommand::OpenSettings);
    EXPECT_EQ(f.platform.settingsRestores, 0);
    f.app->onMenu(MenuCommand::OpenSettings);
    f.app->onTray(TrayInput::DoubleClick);
    EXPECT_EQ(f.platform.settingsShows, 1);
    EXPECT_EQ(f.platform.settingsRestores, 2);
    f.app->onSettingsButton(ControlId::Cancel);
    f.app->onMenu(MenuCommand::OpenSettings);
    EXPECT_EQ(f.platform.settingsShows, 2);
    EXPECT_EQ(f.platform.settingsRestores, 2);
}

TEST(SettingsSave, OneSaveReplacesTheFileOnce) {
    AppFixture f("[Unit]\nNoTaskTray=0\n");
    f.app->onSettingsButton(ControlId::Apply);
    EXPECT_EQ(std::count(f.platform.log.begin(), f.platform.log.end(), "write"), 1);
}

TEST(SettingsSave, ARefusedSaveWritesNothingAndOkKeepsTheWindowOpen) {
    const std::string before = "[Unit]\r\nNoTaskTray=0\r\n";
    AppFixture f(before);
    auto& p = f.platform;
    f.app->onMenu(MenuCommand::OpenSettings);
    f.app->onSettingsChecked(ControlId::NoTrayIconBox, true);
    p.refuseWrites.insert(p.path);
    f.app->onSettingsButton(ControlId::Ok);
    EXPECT_EQ(p.files[p.path], before);  // byte for byte
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_TRUE(p.settingsVisible);
}

// The log-in box shows the system's entry each time the window opens, and
// OK and Apply make the entry what it says; an untouched box writes nothing.
TEST(Autostart, TheBoxReadsTheEntryOnOpenAndOkOrApplyWritesIt) {
    AppFixture f;
    auto& p = f.platform;
    p.autostart = true;
    f.app->onMenu(MenuCommand::OpenSettings);
    EXPECT_TRUE(p.checks[ControlId::AutostartBox]);
    f.app->onSettingsButton(ControlId::Apply);
    EXPECT_EQ(p.autostartWrites, 0);
    f.app->onSettingsChecked(ControlId::AutostartBox, false);
    EXPECT_TRUE(p.autostart);  // only OK or Apply changes it
    f.app->onSettingsButton(ControlId::Ok);
    EXPECT_FALSE(p.autostart);
    EXPECT_FALSE(p.settingsVisible);

    // Changed outside meanwhile (a desktop's autostart manager): read anew.
    p.autostart = true;
    f.app->onMenu(MenuCommand::OpenSettings);
    EXPECT_TRUE(p.checks[ControlId::AutostartBox]);
    f.app->onSettingsButton(ControlId::Cancel);
    p.autostart = false;
    f.app->onMenu(MenuCommand::OpenSettings);
    EXPECT_FALSE(p.checks[ControlId::AutostartBox]);
    f.app->onSettingsChecked(ControlId::AutostartBox, true);
    f.app->onSettingsButton(ControlId::Apply);
    EXPECT_TRUE(p.autostart);
    EXPECT_EQ(p.autostartWrites, 2);
    // Never in the settings file.
    EXPECT_EQ(p.files[p.path].find("utostart"), std::string::npos);
}

// A refused change is said with the system's reason, each sentence closed by
// the language's full stop; the box then shows the entry as it stands, and
// OK keeps the window open.
TEST(Autostart, ARefusalIsShownWithItsReason) {
    AppFixture f;
    auto& p = f.platform;
    p.autostartFailure =
        "/home/user/.config/autostart に書き込めません（書き込む権限がありません）";
    f.app->onMenu(MenuCommand::OpenSettings);
    f.app->onSettingsChecked(ControlId::AutostartBox, true);
    f.app->onSettingsButton(ControlId::Ok);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0],
              "Pompitt: ログイン時の起動を変えられません。\n" + p.autostartFailure + "。");
    EXPECT_TRUE(p.settingsVisible);
    EXPECT_FALSE(p.checks[ControlId::AutostartBox]);
    EXPECT_FALSE(f.settingsForm().checked(ControlId::AutostartBox));
    EXPECT_NE(p.files[p.path].find("NoTaskTray=0"), std::string::npos);  // the settings were saved

    useLanguages({"en"});
    p.autostartFailure = "Cannot write to /home/user/.config/autostart: no permission to write it";
    f.app->onSettingsChecked(ControlId::AutostartBox, true);
    f.app->onSettingsButton(ControlId::Apply);
    ASSERT_EQ(p.errors.size(), 2u);
    EXPECT_EQ(p.errors[1],
              "Pompitt: Cannot change starting at log-in.\n" + p.autostartFailure + ".");
    useLanguages({"ja"});
}

TEST(SettingsSave, AnUnreadableFileIsNotReplaced) {
    AppFixture f;
    f.platform.unreadable.insert(f.platform.path);
    f.app->onSettingsButton(ControlId::Apply);
    EXPECT_EQ(f.platform.errors.size(), 1u);
    EXPECT_EQ(std::count(f.platform.log.begin(), f.platform.log.end(), "write"), 0);
}

}  // namespace
}  // namespace kw::test
