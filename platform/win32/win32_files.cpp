#include "win32_files.h"

#include <windows.h>

#include <algorithm>

#include "win32_text.h"

namespace kw::win32 {

namespace {

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool close() {
        if (!ok()) return true;
        const bool closed = CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE h_;
};

// Creates every missing folder above `path`.
void makeParents(const std::wstring& path) {
    for (std::size_t i = path.find_first_of(L"\\/", 3); i != std::wstring::npos;
         i = path.find_first_of(L"\\/", i + 1))
        CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
}

bool writeAll(HANDLE h, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD wrote = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

}  // namespace

FileRead readWholeFile(const std::string& path) {
    Handle h(CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return {FileRead::Status::Missing, {}};
        // A folder, no permission, locked...
        return {FileRead::Status::Unreadable, {}};
    }
    FileRead out{FileRead::Status::Ok, {}};
    char buf[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h.get(), buf, sizeof buf, &got, nullptr)) return {FileRead::Status::Unreadable, {}};
        if (got == 0) break;
        out.bytes.append(buf, got);
    }
    return out;
}

bool replaceWholeFile(const std::string& path, const std::string& bytes) {
    const std::wstring target = wide(path);
    makeParents(target);
    std::wstring temp;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (unsigned n = 0; n < 100 && created == INVALID_HANDLE_VALUE; ++n) {
        temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n) + L".tmp";
        created = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    Handle h(created);
    if (!h.ok()) return false;
    const bool written = writeAll(h.get(), bytes) && FlushFileBuffers(h.get()) && h.close();
    if (!written ||
        !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        h.close();
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace kw::win32
