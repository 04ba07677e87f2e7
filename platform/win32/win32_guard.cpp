#include "platform/win32/win32_guard.h"

#include "platform/win32/win32_text.h"

namespace kw::win32 {

bool Guard::heldElsewhere(const std::string& name) {
    HANDLE h = calls_.openMutex(SYNCHRONIZE, FALSE, wide(name).c_str());
    // An elevated copy's mutex exists but refuses a normal copy: held.
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(h);
    return true;
}

GuardResult Guard::create(const std::string& name) {
    HANDLE h = calls_.createMutex(nullptr, FALSE, wide(name).c_str());
    // The name exists and this user may not open it: another copy, elevated,
    // holds it.
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED ? GuardResult::LostRace : GuardResult::Failed;
    // Another copy created it between the probe and this call.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return GuardResult::LostRace;
    }
    mutex_ = h;
    return GuardResult::Created;
}

void Guard::release() {
    if (!mutex_) return;
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
    mutex_ = nullptr;
}

}  // namespace kw::win32
