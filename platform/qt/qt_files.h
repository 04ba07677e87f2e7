// The settings file on a POSIX file system: whole reads, atomic replaces.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kw::qt {

FileRead readWholeFile(const std::string& path);
// mkdir -p of the folder, a temporary file beside the target, written in
// full, fsync'd, renamed over the target, and the folder fsync'd.
bool replaceWholeFile(const std::string& path, const std::string& bytes);

}  // namespace kw::qt
