// The runtime folder Qt is given. At its start Qt makes $XDG_RUNTIME_DIR
// when it names no folder (a relative one under the current folder), and
// $TMPDIR/runtime-<user> when it is unset, only to look for flatpak-info in
// it. The program makes no folder for that.
#pragma once

#include <optional>
#include <string>

#include "platform/linux/posix/posix_guard_folder.h"

namespace kw::posix {

// What XDG_RUNTIME_DIR is to be for Qt: nothing to keep it (an absolute path
// to a folder: Qt checks its owner and mode itself, and D-Bus finds the
// session bus in it); otherwise the single-copy lock's folder, which the
// program keeps anyway, or "" (unset) when there is none.
std::optional<std::string> runtimeFolderForQt(const EnvLookup& env, unsigned uid);

// Sets it in this process's environment, before Qt starts.
void giveQtARuntimeFolder();

}  // namespace kw::posix
