// The settings file on a Windows file system: whole reads, atomic replaces.
#pragma once

#include <windows.h>

#include <string>

#include "settings_file/file_store.h"

namespace kw::win32 {

// The system calls a save makes that tests replace.
struct FileCalls {
    HANDLE(WINAPI* createFile)
    (LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
     DWORD flags, HANDLE copyFrom) = CreateFileW;
};

// Only a file on disk of at most kMaxFileBytes is read; one another program
// holds without sharing reads is waited for half a second.
FileRead readWholeFile(const std::string& path);
// Creates the missing folders, writes the target's one temporary file
// "<file>.tmp" beside it in full (held open alone for the save), flushes it
// and renames it over the target. While another program holds them, the
// temporary file is waited for up to a second and the target half a second.
// A read-only file is refused.
FileProblem replaceWholeFile(const std::string& path, const std::string& bytes,
                             const FileCalls& calls = {});

}  // namespace kw::win32
