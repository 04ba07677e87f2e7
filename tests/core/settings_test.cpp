#include <gtest/gtest.h>

#include "fake_platform.h"
#include "settings_file/ini_file.h"
#include "settings_file/settings.h"

namespace kw::test {
namespace {

// Every rule that shapes a loaded value, one row each.
TEST(Settings, LoadTable) {
    struct Case {
        const char* what;
        const char* ini;  // nullptr: no file
        Settings expected;
    };
    const Case cases[] = {
        {"no file: defaults, a single copy", nullptr, {0, 0, 0, 0, 25}},
        {"all set", "[Unit]\nNoTaskTray=1\nDoubleExe=1\n[Fish]\nDblClickDead=1\nNotStop=1\nIntvl=30\n",
         {1, 1, 1, 1, 30}},
        {"names match without case", "[unit]\nnotasktray=1\n[FISH]\nINTVL=12\n", {1, 0, 0, 0, 12}},
        {"values other than 0 and 1 are kept", "[Unit]\nNoTaskTray=2\n[Fish]\nNotStop=7\n",
         {2, 0, 0, 7, 25}},
        {"low 16 bits", "[Unit]\nDoubleExe=65536\n[Fish]\nIntvl=65561\n", {0, 0, 0, 0, 25}},
        {"hex forms", "[Fish]\nIntvl=0x20\nNotStop=$1\n", {0, 0, 0, 1, 32}},
        {"not a number: the default", "[Fish]\nIntvl=letters\nNotStop=1 ; yes\n", {0, 0, 0, 0, 25}},
        {"slower than the bar: its slowest", "[Fish]\nIntvl=50\n", {0, 0, 0, 0, 40}},
        {"faster than the bar: kept", "[Fish]\nIntvl=5\n", {0, 0, 0, 0, 5}},
        {"zero: kept", "[Fish]\nIntvl=0\n", {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform p;
        if (c.ini) p.files[p.path] = c.ini;
        EXPECT_EQ(Settings::load(p, p.path), c.expected);
    }
}

TEST(Settings, AnUnreadableFileLoadsTheDefaults) {
    FakePlatform p;
    p.files[p.path] = "[Fish]\nIntvl=30\n";
    p.unreadable.insert(p.path);
    EXPECT_EQ(Settings::load(p, p.path), Settings{});
}

TEST(Settings, SaveWritesAllFiveInOrderInOneReplaceAndKeepsTheRest) {
    FakePlatform p;
    p.files[p.path] = "; mine\r\n[Fish]\r\nIntvl=0x20\r\n[Other]\r\nkeep=me\r\n";
    Settings{1, 0, 2, 1, 40}.save(p, p.path);
    EXPECT_EQ(p.log, std::vector<std::string>{"write"});
    EXPECT_EQ(p.files[p.path],
              "; mine\r\n[Fish]\r\nIntvl=40\r\nDblClickDead=2\r\nNotStop=1\r\n[Other]\r\nkeep=me\r\n"
              "[Unit]\r\nNoTaskTray=1\r\nDoubleExe=0\r\n");
    EXPECT_EQ(Settings::load(p, p.path), (Settings{1, 0, 2, 1, 40}));
}

TEST(Settings, ARefusedSaveLeavesTheFileAsItWas) {
    FakePlatform p;
    const std::string before = "[Fish]\nIntvl=30\n";
    p.files[p.path] = before;
    p.refuseWrites.insert(p.path);
    EXPECT_THROW(Settings{}.save(p, p.path), IniWriteError);
    EXPECT_EQ(p.files[p.path], before);
}

}  // namespace
}  // namespace kw::test
