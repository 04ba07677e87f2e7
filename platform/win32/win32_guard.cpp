#include "platform/win32/win32_guard.h"

#include "platform/win32/win32_text.h"

namespace kw::win32 {

bool Guard::heldElsewhere(const std::string& name) {
    HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, wide(name).c_str());
    if (!h) return false;
    CloseHandle(h);
    return true;
}

GuardResult Guard::create(const std::string& name) {
    HANDLE h = CreateMutexW(nullptr, FALSE, wide(name).c_str());
    if (!h) return GuardResult::Failed;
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
