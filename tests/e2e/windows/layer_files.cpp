// The settings file while another program holds it, as a sync client or a
// virus scanner does: a save while it is open without sharing its deletion,
// a read while it is open sharing nothing; for a moment (the save or the
// read goes through) and for good (it gives up within its bound, with the
// reason; a save leaves no temporary file). Wine enforces the
// share modes as Windows does. And the last save's temporary file, deleted
// while a scanner still holds it: Windows refuses to make it again (access
// denied) until the scanner lets go, where Wine reports a sharing violation;
// Windows' answer is put in by hand. And a file where the settings folder
// should be.
#include <windows.h>

#include <string>

#include "tests/e2e/windows/layer_check.h"

#include "platform/win32/win32_files.h"
#include "platform/win32/win32_text.h"

namespace layer {

namespace {

using kw::FileProblem;
using kw::win32::readWholeFile;
using kw::win32::replaceWholeFile;

// Opened as a scanner opens a file: reading, sharing reads and writes, not
// deletion. Or as a sync client writing it: sharing nothing.
HANDLE holdOpen(const std::wstring& path, DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE) {
    return CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Lets go of the file after `ms` on a thread of its own.
struct Release {
    HANDLE file;
    DWORD ms;
};
DWORD WINAPI releaseLater(void* p) {
    const auto* r = static_cast<Release*>(p);
    Sleep(r->ms);
    CloseHandle(r->file);
    return 0;
}

// CreateFileW refusing the temporary file `g_refusals` times as Windows
// refuses a file pending deletion.
int g_refusals = 0;
HANDLE WINAPI createFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                         DWORD disposition, DWORD flags, HANDLE copyFrom) {
    const std::wstring n = name;
    if (n.size() > 4 && n.compare(n.size() - 4, 4, L".tmp") == 0 && g_refusals > 0) {
        --g_refusals;
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(name, access, share, security, disposition, flags, copyFrom);
}

}  // namespace

void files() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder =
        std::wstring(temp) + L"kw-layer-save-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\Kettlewing.ini";
    const std::string path = kw::win32::utf8(file);
    check(replaceWholeFile(path, "old") == FileProblem::None, "the file saved");

    {
        Release r{holdOpen(file), 200};
        check(r.file != INVALID_HANDLE_VALUE, "held for 200 ms: opened");
        HANDLE thread = CreateThread(nullptr, 0, releaseLater, &r, 0, nullptr);
        check(replaceWholeFile(path, "new") == FileProblem::None, "held for 200 ms: saved");
        check(readWholeFile(path).bytes == "new", "held for 200 ms: the new text");
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    {
        const HANDLE held = holdOpen(file);
        const DWORD start = GetTickCount();
        const FileProblem why = replaceWholeFile(path, "newer");
        const DWORD took = GetTickCount() - start;
        check(why != FileProblem::None, "held for good: refused");
        check(took >= 300 && took < 3000, "held for good: tried again, within its bound");
        check(readWholeFile(path).bytes == "new", "held for good: the file as it was");
        check(GetFileAttributesW((file + L".tmp").c_str()) == INVALID_FILE_ATTRIBUTES,
              "held for good: no temporary file left");
        CloseHandle(held);
    }
    {
        kw::win32::FileCalls calls;
        calls.createFile = createFile;
        g_refusals = 3;
        check(replaceWholeFile(path, "newest", calls) == FileProblem::None &&
                  readWholeFile(path).bytes == "newest",
              "temporary file pending deletion for a moment: saved");
        g_refusals = 1000;
        const DWORD start = GetTickCount();
        const FileProblem why = replaceWholeFile(path, "lost", calls);
        const DWORD took = GetTickCount() - start;
        check(why == FileProblem::NoPermission && took < 3000,
              "pending deletion for good: no permission, within its bound");
        check(readWholeFile(path).bytes == "newest",
              "pending deletion for good: the file as it was");
    }
    {
        Release r{holdOpen(file, 0), 200};
        HANDLE thread = CreateThread(nullptr, 0, releaseLater, &r, 0, nullptr);
        check(readWholeFile(path).bytes == "newest", "held sharing nothing for 200 ms: read");
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        const HANDLE held = holdOpen(file, 0);
        const DWORD start = GetTickCount();
        const kw::FileRead read = readWholeFile(path);
        const DWORD took = GetTickCount() - start;
        check(read.status == kw::FileRead::Status::Unreadable && took >= 300 && took < 3000,
              "held sharing nothing for good: unreadable, within its bound");
        CloseHandle(held);
    }
    {
        const std::wstring blocker = folder + L"\\blocker";
        CloseHandle(CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        check(replaceWholeFile(kw::win32::utf8(blocker + L"\\Kettlewing\\Kettlewing.ini"), "x") ==
                  FileProblem::NoFolder,
              "a file where its folder should be: said so");
        DeleteFileW(blocker.c_str());
    }
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

}  // namespace layer
