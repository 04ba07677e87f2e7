// Where the settings live: beside the executable, with its name and ".ini",
// wherever that folder takes new files. Where it does not (Program Files, a
// folder an administrator locked), in %APPDATA%\Kettlewing\Kettlewing.ini,
// first filled with a copy of the file beside the executable. A read-only
// file beside the executable stays the settings file.
#pragma once

#include <string>

namespace kw::win32 {

std::string findSettingsPath();

}  // namespace kw::win32
