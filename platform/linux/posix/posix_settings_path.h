#pragma once

#include <string>

namespace kw::posix {

// kettlewing.ini beside the executable when it is there (portable use);
// otherwise $XDG_CONFIG_HOME/kettlewing/kettlewing.ini (~/.config by default).
std::string findSettingsPath();

}  // namespace kw::posix
