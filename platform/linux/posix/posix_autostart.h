// Starting the program at log-in on a Linux desktop: the user's XDG
// autostart entry, a desktop entry file in $XDG_CONFIG_HOME/autostart that
// the session starts when the user logs in. The file on disk is the only
// truth: nothing about it is kept in the settings file.
//
// The entry may be the user's as much as ours: they may have added comments,
// translated names, a delay, groups of their own, and a desktop's autostart
// settings turn it off by adding keys to it. Whatever is not the program's
// own entry, as it writes it, is changed key by key and never lost: off is
// Hidden=true in place, on is the keys that start this program. A symbolic
// link stays a link: what it leads to is changed, in its own folder.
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

// Why write() did not do what it was asked.
struct AutostartRefusal {
    enum class Why {
        None,
        File,              // the entry's file was refused: `file` says why
        ProgramUnknown,    // the system does not say where this program is
        PathNotUtf8,       // a desktop entry holds UTF-8 text only
        PathNotStartable,  // the shell's match of the path takes another file too
    };
    Why why = Why::None;
    FileProblem file = FileProblem::None;
    // The file refused: the entry, or the file its link leads to.
    std::string path;

    explicit operator bool() const { return why != Why::None; }
};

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
    // X-GNOME-Autostart-enabled=false; a TryExec that names a program there
    // is) and its Exec starts this very program file: by its path, as the
    // one file `sh -c "exec WORD"` matches, or by a command name that PATH
    // (or /usr/games, for the installed name) resolves to it. A missing,
    // unreadable or garbled file, another program, or another copy of this
    // one reads Disabled.
    AutostartState read() const;

    // Makes read() give `wanted`.
    // Enabled: a missing or garbled file, or the program's own entry for
    //   another copy, is replaced by the program's own entry. That names the
    //   program by its full path, which every launcher finds (systemd's and
    //   root's search paths have no /usr/games). A path with a character
    //   that some launcher misreads (% " ` $ \) is matched by the shell
    //   instead, those characters left to ?s; refused when that matches
    //   another file too. TryExec names the program, so that once it is
    //   removed the entry is skipped, not started and failing at every
    //   log-in. Any other entry keeps every line but those that keep it
    //   from starting this program: Hidden, X-GNOME-Autostart-enabled, Type,
    //   and Exec and TryExec when they name another program. The save is the
    //   settings file's: atomic, through links, folders made 0700.
    // Disabled: when it reads Enabled, and only then: the program's own
    //   entry is removed; any other (one the user edited, or a link) gets
    //   Hidden=true and keeps everything else. An entry that already does not
    //   start this program (another copy's, another program's, one the
    //   desktop disabled) was never shown checked, so unchecking cannot mean
    //   it: it is left as it is.
    AutostartRefusal write(AutostartState wanted) const;

    // The program's own entry for this program, as an earlier version wrote
    // it (the installed program by name, no TryExec), is written anew as
    // write() writes it: it starts where the old one did not. Any other
    // entry is left as it is.
    void update() const;

private:
    std::string path_;
    std::string program_;
    std::string searchPath_;

    std::string resolve(const std::string& command) const;
    bool startsThisProgram(const std::string& exec) const;
    std::string entryText() const;
    std::string execValue() const;
    AutostartRefusal refusalOfProgram() const;
    AutostartRefusal save(const std::string& bytes) const;
};

}  // namespace kw::posix
