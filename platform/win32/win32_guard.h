// The single-copy guard: a named mutex. The system drops it when the holder
// dies.
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace kw::win32 {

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
    HANDLE mutex_ = nullptr;
};

}  // namespace kw::win32
