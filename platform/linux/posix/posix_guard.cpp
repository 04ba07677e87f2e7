/*
 * Tests, takes and drops the write lock that marks a running copy. The lock alone is the signal:
 * no data is written to the file and it stays on disk after release, so finding it there proves
 * nothing. The probe and create() reach it by the same name and the same opening step, in a folder
 * chosen on first use and then kept, so both look at one file. One descriptor carries the lock
 * until release().
 */
#include "platform/linux/posix/posix_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/posix/posix_display_key.h"

namespace kw::posix {

namespace {

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however long
    lock.l_pid = 0;  // must be 0 for open-file-description locks
    return lock;
}

// A part of a file name: letters, digits and ".:-_" as they are, the rest
// (a "/" of a socket path above all) as %XX.
std::string filePart(const std::string& text) {
    // "%" and "@" are escaped too, so the "@" that fileName() puts between parts stays
    // unambiguous: "/tmp/a" gives "%2Ftmp%2Fa".
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == ':' || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

Guard::Guard(const std::string& display, EnvLookup env, unsigned uid, std::string machine)
    : displayKey_(displayKey(display)), env_(std::move(env)), uid_(uid),
      machine_(std::move(machine)) {}

Guard Guard::ofThisProcess(const char* display) {
    // The zeroed last byte ends the string even when a long host name is cut.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return Guard(
        display ? display : "", [](const char* name) { return std::getenv(name); },
        static_cast<unsigned>(getuid()), host);
}

const GuardFolder& Guard::folder() {
    if (!folder_) folder_ = std::make_unique<GuardFolder>(env_, uid_);
    return *folder_;
}

// "MutexKettlewing@:1.lock"; in a shared home folder
// "MutexKettlewing@<machine>@:1.lock".
std::string Guard::fileName(const std::string& name) {
    std::string file = filePart(name);
    if (folder().shared()) file.append("@").append(filePart(machine_));
    if (!displayKey_.empty()) file.append("@").append(filePart(displayKey_));
    return file.append(".lock");
}

std::string Guard::lockPath(const std::string& name) {
    return folder().fd() < 0 ? "" : folder().path() + "/" + fileName(name);
}

bool Guard::heldElsewhere(const std::string& name) {
    if (folder().fd() < 0) return false;
    const int fd = openLockFile(name, O_RDONLY);
    if (fd < 0) return false;  // no file: nobody ever held it
    // The kernel sets l_type to F_UNLCK when nothing would block this lock. The descriptor is a
    // new open file description, so a lock this same Guard holds counts as held as well, and
    // closing it does not drop that lock.
    struct flock lock = wholeFile(F_WRLCK);
    const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    close(fd);
    return held;
}

// Opened without waiting, whatever is in its place: a FIFO or a device
// there is no lock file (-1, ENXIO), and nobody can hold one.
int Guard::openLockFile(const std::string& name, int flags) {
    const int fd = openat(folder().fd(), fileName(name).c_str(),
                          flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    close(fd);
    // Set after close(), which may change errno; create() turns it into its message.
    errno = ENXIO;
    return -1;
}

GuardResult Guard::create(const std::string& name) {
    // Without this, a second create() of the same name would collide with its own lock and report
    // LostRace.
    release();
    failure_.clear();
    if (folder().fd() < 0) {
        failure_ = "no folder of this user's alone for the lock: " + folder().passedOver();
        return GuardResult::Failed;
    }
    const std::string file = fileName(name);
    const int fd = openLockFile(name, O_RDWR | O_CREAT);
    if (fd < 0) {
        failure_ = folder().path() + "/" + file + ": " +
                   (errno == ENXIO ? "not a regular file" : std::strerror(errno));
        return GuardResult::Failed;
    }
    struct flock lock = wholeFile(F_WRLCK);
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int error = errno;
        close(fd);
        // Either error means another holder; failure() stays empty then.
        if (error == EAGAIN || error == EACCES) return GuardResult::LostRace;
        failure_ = folder().path() + "/" + file + ": " + std::strerror(error);
        return GuardResult::Failed;
    }
    fd_ = fd;
    return GuardResult::Created;
}

void Guard::release() {
    if (fd_ < 0) return;
    // Unlocked explicitly because a forked child shares the open file description: closing here
    // alone would leave the lock held until the child closes its copy.
    struct flock lock = wholeFile(F_UNLCK);
    fcntl(fd_, F_OFD_SETLK, &lock);
    close(fd_);
    fd_ = -1;
}

}  // namespace kw::posix
