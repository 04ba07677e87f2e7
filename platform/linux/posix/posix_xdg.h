// The user's base folders, as the XDG rules name them.
#pragma once

#include <string>

namespace kw::posix {

// $HOME when it is an absolute path, otherwise (unset, empty, relative) the
// password database's home; "/" when neither is one.
std::string homeFolder();

// $<variable> when it is an absolute path; a relative one is invalid and
// ignored, as is an empty one: then $HOME/<fallback>.
std::string xdgFolder(const char* variable, const char* fallback);

}  // namespace kw::posix
