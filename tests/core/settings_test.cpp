/*
 * Checks how settings are read from an ini file and written back, on a FakePlatform that holds the
 * files in memory and logs writes. Loading shapes the text into a Settings. Saving takes the
 * values to store and the values as they were read, and writes the keys that differ between the
 * two plus those the file lacks. A test of saving therefore loads first and passes that result
 * back as the baseline. The last tests cover saves that must fail and leave the file untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "settings_file/ini_file.h"
#include "settings_file/settings.h"
#include "tests/support/fake_platform.h"

namespace kw::test {
namespace {

using namespace std::literals;

// Every rule that shapes a loaded value, one row each.
TEST(Settings, LoadTable) {
    // The text is a string_view because the UTF-16 rows hold zero bytes, at which a plain C string
    // would end.
    struct Case {
        const char* what;
        std::string_view ini;  // empty: no file
        Settings expected;
    };
    // Values stand in the order NoTaskTray, DoubleExe, DblClickDead, NotStop, Intvl,
    // FullScreenHide; a row with five leaves the last at its default of 1. Numbers are cut to 16
    // bits before the other rules apply: 65561 is 65536 + 25 and loads as 25, while 65536 becomes
    // 0 and then the default. In the UTF-16 rows the literal is split before a digit, since "\0"
    // followed directly by "1" would be read as one octal escape.
    const Case cases[] = {
        {"no file: defaults, a single copy, out of the way of full screen",
         {},
         {0, 0, 0, 0, 25, 1}},
        {"all set",
         "[Unit]\nNoTaskTray=1\nDoubleExe=1\n[Fish]\nDblClickDead=1\nNotStop=1\nIntvl=30\n",
         {1, 1, 1, 1, 30}},
        {"names match without case", "[unit]\nnotasktray=1\n[FISH]\nINTVL=12\n", {1, 0, 0, 0, 12}},
        {"values other than 0 and 1 are kept",
         "[Unit]\nNoTaskTray=2\n[Fish]\nNotStop=7\nFullScreenHide=2\n",
         {2, 0, 0, 7, 25, 2}},
        {"full-screen hiding off", "[Fish]\nFullScreenHide=0\n", {0, 0, 0, 0, 25, 0}},
        {"full-screen hiding not a number: on", "[Fish]\nFullScreenHide=no\n", {0, 0, 0, 0, 25, 1}},
        {"low 16 bits", "[Unit]\nDoubleExe=65536\n[Fish]\nIntvl=65561\n", {0, 0, 0, 0, 25}},
        {"hex forms", "[Fish]\nIntvl=0x20\nNotStop=$1\n", {0, 0, 0, 1, 32}},
        {"not a number: the default", "[Fish]\nIntvl=letters\nNotStop=1 ; yes\n", {0, 0, 0, 0, 25}},
        {"slower than the bar: its slowest", "[Fish]\nIntvl=50\n", {0, 0, 0, 0, 40}},
        {"faster than the bar: kept", "[Fish]\nIntvl=5\n", {0, 0, 0, 0, 5}},
        {"one: kept", "[Fish]\nIntvl=1\n", {0, 0, 0, 0, 1}},
        // A period whose low 16 bits are 0 would stop the timer for good.
        {"zero: the default", "[Fish]\nIntvl=0\n", {0, 0, 0, 0, 25}},
        {"65536: low 16 bits 0, the default", "[Fish]\nIntvl=65536\n", {0, 0, 0, 0, 25}},
        {"-2147483648: low 16 bits 0, the default",
         "[Fish]\nIntvl=-2147483648\n",
         {0, 0, 0, 0, 25}},
        {"a UTF-8 mark is skipped", "\xEF\xBB\xBF[Unit]\nNoTaskTray=1\n", {1, 0, 0, 0, 25}},
        {"UTF-16LE with its mark",
         "\xFF\xFE[\0U\0n\0i\0t\0]\0\r\0\n\0N\0o\0T\0a\0s\0k\0T\0r\0a\0y\0=\0"
         "1\0"sv,
         {1, 0, 0, 0, 25}},
        {"UTF-16BE with its mark",
         "\xFE\xFF\0[\0F\0i\0s\0h\0]\0\n\0I\0n\0t\0v\0l\0=\0"
         "1\0"
         "2"sv,
         {0, 0, 0, 0, 12}},
        {"UTF-16 without a mark is 8-bit text: nothing found",
         "[\0U\0n\0i\0t\0]\0\n\0N\0o\0T\0a\0s\0k\0T\0r\0a\0y\0=\0"
         "1\0"sv,
         {0, 0, 0, 0, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform p;
        if (!c.ini.empty()) p.files[p.path] = std::string(c.ini);
        EXPECT_EQ(Settings::load(p, p.path), c.expected);
    }
}

TEST(Settings, AnUnreadableFileLoadsTheDefaults) {
    FakePlatform p;
    // A valid file with a value other than the default, so getting 25 shows that its text was not
    // used.
    p.files[p.path] = "[Fish]\nIntvl=30\n";
    p.unreadable.insert(p.path);
    EXPECT_EQ(Settings::load(p, p.path), Settings{});
}

TEST(Settings, SaveWritesAllSixInOrderInOneReplaceAndKeepsTheRest) {
    FakePlatform p;
    p.files[p.path] = "; mine\r\n[Fish]\r\nIntvl=0x20\r\n[Other]\r\nkeep=me\r\n";
    // The file lacks every key but Intvl, so DoubleExe is written although it is 0 before and
    // after. Intvl is replaced on its own line, the other Fish keys go to the end of their
    // section, and the missing [Unit] goes to the end of the file.
    Settings{1, 0, 2, 1, 40, 0}.save(p, p.path, Settings::load(p, p.path));
    // A single write for six values means the file is never left with only some of them saved.
    EXPECT_EQ(p.log, std::vector<std::string>{"write"});
    EXPECT_EQ(p.files[p.path],
              "; mine\r\n[Fish]\r\nIntvl=40\r\nDblClickDead=2\r\nNotStop=1\r\nFullScreenHide=0\r\n"
              "[Other]\r\nkeep=me\r\n[Unit]\r\nNoTaskTray=1\r\nDoubleExe=0\r\n");
    EXPECT_EQ(Settings::load(p, p.path), (Settings{1, 0, 2, 1, 40, 0}));
}

// A save writes what this copy changed since it read the file, and fills in
// what the file lacks; anything else the file holds (another copy's change,
// a value the load shaped, its own spelling of a number) stays.
TEST(Settings, SaveWritesOnlyWhatChanged) {
    // Only the two values that the rows vary are parameters; they are text, so that a row can give
    // a spelling such as $1 or 0x20.
    const auto file = [](std::string_view notStop, std::string_view intvl) {
        return "[Unit]\nNoTaskTray=0\nDoubleExe=0\n[Fish]\nDblClickDead=0\nNotStop=" +
               std::string(notStop) + "\nIntvl=" + std::string(intvl) + "\nFullScreenHide=1\n";
    };
    struct Case {
        const char* what;
        std::string read;       // the file when this copy read it
        std::string meanwhile;  // as another copy left it; empty: as read
        int interval;           // the period this copy saves; 0: as read
        std::string after;
    };
    // The comparison is between loaded values, not with the file's text. A period of 50 loads as
    // 40 and is saved as 40, so nothing has changed and 50 stays. Where both copies changed
    // something, each keeps its own: NotStop=1 from the other, Intvl=30 from this one.
    const Case cases[] = {
        {"untouched: the file's own spelling", file("$1", "0x20"), {}, 0, file("$1", "0x20")},
        {"a period of 0, read as the default", file("0", "0"), {}, 0, file("0", "0")},
        {"a period slower than the bar", file("0", "50"), {}, 0, file("0", "50")},
        {"a period changed", file("0", "0"), {}, 30, file("0", "30")},
        {"another copy's change", file("0", "25"), file("1", "25"), 30, file("1", "30")},
        {"another copy's change, nothing changed here", file("0", "25"), file("1", "33"), 0,
         file("1", "33")},
        {"missing or not a number: filled in",
         "[Fish]\nNotStop=yes\n",
         {},
         0,
         "[Fish]\nNotStop=0\nDblClickDead=0\nIntvl=25\nFullScreenHide=1\n[Unit]\nNoTaskTray=0\n"
         "DoubleExe=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform p;
        p.files[p.path] = c.read;
        const Settings read = Settings::load(p, p.path);
        Settings now = read;
        // A period of 0 in the table means no change, which is no loss, as a load never yields 0.
        if (c.interval) now.interval = static_cast<std::uint16_t>(c.interval);
        // Replaced between load and save, as if another copy had saved in the meantime; the
        // baseline still holds the older values.
        if (!c.meanwhile.empty()) p.files[p.path] = c.meanwhile;
        now.save(p, p.path, read);
        EXPECT_EQ(p.files[p.path], c.after);
    }
}

// ASCII text as UTF-16 with its mark.
std::string utf16(std::string_view ascii, bool bigEndian) {
    // The high byte of an ASCII character is 0, and the byte order decides which side it goes. The
    // braces matter: they build a string of two characters, where parentheses would choose the
    // constructor taking a count and a character.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

// A save keeps the file's byte-order mark, its encoding and its line breaks,
// as the Windows profile functions do: one [Unit], not a second one.
TEST(Settings, SaveKeepsTheFilesEncoding) {
    // Each @ stands for a line break, so that one text serves the rows with CRLF, CR and LF.
    const std::string added =
        "DoubleExe=0@[Fish]@DblClickDead=0@NotStop=0@Intvl=25@FullScreenHide=1@";
    const auto lines = [&](std::string text, std::string_view eol) {
        // Replaces one @ a turn and ends when none is left, which holds because no line break
        // contains an @.
        for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, eol);
        return text;
    };
    struct Case {
        const char* what;
        std::string before, after;
    };
    // The odd last byte is no whole UTF-16 unit, so new lines go in before it. A mark alone has no
    // line break to copy and gets LF.
    const Case cases[] = {
        {"UTF-8 mark, CRLF", "\xEF\xBB\xBF[Unit]\r\nNoTaskTray=1\r\n",
         "\xEF\xBB\xBF[Unit]\r\nNoTaskTray=1\r\n" + lines(added, "\r\n")},
        {"UTF-16LE, CRLF", utf16("[Unit]\r\nNoTaskTray=1\r\n", false),
         utf16("[Unit]\r\nNoTaskTray=1\r\n" + lines(added, "\r\n"), false)},
        {"UTF-16BE, CR alone", utf16("[Unit]\rNoTaskTray=1\r", true),
         utf16("[Unit]\rNoTaskTray=1\r" + lines(added, "\r"), true)},
        {"UTF-16LE, an odd last byte stays last", utf16("[Unit]\nNoTaskTray=1\n", false) + "x",
         utf16("[Unit]\nNoTaskTray=1\n" + lines(added, "\n"), false) + "x"},
        {"a mark alone", "\xFF\xFE", utf16(lines("[Unit]@NoTaskTray=0@" + added, "\n"), false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform p;
        p.files[p.path] = c.before;
        const Settings read = Settings::load(p, p.path);
        // The same values serve as new and as baseline, so only missing keys are added and
        // NoTaskTray=1 stays as it stands.
        read.save(p, p.path, read);
        EXPECT_EQ(p.files[p.path], c.after);
    }
}

TEST(Settings, ARefusedSaveLeavesTheFileAsItWas) {
    FakePlatform p;
    const std::string before = "[Fish]\nIntvl=30\n";
    p.files[p.path] = before;
    p.refuseWrites.insert(p.path);
    // Nothing differs from the baseline, but five keys are missing from the file, so the save does
    // have something to write.
    EXPECT_THROW(Settings{}.save(p, p.path, {}), IniWriteError);
    EXPECT_EQ(p.files[p.path], before);
}

// A file just under the size bound that a save would take past it is left
// as it is: past the bound it would never be read again.
TEST(Settings, ASaveNeverMakesAFileTooLargeToRead) {
    FakePlatform p;
    // The file is 8 + (kMaxFileBytes - 20) + 1 bytes, 11 below the bound. A single added line such
    // as NoTaskTray=0 with its break takes 13, so filling in the missing keys must cross it.
    const std::string before = "[Fish]\n;" + std::string(kMaxFileBytes - 20, 'x') + "\n";
    p.files[p.path] = before;
    // Caught by hand, as the path and the reason inside the exception are checked too.
    try {
        Settings{}.save(p, p.path, {});
        FAIL() << "saved";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(e.path(), p.path);
        EXPECT_EQ(e.why(), FileProblem::TooLarge);
    }
    EXPECT_EQ(p.files[p.path], before);
    // The size is checked before the platform is asked to write, unlike a write that the platform
    // itself refuses.
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "write"), 0);
}

}  // namespace
}  // namespace kw::test
