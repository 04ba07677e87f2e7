// The user's languages on Linux, from the usual variables.
#pragma once

#include <string>
#include <vector>

namespace kw::posix {

// LANGUAGE's list first, then the locale that messages follow (the first of
// LC_ALL, LC_MESSAGES and LANG that is set).
std::vector<std::string> userLanguages();

}  // namespace kw::posix
