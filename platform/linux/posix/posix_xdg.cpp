#include "platform/linux/posix/posix_xdg.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

namespace kw::posix {

std::string homeFolder() {
    // A relative HOME would put the user's files under whatever folder the
    // program was started in.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return "/";
}

std::string xdgFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    return homeFolder() + "/" + fallback;
}

}  // namespace kw::posix
