// The settings file on a Windows file system: whole reads, atomic replaces.
#pragma once

#include <string>

#include "settings_file/file_store.h"

namespace kw::win32 {

FileRead readWholeFile(const std::string& path);
// Creates the missing folders, writes a temporary file beside the target in
// full, flushes it and moves it over the target.
bool replaceWholeFile(const std::string& path, const std::string& bytes);

}  // namespace kw::win32
