// Starting at log-in, as the Linux build offers it: the user's XDG autostart
// entry for this very program file (platform/linux/posix/posix_autostart.h).
#pragma once

#include <string>

namespace kw::qt {

// Whether the entry starts this program at log-in, as it stands on disk.
bool autostartEnabled();
// Makes autostartEnabled() give `on`; empty when it does, otherwise why not
// in the error box's words, without its full stop
// ("… に書き込めません（読み取り専用です）").
std::string setAutostart(bool on);
// The program's own entry, as an earlier version wrote it, as this one writes
// it: by the program's full path, with TryExec.
void updateAutostart();

}  // namespace kw::qt
