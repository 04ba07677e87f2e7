#include "platform/win32/win32_autostart.h"

#include <cwctype>
#include <utility>
#include <vector>

namespace kw::win32 {

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Task Manager's start-up list keeps its on/off switch here, one value per
// Run value of the same name.
constexpr const wchar_t* kApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// The value's text; nothing when it is not there or is no text. A
// REG_EXPAND_SZ value comes expanded, as REG_SZ.
bool readText(const wchar_t* key, const std::wstring& name, std::wstring& text) {
    DWORD bytes = 0;
    const DWORD types = RRF_RT_REG_SZ;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name.c_str(), types, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return false;
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, key, name.c_str(), types, nullptr, buffer.data(), &bytes) !=
        ERROR_SUCCESS)
        return false;
    text = buffer.data();
    return true;
}

// Task Manager writes 02 (on) or 03 (off) as the value's first byte, then the
// time of the change.
bool turnedOffInTaskManager(const std::wstring& name) {
    BYTE data[64] = {};
    DWORD bytes = sizeof data;
    return RegGetValueW(HKEY_CURRENT_USER, kApprovedKey, name.c_str(), RRF_RT_REG_BINARY, nullptr,
                        data, &bytes) == ERROR_SUCCESS &&
           bytes >= 1 && (data[0] & 1) != 0;
}

bool isAbsolute(const std::wstring& path) {
    return (path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' &&
            (path[2] == L'\\' || path[2] == L'/')) ||
           path.compare(0, 2, L"\\\\") == 0;
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The program a command line starts, as CreateProcess finds it: a quoted
// name is that name; an unquoted one is the first run of words (with ".exe"
// added, when it has none) that names a file.
std::wstring programOf(const std::wstring& command) {
    const std::size_t start = command.find_first_not_of(L" \t");
    if (start == std::wstring::npos) return L"";
    if (command[start] == L'"') {
        const std::size_t end = command.find(L'"', start + 1);
        return end == std::wstring::npos ? L"" : command.substr(start + 1, end - start - 1);
    }
    for (std::size_t end = start; end != std::wstring::npos;) {
        end = command.find(L' ', end + 1);
        const std::wstring words =
            command.substr(start, end == std::wstring::npos ? end : end - start);
        if (isFile(words)) return words;
        if (words.find(L'.', words.find_last_of(L"\\/") + 1) == std::wstring::npos &&
            isFile(words + L".exe"))
            return words + L".exe";
    }
    return L"";
}

// Whether two paths name one file: by its volume and its index there, so
// that every spelling of a path counts and a copy does not.
bool sameFile(const std::wstring& a, const std::wstring& b) {
    const auto identity = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
        const HANDLE file =
            CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool known = GetFileInformationByHandle(file, &info) != 0;
        CloseHandle(file);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    return !a.empty() && !b.empty() && identity(a, ia) && identity(b, ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

}  // namespace

std::wstring runningExe() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return L"";
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(buffer.size() * 2);  // cut short: a longer path
    }
}

RunEntry::RunEntry(std::wstring valueName, std::wstring exe)
    : valueName_(std::move(valueName)), exe_(std::move(exe)) {}

RunEntry RunEntry::forThisProgram() { return RunEntry(kRunValueName, runningExe()); }

std::wstring RunEntry::command() const { return L"\"" + exe_ + L"\""; }

AutostartState RunEntry::read() const {
    std::wstring command;
    if (!readText(kRunKey, valueName_, command)) return AutostartState::Disabled;
    const std::wstring program = programOf(command);
    if (!isAbsolute(program) || !sameFile(program, exe_) || turnedOffInTaskManager(valueName_))
        return AutostartState::Disabled;
    return AutostartState::Enabled;
}

LONG RunEntry::write(AutostartState wanted) const {
    if (read() == wanted) return ERROR_SUCCESS;
    if (wanted == AutostartState::Disabled) {
        // read() said Enabled: the value is ours.
        const LONG result = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, valueName_.c_str());
        return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
    }
    if (!isAbsolute(exe_)) return ERROR_BAD_PATHNAME;
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  &key, nullptr);
    if (result != ERROR_SUCCESS) return result;
    const std::wstring data = command();
    result = RegSetValueExW(key, valueName_.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(data.c_str()),
                            static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return result;
    // Task Manager's "off" would keep it from starting.
    result = RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedKey, valueName_.c_str());
    return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

}  // namespace kw::win32
