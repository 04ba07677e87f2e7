// The settings examples of the READMEs and the manual page, read by the program's own settings
// reader: each value reads as the example says, and so does the value a user
// puts in its place, the rest of the line left as it stands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings_file/ini_file.h"
#include "tests/support/fake_platform.h"

namespace kw::test {
namespace {

struct Claim {
    const char* section;
    const char* key;
    int value;   // what the example shows (every default)
    int edited;  // what a user writes in its place
};

// The example lists each key with its default.
const Claim kClaims[] = {
    {"Unit", "NoTaskTray", 0, 1}, {"Unit", "DoubleExe", 0, 1}, {"Fish", "DblClickDead", 0, 1},
    {"Fish", "NotStop", 0, 1},    {"Fish", "Intvl", 25, 10},   {"Fish", "FullScreenHide", 1, 0},
};

// Read with a default no example value has, so a value that does not read
// shows as that default.
constexpr int kUnreadable = -12345;

std::vector<std::string> readLines(const std::string& relativePath) {
    std::ifstream in(std::string(KW_SOURCE_DIR) + "/" + relativePath);
    EXPECT_TRUE(in) << relativePath;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines between the line `open` and the next line `close`.
std::string blockBetween(const std::vector<std::string>& lines, const std::string& open,
                         const std::string& close) {
    std::string block;
    bool inside = false;
    for (const std::string& line : lines) {
        if (inside && line == close) return block;
        if (inside) block += line + "\n";
        inside = inside || line == open;
    }
    return "";
}

// README.txt: the indented lines from "    [Unit]" to the first line that is
// not indented, with the indent taken off.
std::string indentedExample(const std::vector<std::string>& lines) {
    const std::string indent = "    ";
    std::string block;
    for (const std::string& line : lines) {
        if (block.empty() && line != indent + "[Unit]") continue;
        if (line.rfind(indent, 0) != 0) break;
        block += line.substr(indent.size()) + "\n";
    }
    return block;
}

// The block with `key`'s number replaced by `value`, as a user edits it.
std::string withValue(const std::string& block, const std::string& key, int value) {
    const std::size_t at = block.find("\n" + key + "=");
    if (at == std::string::npos) return block;
    const std::size_t from = at + 1 + key.size() + 1;
    const std::size_t to = block.find_first_not_of("0123456789", from);
    return block.substr(0, from) + std::to_string(value) + block.substr(to);
}

std::int32_t readBack(const std::string& text, const Claim& claim) {
    FakePlatform store;
    store.files["/kettlewing.ini"] = text;
    return IniFile(store, "/kettlewing.ini").readInteger(claim.section, claim.key, kUnreadable);
}

// What in the example does not read as claimed: "Key=value" for each value
// that reads otherwise (as shown, then as edited), and each line that is
// neither a section, a comment nor a claimed key.
std::vector<std::string> misread(const std::string& block) {
    std::vector<std::string> wrong;
    if (block.empty()) return {"no example found"};
    std::istringstream in(block);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '[' || line[0] == ';') continue;
        const std::string key = line.substr(0, line.find('='));
        bool claimed = false;
        for (const Claim& c : kClaims) claimed = claimed || key == c.key;
        if (!claimed) wrong.push_back("unclaimed line: " + line);
    }
    for (const Claim& c : kClaims) {
        for (const int value : {c.value, c.edited}) {
            const std::string text = value == c.value ? block : withValue(block, c.key, value);
            if (readBack(text, c) != value)
                wrong.push_back(std::string(c.key) + "=" + std::to_string(value));
        }
    }
    return wrong;
}

using Misread = std::vector<std::string>;

TEST(ReadmeExample, MarkdownBlockReadsAsItSays) {
    EXPECT_EQ(misread(blockBetween(readLines("README.md"), "```ini", "```")), Misread{});
}

TEST(ReadmeExample, WindowsReadmeBlockReadsAsItSays) {
    EXPECT_EQ(misread(indentedExample(readLines("packaging/windows/README.txt"))), Misread{});
}

TEST(ReadmeExample, ManualPageBlockReadsAsItSays) {
    const auto lines = readLines("packaging/linux/kettlewing.6.in");
    EXPECT_EQ(misread(blockBetween(lines, ".EX", ".EE")), Misread{});
}

// The fault the check is for: comments after the values, on their lines.
TEST(ReadmeExample, CatchesACommentAfterAValue) {
    const std::string commentedAfter =
        "[Unit]\nNoTaskTray=0 ; 1: no icon\nDoubleExe=0\nExtra=1\n"
        "[Fish]\nDblClickDead=0\nNotStop=0   ; 1: never stops\nIntvl=25\nFullScreenHide=1\n";
    EXPECT_EQ(misread(commentedAfter), (Misread{"unclaimed line: Extra=1", "NoTaskTray=0",
                                                "NoTaskTray=1", "NotStop=0", "NotStop=1"}));
}

}  // namespace
}  // namespace kw::test
