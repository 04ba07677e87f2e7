/*
 * Checks reading and changing one value in the text of a settings file, with no file involved.
 * Both directions must agree on which line holds a key: the first match in the first section of
 * that name. The write table therefore reads each result back with getValue.
 */
#include <gtest/gtest.h>

#include "settings_file/ini_text.h"

namespace kw::test {
namespace {

using ini::getValue;
using ini::setValue;

TEST(IniRead, Table) {
    struct Case {
        const char* what;
        std::string text;
        const char* section;
        const char* key;
        // nullopt means that the key was not found with an equals sign; an empty string means that
        // it was there with nothing after it. Callers can tell the two apart.
        std::optional<std::string> value;
    };
    // Section and key names match without regard to case or surrounding spaces. The search ends
    // with the first matching section, so a key that stands only in a second [Fish] is not found.
    // Quotes come off only as a matching pair; one alone belongs to the value.
    const Case cases[] = {
        {"plain", "[Fish]\nIntvl=20\n", "Fish", "Intvl", "20"},
        {"names ignore case", "[fISH]\nINTVL=20\n", "Fish", "intvl", "20"},
        {"spaces around everything", "  [Fish]  \n  Intvl  =  20  \n", "Fish", "Intvl", "20"},
        {"spaces inside the brackets are trimmed", "[ \tFish ]\nIntvl=20\n", "Fish", "Intvl", "20"},
        {"CRLF", "[Fish]\r\nIntvl=20\r\n", "Fish", "Intvl", "20"},
        {"CR alone ends a line", "[Fish]\rIntvl=20\r", "Fish", "Intvl", "20"},
        {"no final line break", "[Fish]\nIntvl=20", "Fish", "Intvl", "20"},
        {"missing key", "[Fish]\nNotStop=1\n", "Fish", "Intvl", std::nullopt},
        {"missing section", "[Unit]\nIntvl=20\n", "Fish", "Intvl", std::nullopt},
        {"key before any section", "Intvl=20\n[Fish]\n", "Fish", "Intvl", std::nullopt},
        {"first key wins", "[Fish]\nIntvl=20\nIntvl=30\n", "Fish", "Intvl", "20"},
        {"only the first section is searched", "[Fish]\nNotStop=1\n[Fish]\nIntvl=30\n", "Fish",
         "Intvl", std::nullopt},
        {"double quotes", "[Fish]\nIntvl=\"20\"\n", "Fish", "Intvl", "20"},
        {"single quotes", "[Fish]\nIntvl='20'\n", "Fish", "Intvl", "20"},
        {"unmatched quote stays", "[Fish]\nIntvl=\"20\n", "Fish", "Intvl", "\"20"},
        {"a lone quote stays", "[Fish]\nIntvl=\"\n", "Fish", "Intvl", "\""},
        {"empty value", "[Fish]\nIntvl=\n", "Fish", "Intvl", ""},
        {"a name without an equals sign has no value", "[Fish]\nIntvl\n", "Fish", "Intvl",
         std::nullopt},
        {"value keeps inner equals", "[Fish]\nIntvl=a=b\n", "Fish", "Intvl", "a=b"},
        {"section header with junk after", "[Fish] junk\nIntvl=20\n", "Fish", "Intvl", "20"},
        {"header without a closing bracket is no header", "[Fish\nIntvl=20\n", "Fish", "Intvl",
         std::nullopt},
        {"comment lines are just lines", "[Fish]\n;Intvl=99\nIntvl=20\n", "Fish", "Intvl", "20"},
        {"blank lines", "\n\n[Fish]\n\n\nIntvl=20\n\n", "Fish", "Intvl", "20"},
        {"value ends at NUL",
         std::string("[Fish]\nIntvl=2\0"
                     "5\n",
                     15),
         "Fish", "Intvl", "2"},
        {"empty file", "", "Fish", "Intvl", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getValue(c.text, c.section, c.key), c.value) << c.what;
    }
}

// Values are cut at 2047 characters, quoted or not, and a long one is still returned rather than
// refused.
TEST(IniRead, AtMost2047CharactersOfAValue) {
    const std::string longValue(5000, '7');
    const auto v = getValue("[Fish]\nIntvl=" + longValue + "\n", "Fish", "Intvl");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->size(), 2047u);
    // a quoted value too long to fit keeps its opening quote off and is cut
    const auto q = getValue("[Fish]\nIntvl=\"" + longValue + "\"\n", "Fish", "Intvl");
    // The quote must go before the cut. Cut first, the value would be a quote and 2046 sevens, its
    // partner lost, and a lone quote stays.
    ASSERT_TRUE(q);
    EXPECT_EQ(*q, std::string(2047, '7'));
}

TEST(IniWrite, Table) {
    struct Case {
        const char* what;
        const char* before;
        const char* section;
        const char* key;
        const char* after;
    };
    // An existing line keeps its indentation, the spelling of its name and the spaces around the
    // equals sign, but everything after those is replaced: "  intvl = 0x20 ; tail" becomes "
    // intvl = 7", as a semicolon starts no comment here. A new key goes after the last line of its
    // section that is not blank, which keeps the gap before the next section.
    const Case cases[] = {
        {"new file", "", "Fish", "Intvl", "[Fish]\nIntvl=7\n"},
        {"existing value, other lines kept", "; top\n[Fish]\n  intvl = 0x20 ; tail\nNotStop=1\n",
         "Fish", "Intvl", "; top\n[Fish]\n  intvl = 7\nNotStop=1\n"},
        {"new key after the section's last line, before blank lines",
         "[Fish]\nNotStop=1\n\n[Unit]\nDoubleExe=0\n", "Fish", "Intvl",
         "[Fish]\nNotStop=1\nIntvl=7\n\n[Unit]\nDoubleExe=0\n"},
        {"new section at the end of a file without a final break", "[Unit]\nDoubleExe=0", "Fish",
         "Intvl", "[Unit]\nDoubleExe=0\n[Fish]\nIntvl=7\n"},
        {"section without a final break gets one", "[Fish]\nNotStop=1", "Fish", "Intvl",
         "[Fish]\nNotStop=1\nIntvl=7\n"},
        {"CRLF file keeps CRLF", "[Fish]\r\nNotStop=1\r\n", "Fish", "Intvl",
         "[Fish]\r\nNotStop=1\r\nIntvl=7\r\n"},
        {"quoted value replaced whole", "[Fish]\nIntvl=\"20\"\n", "Fish", "Intvl",
         "[Fish]\nIntvl=7\n"},
        {"key without equals", "[Fish]\nIntvl\n", "Fish", "Intvl", "[Fish]\nIntvl=7\n"},
        {"only the first of duplicate sections", "[Fish]\nA=1\n[Fish]\nIntvl=3\n", "Fish", "Intvl",
         "[Fish]\nA=1\nIntvl=7\n[Fish]\nIntvl=3\n"},
        {"empty section", "[Fish]\n[Unit]\n", "Fish", "Intvl", "[Fish]\nIntvl=7\n[Unit]\n"},
        {"section named with spaces inside its brackets", "[ Fish ]\n", "Fish", "Intvl",
         "[ Fish ]\nIntvl=7\n"},
    };
    for (const Case& c : cases) {
        // The last argument is only a fallback: the CRLF case passes "\n" too, and its new line
        // still ends in "\r\n" like the rest of the file.
        const std::string after = setValue(c.before, c.section, c.key, "7", "\n");
        EXPECT_EQ(after, c.after) << c.what;
        // With duplicate sections this also shows that the new key landed in the one getValue
        // searches.
        EXPECT_EQ(getValue(after, c.section, c.key), "7") << c.what;
    }
}

TEST(IniWrite, NewFileUsesThePlatformsLineBreak) {
    // Empty text has no line break to copy, so the one passed in is used for both lines.
    EXPECT_EQ(setValue("", "Unit", "DoubleExe", "0", "\r\n"), "[Unit]\r\nDoubleExe=0\r\n");
}

}  // namespace
}  // namespace kw::test
