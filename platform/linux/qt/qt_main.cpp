// The Linux program: Qt 6 Widgets on X11.
#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/command_line.h"
#include "platform/linux/posix/posix_files.h"
#include "platform/linux/posix/posix_languages.h"
#include "platform/linux/posix/posix_runtime_folder.h"
#include "platform/linux/posix/posix_signals.h"
#include "platform/linux/qt/qt_autostart.h"
#include "platform/linux/qt/qt_platform.h"
#include "platform/linux/qt/qt_start.h"
#include "platform/linux/qt/qt_x11.h"
#include "ui/texts.h"

namespace {

bool isWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return std::getenv("WAYLAND_DISPLAY") != nullptr || (type && std::strcmp(type, "wayland") == 0);
}

// The file Xlib reads the X authority from: $XAUTHORITY, else
// $HOME/.Xauthority.
std::string xAuthorityFile() {
    if (const char* file = std::getenv("XAUTHORITY")) return file;
    const char* home = std::getenv("HOME");
    return home ? std::string(home) + "/.Xauthority" : "";
}

// The answer to --help or --version, or the usage after a wrong option. An
// answer that could not be written (a full disk) is a failure, said on
// standard error; the usage cannot say that it failed there, and its exit
// code already is a failure's.
int show(const kw::CommandLineAnswer& answer) {
    if (answer.error) {
        std::fputs(answer.text.c_str(), stderr);
        return answer.exitCode;
    }
    std::fputs(answer.text.c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return answer.exitCode;
    std::fprintf(stderr, "kettlewing: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // From here on a stop signal ends the program, whatever holds it up.
    kw::posix::catchEndSignals();

    // --help and --version answer before anything starts, with no display.
    kw::useLanguages(kw::posix::userLanguages());
    const kw::CommandLineAnswer answer =
        kw::answerCommandLine(std::vector<std::string>(argv + 1, argv + argc), "kettlewing");
    if (!answer.run) return show(answer);

    // Placing the window needs X11: under Wayland we run on XWayland (and
    // ask the compositor where the pointer is, wayland_pointer_source.h).
    if (isWaylandSession()) setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The fish is an X window whatever platform Qt is given (offscreen, say).
    // Qt would abort with a page of advice; one line says it.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        std::fprintf(stderr, "kettlewing: no X display: DISPLAY is not set\n");
        return 1;
    }
    // Xlib reads the X authority file first, and would wait for ever in the
    // open of a FIFO there.
    if (const std::string authority = xAuthorityFile(); kw::posix::couldWaitToOpen(authority)) {
        std::fprintf(stderr,
                     "kettlewing: cannot open the X display \"%s\": its authority file %s is not "
                     "a regular file\n",
                     display, authority.c_str());
        return 1;
    }
    if (!kw::qt::canOpenDisplay()) {
        std::fprintf(stderr, "kettlewing: cannot open the X display \"%s\"\n", display);
        return 1;
    }
    // Qt would make a runtime folder that is not there.
    kw::posix::giveQtARuntimeFolder();

    const kw::qt::QtStart start;
    QApplication application(argc, argv);
    start.done();
    kw::qt::QtPlatform platform;
    kw::App app(platform);
    platform.setEvents(&app);
    kw::qt::updateAutostart();
    return app.run();
}
