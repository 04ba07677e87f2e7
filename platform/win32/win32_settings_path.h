// Where the settings live: beside the executable, with its name and ".ini".
#pragma once

#include <string>

namespace kw::win32 {

std::string findSettingsPath();

}  // namespace kw::win32
