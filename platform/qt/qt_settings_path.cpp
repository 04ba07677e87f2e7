/*
 * Works out where the settings file lives. A kettlewing.ini that already exists in the
 * executable's folder wins; otherwise the path lies under XDG_CONFIG_HOME or, without a usable
 * one, under .config in the home folder. Only the path is built: nothing is created here.
 */
#include "platform/qt/qt_settings_path.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw::qt {

namespace {

constexpr const char* kFileName = "kettlewing.ini";

std::string executableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    // readlink writes no terminating zero, so the returned length bounds the string.
    std::string exe(buffer, static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

}  // namespace

std::string findSettingsPath() {
    const std::string beside = executableFolder() + "/" + kFileName;
    if (struct stat st {}; stat(beside.c_str(), &st) == 0) return beside;
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder =
        config && config[0] == '/' ? std::string(config) : homeFolder() + "/.config";
    return folder + "/kettlewing/" + kFileName;
}

}  // namespace kw::qt
