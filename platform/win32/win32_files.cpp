#include "platform/win32/win32_files.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/win32/win32_text.h"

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

// How long a file another program holds is waited for: half a second.
constexpr int kHeldAttempts = 10;
constexpr DWORD kHeldPauseMs = 50;

FileRead unreadable(FileProblem why) { return {FileRead::Status::Unreadable, {}, why}; }

FileProblem problemOf(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED: return FileProblem::NoPermission;
    case ERROR_WRITE_PROTECT: return FileProblem::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileProblem::DiskFull;
    case ERROR_DIRECTORY: return FileProblem::NotAFile;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileProblem::Busy;
    default: return FileProblem::Other;
    }
}

// Creates every missing folder above `path`; false when a file stands where
// one of them should be.
bool makeParents(const std::wstring& path) {
    for (std::size_t i = path.find_first_of(L"\\/", 3); i != std::wstring::npos;
         i = path.find_first_of(L"\\/", i + 1)) {
        const std::wstring folder = path.substr(0, i);
        CreateDirectoryW(folder.c_str(), nullptr);
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
    }
    return true;
}

bool writeAll(HANDLE h, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD wrote = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr)) return false;
        if (wrote == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += wrote;
    }
    return true;
}

// Earlier versions named their temporary files "<name>.<pid>-<n>.tmp"; a
// save killed half-way left one behind. They are removed.
void removeOldTemporaries(const std::wstring& target) {
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = target.substr(0, slash + 1);
    const std::wstring prefix = target.substr(slash + 1) + L".";
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((target + L".*-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::wstring middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const std::size_t dash = middle.find(L'-');
        const auto digits = [](const std::wstring& s) {
            return !s.empty() && s.find_first_not_of(L"0123456789") == std::wstring::npos;
        };
        if (dash != std::wstring::npos && digits(middle.substr(0, dash)) &&
            digits(middle.substr(dash + 1)))
            DeleteFileW((folder + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Renames the open file `h` over `target`, as one step: no other save can
// come between the writing and the renaming.
bool renameOpenFile(HANDLE h, const std::wstring& target) {
    const std::size_t size =
        offsetof(FILE_RENAME_INFO, FileName) + (target.size() + 1) * sizeof(WCHAR);
    std::vector<std::byte> buffer(size);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(WCHAR));
    std::copy(target.begin(), target.end(), info->FileName);
    info->FileName[target.size()] = L'\0';
    return SetFileInformationByHandle(h, FileRenameInfo, info, static_cast<DWORD>(size)) != 0;
}

// A program that holds the file open without sharing reads (a sync client
// writing it) refuses the open with a sharing or lock violation for a
// moment: tried again as the rename is.
HANDLE openForReading(const std::wstring& name) {
    for (int attempt = 1;; ++attempt) {
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        const DWORD err = GetLastError();
        if ((err != ERROR_SHARING_VIOLATION && err != ERROR_LOCK_VIOLATION) ||
            attempt == kHeldAttempts)
            return h;
        Sleep(kHeldPauseMs);
    }
}

// A sync client, a virus scanner or an editor may hold the target open
// for a moment, without sharing its deletion: the rename is refused with a
// sharing or lock violation, or access denied. Tried again for half a
// second in all; then the last refusal is the reason.
bool renameWithRetries(HANDLE h, const std::wstring& target) {
    for (int attempt = 1;; ++attempt) {
        if (renameOpenFile(h, target)) return true;
        const DWORD err = GetLastError();
        const bool held = err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION ||
                          err == ERROR_ACCESS_DENIED;
        if (!held || attempt == kHeldAttempts) return false;
        Sleep(kHeldPauseMs);
    }
}

void deleteOpenFile(HANDLE h) {
    FILE_DISPOSITION_INFO info{TRUE};
    SetFileInformationByHandle(h, FileDispositionInfo, &info, sizeof info);
}

}  // namespace

FileRead readWholeFile(const std::string& path) {
    const std::wstring name = wide(path);
    // Looked at before it is opened: a huge file is not read at all.
    WIN32_FILE_ATTRIBUTE_DATA about;
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &about)) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return {};
        // Wine has no attributes for a FIFO or a device of the Unix side
        // (invalid parameter); opened, it shows what it is, without a wait.
        const Handle h(openForReading(name));
        if (h.ok() && GetFileType(h.get()) != FILE_TYPE_DISK)
            return unreadable(FileProblem::NotAFile);
        return unreadable(problemOf(err));
    }
    if (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return unreadable(FileProblem::NotAFile);
    const unsigned long long size =
        static_cast<unsigned long long>(about.nFileSizeHigh) << 32 | about.nFileSizeLow;
    if (size > kMaxFileBytes) return unreadable(FileProblem::TooLarge);

    Handle h(openForReading(name));
    if (!h.ok()) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return {};
        return unreadable(problemOf(err));
    }
    if (GetFileType(h.get()) != FILE_TYPE_DISK) return unreadable(FileProblem::NotAFile);
    FileRead out{FileRead::Status::Ok, {}, FileProblem::None};
    char buf[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h.get(), buf, sizeof buf, &got, nullptr))
            return unreadable(problemOf(GetLastError()));
        if (got == 0) break;
        if (out.bytes.size() + got > kMaxFileBytes) return unreadable(FileProblem::TooLarge);
        out.bytes.append(buf, got);
    }
    return out;
}

FileProblem replaceWholeFile(const std::string& path, const std::string& bytes,
                             const FileCalls& calls) {
    const std::wstring target = wide(path);
    if (!makeParents(target)) return FileProblem::NoFolder;
    // A read-only file is refused, as the profile functions refuse it.
    if (const DWORD attributes = GetFileAttributesW(target.c_str());
        attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileProblem::NotAFile;
        if (attributes & FILE_ATTRIBUTE_READONLY) return FileProblem::ReadOnly;
    }
    removeOldTemporaries(target);

    // One temporary file per settings file, held open for this save alone:
    // another copy saving at the same moment waits for it, and one left by a
    // save that was killed is taken over.
    const std::wstring temp = target + L".tmp";
    HANDLE created = INVALID_HANDLE_VALUE;
    DWORD err = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 50 && created == INVALID_HANDLE_VALUE; ++attempt) {
        created = calls.createFile(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created != INVALID_HANDLE_VALUE) break;
        err = GetLastError();
        // A file deleted while a scanner still holds it is refused as access
        // denied until the scanner lets go: the last save's temporary file.
        if (err != ERROR_SHARING_VIOLATION && err != ERROR_ACCESS_DENIED) return problemOf(err);
        Sleep(20);
    }
    Handle h(created);
    if (!h.ok()) return problemOf(err);
    if (writeAll(h.get(), bytes) && FlushFileBuffers(h.get()) && renameWithRetries(h.get(), target))
        return FileProblem::None;
    const FileProblem why = problemOf(GetLastError());
    deleteOpenFile(h.get());
    return why;
}

}  // namespace kw::win32
