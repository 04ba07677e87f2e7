#include "platform/linux/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

namespace kw::posix {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

FileRead unreadable(FileProblem why) { return {FileRead::Status::Unreadable, {}, why}; }

// Folders are made for the user alone, as the XDG rules ask.
FileProblem makeFolders(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? FileProblem::None : FileProblem::NoFolder;
    if (errno != ENOENT) return problemOf(errno);
    if (const FileProblem why = makeFolders(folderOf(folder)); why != FileProblem::None) return why;
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return FileProblem::None;
    return problemOf(errno);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A new file's permissions: what the user's umask leaves of rw-rw-rw-.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Earlier versions named their temporary files "<name>.tmp<pid>-<n>"; a save
// killed half-way left one behind. They are removed.
void removeOldTemporaries(const std::string& path) {
    const std::string prefix = nameOf(path) + ".tmp";
    DIR* folder = opendir(folderOf(path).c_str());
    if (folder == nullptr) return;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        const auto digits = [](const std::string& s) {
            return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
        };
        if (dash != std::string::npos && digits(rest.substr(0, dash)) &&
            digits(rest.substr(dash + 1)))
            unlinkat(dirfd(folder), name.c_str(), 0);
    }
    closedir(folder);
}

// The one temporary file of a target, opened and locked: a save killed
// half-way leaves it for the next save to take over, and two copies saving
// at once take turns. -1 with `why` when it cannot be had.
int lockTemporary(const std::string& temp, FileProblem& why) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd =
            open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 0600);
        if (fd < 0) {
            // A link or a FIFO in its place is none of ours to write through.
            if (errno == ELOOP || errno == ENXIO) {
                unlink(temp.c_str());
                continue;
            }
            why = problemOf(errno);
            return -1;
        }
        struct stat held {};
        if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            close(fd);
            unlink(temp.c_str());
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // another copy is saving
            close(fd);
            usleep(20 * 1000);
            continue;
        }
        // While we waited, the one before may have renamed it into place or
        // removed it: then the name is another file's, or none.
        struct stat named {};
        if (lstat(temp.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            return fd;
        close(fd);
    }
    why = FileProblem::Busy;
    return -1;
}

}  // namespace

FileProblem problemOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return FileProblem::NoPermission;
    case EROFS: return FileProblem::ReadOnly;
    case ENOSPC:
    case EDQUOT: return FileProblem::DiskFull;
    case EISDIR:
    case ELOOP:
    case ENXIO:
    case ENODEV: return FileProblem::NotAFile;
    case EFBIG: return FileProblem::TooLarge;
    case ENOTDIR: return FileProblem::NoFolder;
    default: return FileProblem::Other;
    }
}

const char* describe(FileProblem why) {
    switch (why) {
    case FileProblem::None: return "no problem";
    case FileProblem::NoPermission: return "no permission";
    case FileProblem::NotAFile: return "not a regular file";
    case FileProblem::TooLarge: return "larger than 1 MB";
    case FileProblem::DiskFull: return "the disk is full";
    case FileProblem::ReadOnly: return "read-only";
    case FileProblem::NoFolder: return "a file stands where its folder should be";
    case FileProblem::Busy: return "another program is using it";
    case FileProblem::Other: break;
    }
    return "cannot be read";
}

FileRead readWholeFile(const std::string& path) {
    // Looked at before it is opened: opening a FIFO or a device could wait
    // for ever, and a huge file is not read at all.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return unreadable(problemOf(errno));
    }
    if (!S_ISREG(st.st_mode)) return unreadable(FileProblem::NotAFile);
    if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes)
        return unreadable(FileProblem::TooLarge);

    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileRead{} : unreadable(problemOf(errno));
    FileRead result{FileRead::Status::Ok, {}, FileProblem::None};
    // Swapped for something else since the look: it is that now.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) result = unreadable(FileProblem::NotAFile);
    char buffer[8192];
    while (result.status == FileRead::Status::Ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = unreadable(problemOf(errno));
        } else if (n == 0) {
            break;
        } else if (result.bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
            result = unreadable(FileProblem::TooLarge);  // it grew since the look
        } else {
            result.bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return result;
}

bool couldWaitToOpen(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
           !S_ISDIR(st.st_mode);
}

std::string finalTarget(std::string path) {
    // As the kernel does, at most 40 links deep; a loop stays a link.
    for (int hop = 0; hop < 40; ++hop) {
        char buffer[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof buffer) break;  // no link
        const std::string link(buffer, static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : folderOf(path) + "/" + link;
    }
    return path;
}

FileProblem replaceWholeFile(const std::string& path, const std::string& bytes) {
    // A link stays a link: what it points to is replaced, in its own folder
    // (a link to nothing yet: that is made).
    const std::string target = finalTarget(path);
    const std::string folder = folderOf(target);
    if (const FileProblem why = makeFolders(folder); why != FileProblem::None) return why;

    // The file keeps its permissions and, where the system lets us, its
    // owner; one the user may not write is left alone, as Windows leaves a
    // read-only file.
    mode_t mode = newFileMode();
    struct stat old {};
    const bool exists = lstat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return FileProblem::NotAFile;
        if ((old.st_mode & 0222) == 0) return FileProblem::ReadOnly;
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return problemOf(errno);
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        return problemOf(errno);
    }

    removeOldTemporaries(path);
    const std::string temp = target + ".tmp";
    FileProblem why = FileProblem::None;
    const int fd = lockTemporary(temp, why);
    if (fd < 0) return why;
    const auto failed = [&why] {
        why = problemOf(errno);
        return false;
    };
    bool ok = (ftruncate(fd, 0) == 0 || failed()) && (fchmod(fd, mode) == 0 || failed()) &&
              (writeAll(fd, bytes) || failed()) && (fsync(fd) == 0 || failed());
    if (ok && exists && (old.st_uid != geteuid() || old.st_gid != getegid())) {
        // Only root may give a file away: otherwise it becomes the user's.
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
    }
    ok = ok && (rename(temp.c_str(), target.c_str()) == 0 || failed());
    if (!ok) unlink(temp.c_str());
    close(fd);  // the lock goes with it, after the rename or the unlink
    if (!ok) return why;
    // The rename itself is only durable once the folder is on disk.
    syncFolder(folder);
    return FileProblem::None;
}

}  // namespace kw::posix
