// The single-copy guard: a named mutex. The system drops it when the holder
// dies.
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace kw::win32 {

// The system calls the guard makes; tests put others in their place.
struct GuardCalls {
    HANDLE(WINAPI* openMutex)(DWORD access, BOOL inherit, LPCWSTR name) = OpenMutexW;
    HANDLE(WINAPI* createMutex)
    (LPSECURITY_ATTRIBUTES attributes, BOOL owned, LPCWSTR name) = CreateMutexW;
};

class Guard {
public:
    explicit Guard(GuardCalls calls = {}) : calls_(calls) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { release(); }

    // A mutex of that name that this user may not open (an elevated copy's)
    // counts as held, in both.
    bool heldElsewhere(const std::string& name);
    GuardResult create(const std::string& name);
    void release();

private:
    GuardCalls calls_;
    HANDLE mutex_ = nullptr;
};

}  // namespace kw::win32
