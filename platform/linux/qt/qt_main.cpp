// The Linux program: Qt 6 Widgets on X11.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/command_line.h"
#include "platform/linux/posix/posix_languages.h"
#include "platform/linux/qt/qt_autostart.h"
#include "platform/linux/qt/qt_platform.h"
#include "platform/linux/qt/qt_x11.h"
#include "ui/texts.h"

namespace {

bool isWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return std::getenv("WAYLAND_DISPLAY") != nullptr || (type && std::strcmp(type, "wayland") == 0);
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer before anything starts, with no display.
    kw::useLanguages(kw::posix::userLanguages());
    const kw::CommandLineAnswer answer =
        kw::answerCommandLine(std::vector<std::string>(argv + 1, argv + argc), "kettlewing");
    if (!answer.run) {
        std::fputs(answer.text.c_str(), answer.error ? stderr : stdout);
        return answer.exitCode;
    }

    // Placing the window needs X11: under Wayland we run on XWayland (and
    // ask the compositor where the pointer is, wayland_pointer_source.h).
    if (isWaylandSession()) setenv("QT_QPA_PLATFORM", "xcb", 1);
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    const bool xcb = qpa == nullptr || qpa[0] == '\0' || std::strncmp(qpa, "xcb", 3) == 0;
    // Qt would abort with a page of advice; one line says it.
    if (xcb) {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') {
            std::fprintf(stderr, "kettlewing: no X display: DISPLAY is not set\n");
            return 1;
        }
        if (!kw::qt::canOpenDisplay()) {
            std::fprintf(stderr, "kettlewing: cannot open the X display \"%s\"\n", display);
            return 1;
        }
    }

    QApplication application(argc, argv);
    kw::qt::QtPlatform platform;
    kw::App app(platform);
    platform.setEvents(&app);
    kw::qt::updateAutostart();
    return app.run();
}
