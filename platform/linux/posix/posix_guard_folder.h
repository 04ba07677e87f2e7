// Where the single-copy guard keeps its lock files: a folder of the user's
// alone. Plain C++ and POSIX: tested alone.
#pragma once

#include <functional>
#include <string>

namespace kw::posix {

using EnvLookup = std::function<const char*(const char*)>;

// An open folder for lock files, or none and why. A folder is used only when
// it is a real folder (not a link), owned by `uid` and closed to everyone
// else (no group or other permission bits): a folder someone else can write
// to lets them take or hold the lock. Tried in order:
//  1. $XDG_RUNTIME_DIR, the user's runtime folder (an absolute path only);
//  2. $TMPDIR/kettlewing-<uid> (TMPDIR absolute, else /tmp), made 0700;
//  3. $XDG_CACHE_HOME/kettlewing (absolute, else $HOME/.cache), made 0700,
//     the cache folder made 0700 too if missing. A home folder may be shared
//     by several machines: a lock file there names the machine (`shared`).
class GuardFolder {
public:
    GuardFolder(const EnvLookup& env, unsigned uid);
    GuardFolder(const GuardFolder&) = delete;
    GuardFolder& operator=(const GuardFolder&) = delete;
    ~GuardFolder();

    int fd() const { return fd_; }  // -1: no folder fits
    const std::string& path() const { return path_; }
    bool shared() const { return shared_; }
    // Why each folder before the one used (or, with none, every one) was
    // passed over: "<folder>: <reason>; ...".
    const std::string& passedOver() const { return passedOver_; }

private:
    bool tryFolder(const std::string& path, unsigned uid, bool create);
    void passOver(const std::string& path, const std::string& why);

    int fd_ = -1;
    std::string path_;
    std::string cacheFolder_;
    bool shared_ = false;
    std::string passedOver_;
};

}  // namespace kw::posix
