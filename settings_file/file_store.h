// Where the settings file's bytes live: whole-file reads and atomic
// whole-file replaces. Each platform provides one; tests use a map.
#pragma once

#include <string>

namespace kw {

struct FileRead {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
};

class FileStore {
public:
    virtual ~FileStore() = default;
    // The file's bytes. A file that exists but cannot be read (a folder, no
    // permission) is Unreadable, so that a write never replaces what it could
    // not read.
    virtual FileRead readFile(const std::string& path) = 0;
    // Replaces the file atomically (temporary file in the same folder, flushed,
    // renamed over the old one), creating missing folders. False when refused.
    virtual bool replaceFile(const std::string& path, const std::string& bytes) = 0;
    // The line ending of a new file on this platform.
    virtual const char* newline() const = 0;
};

}  // namespace kw
