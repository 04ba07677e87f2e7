/*
 * Checks the tray icon: what its mouse input does, when it is added and removed, and its return
 * after the taskbar restarts. The tests call the App's handlers directly and read the fake
 * platform's log, where the order of entries counts.
 */
#include <gtest/gtest.h>

#include "tests/core/fixture.h"

namespace kw::test {
namespace {

TEST(Tray, InputTable) {
    struct Case {
        TrayInput input;
        bool settingsShown;
    };
    const Case cases[] = {
        {TrayInput::DoubleClick, true},
        {TrayInput::Click, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.input));
        AppFixture f;
        // Start-up writes to the log too; only what the input causes should remain.
        f.platform.log.clear();
        f.app->onTray(c.input);
        EXPECT_EQ(f.platform.settingsVisible, c.settingsShown);
        // For a double click, the foreground call must come before anything else logged.
        const bool foreground = !f.platform.log.empty() && f.platform.log.front() == "foreground";
        EXPECT_EQ(foreground, c.settingsShown);
    }
}

// The right press: the fish forward, then the menu where the platform found
// the pointer.
TEST(Tray, ContextMenuOpensAtThePointer) {
    AppFixture f;
    f.platform.log.clear();
    f.app->onTrayContextMenu({700, 780});
    EXPECT_EQ(f.platform.log, (std::vector<std::string>{"foreground", "popup 700,780"}));
    EXPECT_FALSE(f.platform.settingsVisible);
}

TEST(Tray, AddedOnlyWithoutNoTaskTrayAndDeletedOnlyWhenShown) {
    for (const char* ini :
         {"", "[Unit]\nNoTaskTray=0\n", "[Unit]\nNoTaskTray=1\n", "[Unit]\nNoTaskTray=2\n"}) {
        SCOPED_TRACE(ini);
        FakePlatform p;
        // An empty string means no file at all, not an empty one.
        if (*ini) p.files[p.path] = ini;
        App app(p);
        app.run();
        // The icon appears when the key is absent or 0; a value of 2 hides it just as 1 does.
        const bool expected = std::string(ini).find("NoTaskTray=") == std::string::npos ||
                              std::string(ini).find("NoTaskTray=0") != std::string::npos;
        EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "trayShow"), expected ? 1 : 0);
        EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "trayHide"), expected ? 1 : 0);
        EXPECT_FALSE(p.trayShown);
    }
}

TEST(Tray, ComesBackAfterTheTaskbarRestarts) {
    AppFixture f;
    f.platform.trayShown = false;  // the shell forgot it
    f.app->onTaskbarCreated();
    EXPECT_TRUE(f.platform.trayShown);
    // One add at start-up and one now.
    EXPECT_EQ(f.platform.trayAdds, 2);

    AppFixture none("[Unit]\nNoTaskTray=1\n");
    none.app->onTaskbarCreated();
    EXPECT_EQ(none.platform.trayAdds, 0);
}

}  // namespace
}  // namespace kw::test
