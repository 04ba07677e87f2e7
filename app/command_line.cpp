/*
 * Turns the arguments into one answer for the platform's main to show: nothing is printed or
 * started here. Without arguments the default answer stands, whose run is true.
 */
#include "app/command_line.h"

#include "ui/forms.h"
#include "ui/texts.h"

#ifndef KW_VERSION
#error "KW_VERSION is set by the build"
#endif

namespace kw {

namespace {

constexpr std::string_view kUsage =
    "使い方: %s [--help | --version]\n"
    "マウスカーソルを追いかけて飛ぶ魚をデスクトップに出します。\n"
    "\n"
    "  --help     この説明を出して終わる\n"
    "  --version  バージョンを出して終わる\n";
constexpr std::string_view kUnknownOption = "%s: 不明なオプションです: %s\n";

}  // namespace

// KW_VERSION must be a string literal, as it is joined to its neighbours at compile time.
std::string versionText() { return std::string(kAppName) + " " KW_VERSION "\n"; }

CommandLineAnswer answerCommandLine(const std::vector<std::string>& arguments,
                                    std::string_view program) {
    bool help = false;
    bool version = false;
    for (const std::string& argument : arguments) {
        if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else {
            // The first unknown argument decides at once, even after a known one: "--help --x"
            // gives exit code 2.
            return {
                false,
                fill(tr(kUnknownOption), {program, argument}) + "\n" + fill(tr(kUsage), {program}),
                true, 2};
        }
    }
    // Help wins over version in either order.
    if (help) return {false, fill(tr(kUsage), {program}), false, 0};
    if (version) return {false, versionText(), false, 0};
    return {};
}

}  // namespace kw
