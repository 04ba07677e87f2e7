// The single-copy guard: an OFD write lock on a file named after the guard,
// in the user's runtime folder. The kernel drops the lock when the holder dies.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kw::qt {

class Guard {
public:
    Guard() = default;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { release(); }

    bool heldElsewhere(const std::string& name);
    GuardResult create(const std::string& name);
    void release();

private:
    int fd_ = -1;
};

}  // namespace kw::qt
