// The command line: the program takes two options, which answer and leave
// before anything starts (also while another copy runs), and nothing else.
//
//   --help     the usage on standard output, exit 0
//   --version  the program's name and version, exit 0
//   other      a line naming it and the usage on standard error, exit 2
//
// A platform's main asks before it starts anything and shows the answer its
// own way (printed on Linux, a message box on Windows, where a GUI program
// has no console).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kw {

struct CommandLineAnswer {
    bool run = true;     // no options: start the program
    std::string text;    // what to show, in the user's language
    bool error = false;  // an option the program does not know
    int exitCode = 0;
};

// `arguments` without the program's own name; `program` is the name the
// usage shows ("kettlewing", "Kettlewing.exe"). Call after useLanguages.
CommandLineAnswer answerCommandLine(const std::vector<std::string>& arguments,
                                    std::string_view program);

// "Kettlewing 1.1.0"
std::string versionText();

}  // namespace kw
