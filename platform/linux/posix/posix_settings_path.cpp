/*
 * Looks for a settings file beside the running executable and otherwise names one in the user's
 * configuration folder, creating neither.
 */
#include "platform/linux/posix/posix_settings_path.h"

#include <sys/stat.h>
#include <unistd.h>
#include <climits>

#include "platform/linux/posix/posix_xdg.h"

namespace kw::posix {

namespace {

constexpr const char* kFileName = "kettlewing.ini";

std::string executableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    // readlink writes no terminating zero, so the length has to come from n.
    std::string exe(buffer, static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

}  // namespace

std::string findSettingsPath() {
    const std::string beside = executableFolder() + "/" + kFileName;
    // lstat does not follow links: even a dangling symlink counts as there.
    if (struct stat st{}; lstat(beside.c_str(), &st) == 0) return beside;
    return xdgFolder("XDG_CONFIG_HOME", ".config") + "/kettlewing/" + kFileName;
}

}  // namespace kw::posix
