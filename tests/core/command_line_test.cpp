/*
 * Checks how the arguments decide between running and answering with a text and an exit code, in
 * English and in Japanese.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "ui/texts.h"

namespace kw::test {
namespace {

TEST(CommandLine, Table) {
    struct Case {
        std::vector<std::string> arguments;
        bool run;
        int exitCode;
        bool error;
        const char* starts;  // what the text starts with
    };
    // Order does not matter between known options: --help wins over --version. One unknown option
    // wins over both and gives exit code 2.
    const Case cases[] = {
        {{}, true, 0, false, ""},
        {{"--help"}, false, 0, false, "Usage: kettlewing [--help | --version]\n"},
        {{"--version"}, false, 0, false, "Kettlewing 1."},
        {{"--version", "--help"}, false, 0, false, "Usage: "},
        {{"--bogus"}, false, 2, true, "kettlewing: unknown option: --bogus\n\nUsage: "},
        {{"--help", "-h"}, false, 2, true, "kettlewing: unknown option: -h\n"},
        {{""}, false, 2, true, "kettlewing: unknown option: \n"},
    };
    // The language is shared state: the table needs English, and Japanese is put back afterwards
    // for tests that expect it without asking.
    useLanguages({"en"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments.front());
        const CommandLineAnswer a = answerCommandLine(c.arguments, "kettlewing");
        EXPECT_EQ(a.run, c.run);
        EXPECT_EQ(a.exitCode, c.exitCode);
        EXPECT_EQ(a.error, c.error);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(a.text.rfind(c.starts, 0), 0u) << a.text;
    }
    useLanguages({"ja"});
}

TEST(CommandLine, TheUsageInJapanese) {
    const CommandLineAnswer a = answerCommandLine({"--help"}, "Kettlewing.exe");
    EXPECT_EQ(a.text.rfind("使い方: Kettlewing.exe [--help | --version]\n", 0), 0u) << a.text;
    EXPECT_NE(a.text.find("--version  バージョンを出して終わる\n"), std::string::npos);
}

}  // namespace
}  // namespace kw::test
