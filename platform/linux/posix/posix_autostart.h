// Starting the program at log-in on a Linux desktop: the user's XDG
// autostart entry, a desktop entry file in $XDG_CONFIG_HOME/autostart that
// the session starts when the user logs in. The file on disk is the only
// truth: nothing about it is kept in the settings file.
#pragma once

#include <string>

#include "settings_file/file_store.h"

namespace kw::posix {

enum class AutostartState { Enabled, Disabled };

// The desktop id of the program's menu entry. The autostart entry has the
// same name, so that an entry that a desktop's own autostart manager copied
// from the menu is the same file as ours.
inline constexpr const char* kDesktopId = "io.github.kettlewing.Kettlewing";

// $XDG_CONFIG_HOME/autostart/<name>.desktop; ~/.config when the variable is
// unset, empty or relative.
std::string autostartPath(const std::string& name);

// The file of the running program, links resolved (/proc/self/exe). A
// program replaced while it runs (an upgrade) gives the new file's path.
// Empty when the system does not say.
std::string runningProgram();

// One autostart entry for one program file.
class AutostartEntry {
public:
    // `path`: the entry's file; `program`: the program file it should start;
    // `searchPath`: a PATH value, where a command name in an entry is looked
    // up (only its absolute folders: the session at log-in has another
    // working folder).
    AutostartEntry(std::string path, std::string program, std::string searchPath);

    // autostartPath(kDesktopId), runningProgram() and $PATH.
    static AutostartEntry forThisProgram();

    const std::string& path() const { return path_; }

    // Enabled only when the entry is there, is a desktop entry that the
    // session starts (Type=Application; not Hidden=true, not
    // X-GNOME-Autostart-enabled=false) and its Exec starts this very program
    // file: by its path, or by a command name that PATH (or /usr/games, for
    // the installed name) resolves to it. A missing, unreadable or garbled
    // file, another program, or another copy of this one reads Disabled.
    AutostartState read() const;

    // Makes read() give `wanted`; FileProblem::None when it does.
    // Enabled: writes a desktop entry that starts this program (by the name
    //   "kettlewing" when that name resolves to this file, as it does for the
    //   installed program; otherwise by its full path) over whatever the file
    //   holds: another copy's entry, a disabled or a garbled one. A symbolic
    //   link in its place is removed, never written through (it may lead to
    //   the menu's shared entry). The save is the settings file's: atomic,
    //   regular files only, folders made 0700.
    // Disabled: removes the entry when it reads Enabled, and only then. An
    //   entry that already does not start this program (another copy's,
    //   another program's, one the desktop disabled) was never shown checked,
    //   so unchecking cannot mean it: it is left as it is.
    FileProblem write(AutostartState wanted) const;

private:
    std::string path_;
    std::string program_;
    std::string searchPath_;

    std::string resolve(const std::string& command) const;
    std::string entryText() const;
};

}  // namespace kw::posix
