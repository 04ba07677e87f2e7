// The settings file on a Windows file system: whole reads, atomic replaces.
#pragma once

#include <string>

#include "settings_file/file_store.h"

namespace kw::win32 {

// Only a file on disk of at most kMaxFileBytes is read.
FileRead readWholeFile(const std::string& path);
// Creates the missing folders, writes the target's one temporary file
// "<file>.tmp" beside it in full (held open alone for the save), flushes it
// and renames it over the target, for half a second while another program
// holds the target open. A read-only file is refused.
FileProblem replaceWholeFile(const std::string& path, const std::string& bytes);

}  // namespace kw::win32
