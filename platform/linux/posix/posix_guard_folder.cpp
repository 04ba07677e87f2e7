#include "platform/linux/posix/posix_guard_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kw::posix {

namespace {

// The value of a variable that holds a folder; a relative path is invalid
// there and ignored, as the XDG rules say.
std::string absoluteFolder(const EnvLookup& env, const char* name) {
    const char* value = env(name);
    if (value == nullptr || value[0] != '/') return "";
    std::string folder(value);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string homeFolder(const EnvLookup& env, unsigned uid) {
    if (std::string home = absoluteFolder(env, "HOME"); !home.empty()) return home;
    if (const passwd* pw = getpwuid(static_cast<uid_t>(uid));
        pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return "";
}

std::string mode(mode_t m) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(m & 07777));
    return text;
}

}  // namespace

GuardFolder::GuardFolder(const EnvLookup& env, unsigned uid) {
    std::string cache = absoluteFolder(env, "XDG_CACHE_HOME");
    if (cache.empty()) {
        if (const std::string home = homeFolder(env, uid); !home.empty()) cache = home + "/.cache";
    }
    // However it is reached (the program gives Qt the lock folder as its
    // runtime folder, posix_runtime_folder.h), a folder in the home folder may
    // be shared.
    cacheFolder_ = cache.empty() ? "" : cache + "/kettlewing";

    const char* runtimeValue = env("XDG_RUNTIME_DIR");
    if (const std::string runtime = absoluteFolder(env, "XDG_RUNTIME_DIR"); !runtime.empty()) {
        if (tryFolder(runtime, uid, false)) return;
    } else if (runtimeValue != nullptr && runtimeValue[0] != '\0') {
        passOver("XDG_RUNTIME_DIR=" + std::string(runtimeValue), "not an absolute path");
    }

    std::string tmp = absoluteFolder(env, "TMPDIR");
    if (tmp.empty()) tmp = "/tmp";
    if (tmp == "/") tmp.clear();
    if (tryFolder(tmp + "/kettlewing-" + std::to_string(uid), uid, true)) return;

    if (cache.empty()) {
        passOver("~/.cache", "no home folder");
        return;
    }
    // A missing cache folder is made as a new one of the user's would be.
    mkdir(cache.c_str(), 0700);
    tryFolder(cache + "/kettlewing", uid, true);
}

GuardFolder::~GuardFolder() {
    if (fd_ >= 0) close(fd_);
}

bool GuardFolder::tryFolder(const std::string& path, unsigned uid, bool create) {
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        passOver(path, std::strerror(errno));
        return false;
    }
    // Opened once, without following a link; what is checked is what is used.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        const bool link = lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        passOver(path, link               ? "a symbolic link"
                       : error == ENOTDIR ? "not a folder"
                                          : std::strerror(error));
        return false;
    }
    struct stat st {};
    std::string why;
    if (fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (st.st_uid != static_cast<uid_t>(uid))
        why = "owned by user " + std::to_string(st.st_uid);
    else if ((st.st_mode & 077) != 0)
        why = "open to others (mode " + mode(st.st_mode) + ")";
    if (!why.empty()) {
        close(fd);
        passOver(path, why);
        return false;
    }
    fd_ = fd;
    path_ = path;
    shared_ = path == cacheFolder_;
    return true;
}

void GuardFolder::passOver(const std::string& path, const std::string& why) {
    if (!passedOver_.empty()) passedOver_ += "; ";
    passedOver_ += path + ": " + why;
}

}  // namespace kw::posix
