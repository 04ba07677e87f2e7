/*
 * Works out which runtime folder Qt should see, then applies it to the process environment; the
 * decision takes its variable lookup as a parameter and changes no variable itself.
 */
#include "platform/linux/posix/posix_runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace kw::posix {

std::optional<std::string> runtimeFolderForQt(const EnvLookup& env, unsigned uid) {
    const char* value = env("XDG_RUNTIME_DIR");
    struct stat st {};
    if (value != nullptr && value[0] == '/' && stat(value, &st) == 0 && S_ISDIR(st.st_mode))
        return std::nullopt;
    const GuardFolder lockFolder(env, uid);
    return lockFolder.fd() < 0 ? "" : lockFolder.path();
}

void giveQtARuntimeFolder() {
    const auto folder =
        runtimeFolderForQt([](const char* name) { return std::getenv(name); }, getuid());
    // No value leaves the variable alone, while an empty string removes it.
    if (!folder) return;
    if (folder->empty())
        unsetenv("XDG_RUNTIME_DIR");
    else
        setenv("XDG_RUNTIME_DIR", folder->c_str(), 1);
}

}  // namespace kw::posix
