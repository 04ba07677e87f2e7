#include "platform/win32/win32_settings_path.h"

#include <windows.h>

// Defines FOLDERID_RoamingAppData here, not in a library.
#include <initguid.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/win32/win32_text.h"

namespace kw::win32 {

namespace {

std::wstring besideExe() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::size_t dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.resize(dot);
    return path + L".ini";
}

std::wstring folderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/"));
}

// Program Files refuses new files to a user; access checks alone misjudge a
// folder under UAC and inherited ACLs, so a file is made there and dropped.
bool folderTakesFiles(const std::wstring& file) {
    const std::wstring probe = file + L"." + std::to_wstring(GetCurrentProcessId()) + L".probe";
    const HANDLE h = CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return true;
    }
    const DWORD err = GetLastError();
    return err != ERROR_ACCESS_DENIED && err != ERROR_WRITE_PROTECT &&
           err != ERROR_NETWORK_ACCESS_DENIED;
}

// %APPDATA%\Kettlewing\Kettlewing.ini; empty when the system names no such
// folder.
std::wstring roamingSettings() {
    PWSTR folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder)))
        path = std::wstring(folder) + L"\\Kettlewing\\Kettlewing.ini";
    CoTaskMemFree(folder);
    return path;
}

}  // namespace

std::string findSettingsPath() {
    const std::wstring beside = besideExe();
    const DWORD attributes = GetFileAttributesW(beside.c_str());
    const bool besideExists = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file is the user's choice: it stays, and a save says so.
    if (besideExists && (attributes & FILE_ATTRIBUTE_READONLY)) return utf8(beside);
    if (folderTakesFiles(beside)) return utf8(beside);
    const std::wstring roaming = roamingSettings();
    if (roaming.empty()) return utf8(beside);
    // The first time, the settings beside the executable come along; that
    // file is left as it is.
    if (besideExists && GetFileAttributesW(roaming.c_str()) == INVALID_FILE_ATTRIBUTES) {
        CreateDirectoryW(folderOf(roaming).c_str(), nullptr);
        CopyFileW(beside.c_str(), roaming.c_str(), TRUE);
    }
    return utf8(roaming);
}

}  // namespace kw::win32
