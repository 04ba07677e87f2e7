/*
 * Checks how settings numbers are parsed, then how they are read and written through a file on the
 * fake platform. Reading falls back to the caller's default whenever there is no usable number,
 * while writing throws and leaves the old contents in place.
 */
#include <gtest/gtest.h>

#include "settings_file/ini_file.h"
#include "tests/support/fake_platform.h"

namespace kw::test {
namespace {

TEST(IniInteger, Parse) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Hex digits give a 32-bit pattern, so $FFFFFFFF is -1 and $100000000 is too long; decimals
    // must fit the signed range. A sign goes before the prefix, never after it: -$10 is -16, $-5
    // is nothing. Spaces may lead but not trail. The smallest value is written as a subtraction
    // because 2147483648 does not fit an int.
    const Case cases[] = {
        {"25", 25},
        {"0", 0},
        {"-5", -5},
        {"+7", 7},
        {"  12", 12},
        {"0x20", 32},
        {"0X20", 32},
        {"$20", 32},
        {"$ff", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"0x", std::nullopt},
        {"0x7FFFFFFF", 2147483647},
        {"$100000000", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"0x-5", std::nullopt},
        {"$-5", std::nullopt},
        {"12 ", std::nullopt},
        {"0009", 9},
    };
    for (const Case& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(IniFileObject, ReadsWithDefaultsAndLow16) {
    FakePlatform p;
    const std::string path = "/s.ini";
    IniFile ini(p, path);
    EXPECT_EQ(ini.readInteger("Fish", "Intvl", 25), 25);  // no file
    // Set after the object was made and first read, so the later reads must look at the file anew.
    p.files[path] = "[Fish]\nIntvl=letters\nA=0x20\nB=$20\nC=65561\n";
    EXPECT_EQ(ini.readInteger("Fish", "Intvl", 25), 25);
    EXPECT_EQ(ini.readInteger("Fish", "A", 25), 32);
    EXPECT_EQ(ini.readInteger("Fish", "B", 25), 32);
    EXPECT_EQ(low16(ini.readInteger("Fish", "C", 0)), 25);  // 65536 above 25
    p.unreadable.insert(path);
    EXPECT_EQ(ini.readInteger("Fish", "A", 9), 9);
}

TEST(IniFileObject, WritesDecimalTextAndRefusesWhatItCannotRead) {
    FakePlatform p;
    const std::string path = "/s.ini";
    IniFile ini(p, path);
    p.files[path] = "[Fish]\nIntvl=$20\n";
    // The $20 comes back as plain 32, and the missing section is added at the end.
    ini.writeIntegers({{"Fish", "Intvl", 32}, {"Unit", "NoTaskTray", -1}});
    EXPECT_EQ(p.files[path], "[Fish]\nIntvl=32\n[Unit]\nNoTaskTray=-1\n");
    p.files[path] = "[Fish]\nIntvl=32\n";

    p.unreadable.insert(path);
    // Writing needs the old text first; going on without it would lose the user's other lines.
    EXPECT_THROW(ini.writeIntegers({{"Fish", "Intvl", 1}}), IniWriteError);
    EXPECT_EQ(p.files[path], "[Fish]\nIntvl=32\n");

    // Readable again, so that the failure below comes from the write itself.
    p.unreadable.clear();
    p.refuseWrites.insert(path);
    try {
        ini.writeIntegers({{"Fish", "Intvl", 1}});
        // Without this a write that throws nothing would pass unnoticed.
        FAIL() << "no error";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(e.path(), "/s.ini");
        EXPECT_EQ(e.why(), FileProblem::Other);
    }
}

}  // namespace
}  // namespace kw::test
