// The single-copy guard: an OFD write lock on a file named after the guard
// and the X display, in a folder of the user's alone (posix_guard_folder.h).
// One fish per display: another display of the same user has its own lock.
// The kernel drops the lock when the holder dies.
#pragma once

#include <memory>
#include <string>

#include "platform/linux/posix/posix_guard_folder.h"
#include "platform/platform.h"

namespace kw::posix {

class Guard {
public:
    // `display`: the name of the X display the program is on; `machine`: this
    // machine's name, for lock files in a home folder other machines may share.
    Guard(const std::string& display, EnvLookup env, unsigned uid, std::string machine);
    // The process's own: its environment, user and host name.
    static Guard ofThisProcess(const char* display);
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { release(); }

    bool heldElsewhere(const std::string& name);
    GuardResult create(const std::string& name);
    void release();

    // After a Failed create: why, in one line.
    const std::string& failure() const { return failure_; }
    // The lock file for `name`, "" when no folder fits.
    std::string lockPath(const std::string& name);

private:
    const GuardFolder& folder();
    std::string fileName(const std::string& name);
    int openLockFile(const std::string& name, int flags);

    std::string displayKey_;
    EnvLookup env_;
    unsigned uid_;
    std::string machine_;
    std::unique_ptr<GuardFolder> folder_;
    std::string failure_;
    int fd_ = -1;
};

}  // namespace kw::posix
