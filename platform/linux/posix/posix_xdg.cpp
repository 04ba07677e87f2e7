#include "platform/linux/posix/posix_xdg.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

namespace kw::posix {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::string xdgFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    return homeFolder() + "/" + fallback;
}

}  // namespace kw::posix
