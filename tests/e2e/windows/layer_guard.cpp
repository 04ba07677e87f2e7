// The single-copy guard against the holders a copy can meet: none, a copy of
// the same user, and an elevated copy, whose mutex this user may not open
// (made here with an empty DACL, which grants nothing).
#include <windows.h>

#include <string>

#include "tests/e2e/windows/layer_check.h"

#include "platform/win32/win32_guard.h"

namespace layer {

namespace {

using kw::GuardResult;
using kw::win32::Guard;
using kw::win32::GuardCalls;

HANDLE deniedMutex(const std::wstring& name) {
    SECURITY_DESCRIPTOR sd;
    ACL acl;
    InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
    InitializeAcl(&acl, sizeof acl, ACL_REVISION);
    SetSecurityDescriptorDacl(&sd, TRUE, &acl, FALSE);
    SECURITY_ATTRIBUTES sa{sizeof sa, &sd, FALSE};
    return CreateMutexW(&sa, TRUE, name.c_str());
}

// OpenMutexW as Windows answers for a mutex the caller may not open, and for
// a name that is not there.
HANDLE WINAPI openDenied(DWORD, BOOL, LPCWSTR) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}
HANDLE WINAPI openMissing(DWORD, BOOL, LPCWSTR) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

}  // namespace

void guard() {
    const std::string base = "KettlewingLayerGuard" + std::to_string(GetCurrentProcessId());

    {
        const std::string name = base + "-free";
        Guard first, second;
        check(!first.heldElsewhere(name), "free: not held");
        check(first.create(name) == GuardResult::Created, "free: created");
        check(second.heldElsewhere(name), "a copy holds it: held");
        check(second.create(name) == GuardResult::LostRace, "a copy holds it: lost race");
        first.release();
        check(!second.heldElsewhere(name), "released: free again");
    }

    // Wine refuses the create as Windows does; it lets the SYNCHRONIZE open
    // through, which Windows refuses: that one is put in by hand below.
    {
        const std::string name = base + "-denied";
        const HANDLE elevated = deniedMutex(std::wstring(name.begin(), name.end()));
        check(elevated != nullptr, "denied: the elevated copy's mutex made");
        Guard guard;
        check(guard.create(name) == GuardResult::LostRace,
              "denied: create counts it as another copy's, never runs unguarded");
        CloseHandle(elevated);
    }
    {
        GuardCalls calls;
        calls.openMutex = openDenied;
        check(Guard(calls).heldElsewhere(base), "open refused: held");
        calls.openMutex = openMissing;
        check(!Guard(calls).heldElsewhere(base), "not there: not held");
    }
}

}  // namespace layer
