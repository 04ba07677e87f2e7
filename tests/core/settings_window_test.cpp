#include <gtest/gtest.h>

#include "fixture.h"

namespace kw::test {
namespace {

TEST(SettingsLoad, Table) {
    struct Case {
        const char* what;
        const char* ini;
        bool noTaskTray, doubleExe, dblClickDead, notStop;  // boxes checked
        int bar;
        std::uint16_t intvl;
    };
    const Case cases[] = {
        {"no file: a single copy is in force", "", false, true, false, false, 25, 25},
        {"all on", "[Unit]\nNoTaskTray=1\nDoubleExe=0\n[Fish]\nDblClickDead=1\nNotStop=1\nIntvl=10\n",
         true, true, true, true, 10, 10},
        {"several copies", "[Unit]\nDoubleExe=1\n", false, false, false, false, 25, 25},
        {"2 is neither yes nor no", "[Unit]\nNoTaskTray=2\nDoubleExe=2\n[Fish]\nDblClickDead=2\nNotStop=2\n",
         false, false, false, false, 25, 25},
        {"Intvl 50 clamps and is copied back", "[Fish]\nIntvl=50\n", false, true, false, false, 40, 40},
        {"Intvl 5 shows 10 but stays 5", "[Fish]\nIntvl=5\n", false, true, false, false, 10, 5},
        {"hex", "[Fish]\nIntvl=0x20\n", false, true, false, false, 32, 32},
        // A period of 0 would stop the fish: the default, on the bar too.
        {"Intvl 0 is the default", "[Fish]\nIntvl=0\n", false, true, false, false, 25, 25},
        {"Intvl 65536: low 16 bits 0", "[Fish]\nIntvl=65536\n", false, true, false, false, 25, 25},
        {"a UTF-8 mark before the first section",
         "\xEF\xBB\xBF[Unit]\r\nNoTaskTray=1\r\n", true, true, false, false, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFixture f(c.ini);
        EXPECT_EQ(f.settingsForm().checked(ControlId::NoTrayIconBox), c.noTaskTray);
        EXPECT_EQ(f.settingsForm().checked(ControlId::SingleCopyBox), c.doubleExe);
        EXPECT_EQ(f.settingsForm().checked(ControlId::QuickQuitBox), c.dblClickDead);
        EXPECT_EQ(f.settingsForm().checked(ControlId::NeverStopBox), c.notStop);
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
              "[Unit]\nNoTaskTray=2\nDoubleExe=0\n[Fish]\nDblClickDead=0\nNotStop=0\nIntvl=25\n");
}

TEST(SettingsSave, APeriodOf0IsSavedAsTheDefaultTheFishFliesWith) {
    AppFixture f("[Fish]\nIntvl=-2147483648\n");
    f.app->onSettingsButton(ControlId::Ok);
    EXPECT_EQ(f.platform.files[f.platform.path],
              "[Fish]\nIntvl=25\nDblClickDead=0\nNotStop=0\n[Unit]\nNoTaskTray=0\nDoubleExe=0\n");
    EXPECT_EQ(f.settings().interval, 25);
}

TEST(SettingsSave, LiveChangesReachTheFishAndApplySavesThem) {
    AppFixture f("; my settings\r\n[Fish]\r\nIntvl=$19\r\n");
    f.app->onSettingsChecked(ControlId::NeverStopBox, true);
    f.app->onSettingsChecked(ControlId::QuickQuitBox, true);
    f.app->onSettingsChecked(ControlId::NoTrayIconBox, true);
    f.app->onSettingsChecked(ControlId::SingleCopyBox, false);
    f.app->onSettingsTrackPos(ControlId::SpeedBar, 11);
    EXPECT_EQ(f.settings().notStop, 1);
    EXPECT_EQ(f.settings().dblClickDead, 1);
    EXPECT_EQ(f.settings().interval, 11);
    EXPECT_TRUE(f.fish().trayIconShown());  // the icon waits for the next start
    f.app->onSettingsButton(ControlId::Apply);
    EXPECT_EQ(f.platform.files[f.platform.path],
              "; my settings\r\n[Fish]\r\nIntvl=11\r\nDblClickDead=1\r\nNotStop=1\r\n"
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

TEST(SettingsSave, AnUnreadableFileIsNotReplaced) {
    AppFixture f;
    f.platform.unreadable.insert(f.platform.path);
    f.app->onSettingsButton(ControlId::Apply);
    EXPECT_EQ(f.platform.errors.size(), 1u);
    EXPECT_EQ(std::count(f.platform.log.begin(), f.platform.log.end(), "write"), 0);
}

}  // namespace
}  // namespace kw::test
