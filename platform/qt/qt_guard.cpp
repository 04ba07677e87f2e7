/*
 * Turns a name into a lock file path and uses an open-file-description write lock on that file as
 * the sign that a copy is running; the file's mere existence means nothing. create takes the lock
 * and keeps its descriptor in fd_, heldElsewhere asks about it through a short-lived descriptor,
 * and release unlocks and closes. The file itself stays on disk.
 */
#include "platform/qt/qt_guard.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw::qt {

namespace {

// $XDG_RUNTIME_DIR, or else a 0700 folder of our own under /tmp. A folder
// someone else made (or a symlink planted there) is not used: "" then.
std::string lockFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return runtime;
    const std::string folder = "/tmp/kettlewing-" + std::to_string(getuid());
    // EEXIST passes because an earlier run may have made the folder; the lstat checks then decide.
    // Mode 0750, for example, leaves 050 under the 077 mask and is refused.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0) return "";
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) return "";
    return folder;
}

std::string lockPath(const std::string& name) {
    const std::string folder = lockFolder();
    return folder.empty() ? "" : folder + "/" + name + ".lock";
}

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however long
    lock.l_pid = 0;  // must be 0 for open-file-description locks
    return lock;
}

}  // namespace

bool Guard::heldElsewhere(const std::string& name) {
    const std::string path = lockPath(name);
    if (path.empty()) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;  // no file: nobody ever held it
    struct flock lock = wholeFile(F_WRLCK);
    // The kernel sets l_type to F_UNLCK when the write lock could be had. A lock held through this
    // Guard's own fd_ counts as held too, since the open above made a separate file description.
    const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    close(fd);
    return held;
}

GuardResult Guard::create(const std::string& name) {
    release();
    const std::string path = lockPath(name);
    if (path.empty()) return GuardResult::Failed;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return GuardResult::Failed;
    struct flock lock = wholeFile(F_WRLCK);
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        close(fd);
        return error == EAGAIN || error == EACCES ? GuardResult::LostRace : GuardResult::Failed;
    }
    fd_ = fd;
    return GuardResult::Created;
}

void Guard::release() {
    if (fd_ < 0) return;
    struct flock lock = wholeFile(F_UNLCK);
    fcntl(fd_, F_OFD_SETLK, &lock);
    close(fd_);
    fd_ = -1;
}

}  // namespace kw::qt
