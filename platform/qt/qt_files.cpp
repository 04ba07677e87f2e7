/*
 * Reads and replaces whole files with plain POSIX calls. New contents are built in a temporary
 * file in the target's own folder and take the target's name only by rename, so a reader finds
 * either the old bytes or the new ones. A failure up to and including the rename leaves the target
 * untouched.
 */
#include "platform/qt/qt_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw::qt {

namespace {

// Never empty: "a.ini" gives "." and "/a.ini" gives "/", which is where the recursion of
// makeFolders ends.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool makeFolders(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    if (!makeFolders(folderOf(folder))) return false;
    // EEXIST counts as success: another process may have made the folder since the stat above.
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A short write goes round again from `done`; a write of 0 bytes counts as failure, or the
        // loop might never end.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

}  // namespace

FileRead readWholeFile(const std::string& path) {
    FileRead result;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is no folder, so the file cannot exist either.
        result.status = errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing
                                                            : FileRead::Status::Unreadable;
        return result;
    }
    result.status = FileRead::Status::Ok;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {  // EISDIR for a folder, EIO...
            result.status = FileRead::Status::Unreadable;
            // Drops what was read before the error, so a partial file is never handed out.
            result.bytes.clear();
            break;
        }
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return result;
}

bool replaceWholeFile(const std::string& path, const std::string& bytes) {
    const std::string folder = folderOf(path);
    if (!makeFolders(folder)) return false;

    // Keep the old file's permissions; a new file gets 0644.
    mode_t mode = 0644;
    if (struct stat st {}; stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

    std::string temp;
    int fd = -1;
    // O_EXCL refuses a name already in use, such as a leftover temporary file; only then is the
    // next number tried.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    // fchmod because the umask may have cut the mode given to open. The data is synced before the
    // rename, or a crash could leave the new name on incomplete contents.
    bool ok = fchmod(fd, mode) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    // close stands first so that it runs even after a failed step; its own error counts too.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder is on disk.
    syncFolder(folder);
    return true;
}

}  // namespace kw::qt
