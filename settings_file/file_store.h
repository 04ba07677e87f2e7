// Where the settings file's bytes live: whole-file reads and atomic
// whole-file replaces. Each platform provides one; tests use a map.
#pragma once

#include <cstddef>
#include <string>

namespace kw {

// No settings file is anywhere near this size: a larger file is not read,
// and never rewritten.
inline constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// Why a file could not be read or replaced, as the user is told.
enum class FileProblem {
    None,
    NoPermission,  // the system refused access
    NotAFile,      // a folder, a FIFO, a device, a socket: not a regular file
    TooLarge,      // larger than kMaxFileBytes
    DiskFull,
    ReadOnly,  // the file, or its file system, is read-only
    NoFolder,  // a file stands where a folder of its path should be
    Busy,      // another program holds it for as long as we wait
    Other,
};

struct FileRead {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
    FileProblem problem = FileProblem::None;  // why, when Unreadable
};

class FileStore {
public:
    virtual ~FileStore() = default;
    // The file's bytes. Only a regular file of at most kMaxFileBytes is read,
    // and reading never blocks. A file that exists but cannot be read (a
    // folder, a FIFO, no permission, too large) is Unreadable, so that a
    // write never replaces what it could not read.
    virtual FileRead readFile(const std::string& path) = 0;
    // Replaces the file atomically (temporary file in the same folder, flushed,
    // renamed over the old one), creating missing folders. A file the user
    // may not write (read-only) is refused, not replaced. None when done.
    virtual FileProblem replaceFile(const std::string& path, const std::string& bytes) = 0;
    // The line ending of a new file on this platform.
    virtual const char* newline() const = 0;
};

}  // namespace kw
