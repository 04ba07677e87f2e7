// The single-copy guard: a named mutex.
#include "win32_platform.h"

#include "win32_text.h"

namespace kw::win32 {

bool Win32Platform::guardHeldElsewhere(const std::string& name) {
    HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, wide(name).c_str());
    if (!h) return false;
    CloseHandle(h);
    return true;
}

GuardResult Win32Platform::guardCreate(const std::string& name) {
    HANDLE h = CreateMutexW(nullptr, FALSE, wide(name).c_str());
    if (!h) return GuardResult::Failed;
    // Another copy created it between the probe and this call.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return GuardResult::LostRace;
    }
    guard_ = h;
    return GuardResult::Created;
}

void Win32Platform::guardRelease() {
    if (!guard_) return;
    ReleaseMutex(guard_);
    CloseHandle(guard_);
    guard_ = nullptr;
}

}  // namespace kw::win32
