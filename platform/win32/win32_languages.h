// The user's languages on Windows.
#pragma once

#include <string>
#include <vector>

namespace kw::win32 {

// The user's display language as a locale name ("ja-JP").
std::vector<std::string> userLanguages();

}  // namespace kw::win32
