// The Windows program's entry point.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"
#include "platform/win32/win32_languages.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_text.h"
#include "ui/forms.h"
#include "ui/texts.h"

namespace {

// The arguments after the program's name, as UTF-8.
std::vector<std::string> arguments() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 1; argv != nullptr && i < count; ++i) out.push_back(kw::win32::utf8(argv[i]));
    LocalFree(argv);
    return out;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // --help and --version answer before anything starts. A GUI program has
    // no console to print on: the answer is a message box.
    kw::useLanguages(kw::win32::userLanguages());
    const kw::CommandLineAnswer answer = kw::answerCommandLine(arguments(), "Kettlewing.exe");
    if (!answer.run) {
        MessageBoxW(nullptr, kw::win32::wide(answer.text).c_str(),
                    kw::win32::wide(kw::kAppName).c_str(),
                    MB_OK | MB_SETFOREGROUND | (answer.error ? MB_ICONERROR : MB_ICONINFORMATION));
        return answer.exitCode;
    }

    kw::win32::Win32Platform platform(instance);
    kw::App app(platform);
    platform.setEvents(&app);
    return app.run();
}

// The library's default handler for an uncaught exception prints the
// exception's demangled type name, which links the whole C++ demangler into
// the exe. The program catches every error in its event dispatch, so an
// uncaught one can only end it: do that without the demangler.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
