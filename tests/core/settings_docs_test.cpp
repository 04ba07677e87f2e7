// The documents that tell users about the settings (the READMEs, the manual
// page, the package's description) against the program's own table of them:
// every setting is described, and none of them counts the settings, which the
// next setting would make wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "settings_file/settings.h"

namespace kw::test {
namespace {

std::string readFile(const std::string& relativePath) {
    std::ifstream in(std::string(KW_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    EXPECT_TRUE(in) << relativePath;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The documents that list the settings one by one.
const char* const kListings[] = {"README.md", "packaging/windows/README.txt",
                                 "packaging/linux/kettlewing.6.in"};

TEST(SettingsDocs, NameEverySetting) {
    for (const char* doc : kListings) {
        const std::string text = readFile(doc);
        for (const SettingRow& row : kSettingRows)
            EXPECT_NE(text.find(row.key), std::string::npos)
                << doc << " says nothing of " << row.key;
    }
}

// A number of switches, settings, values or boxes, in English or Japanese,
// across line breaks.
std::vector<std::string> counts(const std::string& text) {
    static const std::regex kCount(
        "\\b(two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|[0-9]+)"
        " (switches|settings|integers|values|boxes|check boxes)\\b|"
        "\\b(any|all|each|none) of the "
        "(two|three|four|five|six|seven|eight|nine|ten|eleven|twelve)\\b|"
        "(二|三|四|五|六|七|八|九|十|[0-9]+)\\s?つ?の(スイッチ|設定|値|チェック)",
        std::regex::icase);
    const std::string flat = std::regex_replace(text, std::regex("\\s+"), " ");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(flat.begin(), flat.end(), kCount);
         it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

TEST(SettingsDocs, CountNoSettings) {
    const char* const docs[] = {"README.md", "packaging/windows/README.txt",
                                "packaging/linux/kettlewing.6.in", "packaging/install.cmake",
                                "packaging/linux/io.github.kettlewing.Kettlewing.metainfo.xml"};
    for (const char* doc : docs)
        EXPECT_EQ(counts(readFile(doc)), std::vector<std::string>{}) << doc;
}

// Counts as they get written, and a number that counts no settings.
TEST(SettingsDocs, CatchesACount) {
    EXPECT_EQ(counts("a settings window (speed and four switches) comes\nwith it; "
                     "the settings are five\nintegers, and any of the six the file lacks. "
                     "速さと五つのスイッチを変えます。"),
              (std::vector<std::string>{"four switches", "five integers", "any of the six",
                                        "五つのスイッチ"}));
    EXPECT_EQ(counts("its switches, and two of them: one of the two for GNOME 43"),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace kw::test
