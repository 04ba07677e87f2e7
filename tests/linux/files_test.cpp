// The Linux build's file code on a real file system: what is read as a
// settings file and what a save does to what it finds in the file's place.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/linux/posix/posix_autostart.h"
#include "platform/linux/posix/posix_files.h"
#include "platform/linux/posix/posix_settings_path.h"
#include "platform/linux/posix/posix_xdg.h"

namespace kw::posix {
namespace {

// Runs the reading, saving, folder-finding and error-mapping code against real files. The two
// table tests give each row a new Folder, let the row's make function set the scene at the path,
// call readWholeFile or replaceWholeFile, then compare the result, and for saves also what is left
// on disk. Folder owns a directory under /tmp and deletes the whole tree when it goes out of
// scope, so rows cannot see one another's files. The folder-finding test changes the process's
// real environment instead, and Environment puts it back after each row.
class Folder {
public:
    Folder() {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/kw-files-XXXXXX";
        path_ = mkdtemp(name);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so a row that links to
    // /dev/zero or outside the folder leaves the target alone.
    ~Folder() { std::filesystem::remove_all(path_); }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next step looks at it. An existing file is emptied first, and missing parent folders
// are not made.
void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so callers compare with text that is not
// empty to tell a kept file from a lost one.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names in a folder, sorted.
std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> out;
    // A folder that cannot be opened gives an empty list, which fails a comparison with the
    // expected names.
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.push_back(e->d_name);
        closedir(d);
    }
    // readdir returns entries in no fixed order; sorting lets the tests compare with a literal
    // list, which must be written in sorted order too.
    std::sort(out.begin(), out.end());
    return out;
}

// Takes its arguments in symlink's order: first the text stored in the link, then where the link
// goes. The target need not exist, and a relative one is resolved from the link's own folder, not
// from the working directory.
void makeLink(const std::string& to, const std::string& at) {
    EXPECT_EQ(symlink(to.c_str(), at.c_str()), 0) << at;
}

// truncate extends the empty file with a hole, so the 1 GB row needs next to no disk space.
void makeSparse(const std::string& path, off_t size) {
    write(path, "");
    EXPECT_EQ(truncate(path.c_str(), size), 0);
}

// Uses lstat, so a link reports its own type and not its target's. For a missing path the zeroed
// struct gives mode 0, which matches none of the S_IS checks.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_mode;
}

// bind creates the socket's entry in the folder, and closing the descriptor does not remove it, so
// the path stays a socket with nobody listening.
void makeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds; the zeroed struct then supplies the
    // terminating null.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    close(fd);
}

using Status = FileRead::Status;

// Reading never blocks, and only a regular file of at most 1 MB is read.
TEST(LinuxFiles, WhatIsRead) {
    struct Case {
        const char* what;
        std::function<void(const Folder&, const std::string&)> make;
        Status status;
        FileProblem why;
        // The number of bytes expected back; 0 in each row that is missing or refused, so a
        // partial read would fail too.
        std::size_t size;
    };
    // The size limit is inclusive: kMaxFileBytes bytes are read, one more is TooLarge. Links are
    // judged by where they lead: one to nothing counts as Missing, like no file at all, while
    // s.ini -> b -> s.ini can never be resolved and is NotAFile.
    const Case cases[] = {
        {"a file", [](auto&, auto& p) { write(p, "[Fish]\n"); }, Status::Ok, FileProblem::None, 7},
        {"no file", [](auto&, auto&) {}, Status::Missing, FileProblem::None, 0},
        {"a FIFO (no writer: opening it would wait for one)",
         [](auto&, auto& p) { mkfifo(p.c_str(), 0600); }, Status::Unreadable, FileProblem::NotAFile,
         0},
        {"a device", [](auto&, auto& p) { makeLink("/dev/zero", p); }, Status::Unreadable,
         FileProblem::NotAFile, 0},
        {"a socket", [](auto&, auto& p) { makeSocket(p); }, Status::Unreadable,
         FileProblem::NotAFile, 0},
        {"a folder", [](auto&, auto& p) { mkdir(p.c_str(), 0700); }, Status::Unreadable,
         FileProblem::NotAFile, 0},
        {"1 MB exactly", [](auto&, auto& p) { write(p, std::string(kMaxFileBytes, ';')); },
         Status::Ok, FileProblem::None, kMaxFileBytes},
        {"a byte more", [](auto&, auto& p) { write(p, std::string(kMaxFileBytes + 1, ';')); },
         Status::Unreadable, FileProblem::TooLarge, 0},
        {"1 GB, sparse: not read at all", [](auto&, auto& p) { makeSparse(p, off_t{1} << 30); },
         Status::Unreadable, FileProblem::TooLarge, 0},
        {"a link to a file",
         [](auto& f, auto& p) { write(f / "real", "abc"), makeLink("real", p); }, Status::Ok,
         FileProblem::None, 3},
        {"a link to nothing", [](auto&, auto& p) { makeLink("nowhere", p); }, Status::Missing,
         FileProblem::None, 0},
        {"a loop of links",
         [](auto& f, auto& p) { makeLink("b", p), makeLink("s.ini", (f / "b")); },
         Status::Unreadable, FileProblem::NotAFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        const std::string path = f / "s.ini";
        c.make(f, path);
        const FileRead r = readWholeFile(path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.problem, c.why);
        EXPECT_EQ(r.bytes.size(), c.size);
    }
}

// What a save finds in the file's place, and what it leaves there.
TEST(LinuxFiles, WhatASaveDoes) {
    struct Case {
        const char* what;
        std::function<void(const Folder&, const std::string&)> make;
        // What replaceWholeFile must return; None means the save went through.
        FileProblem why;
        // Runs after refused saves as well, to show that a refusal left things as they were.
        std::function<void(const Folder&, const std::string&)> check;
        // The default lets a row leave this out; rows that need missing or impossible parent
        // folders give a longer path.
        const char* file = "s.ini";  // in the test's folder
    };
    // Builds a check that the folder holds exactly these names. The inner lambda copies the list
    // because it is called long after this call has returned.
    const auto only = [](std::vector<std::string> expected) {
        return [expected](const Folder& f, const std::string&) {
            EXPECT_EQ(names(f.path()), expected);
        };
    };
    const Case cases[] = {
        {"a file: replaced, its mode kept",
         [](auto&, auto& p) { write(p, "old"), chmod(p.c_str(), 0640); }, FileProblem::None,
         [](auto& f, auto& p) {
             EXPECT_EQ(read(p), "new");
             // The mask drops the file type bits and keeps the permission, set-id and sticky bits,
             // so the comparison is with the plain chmod value.
             EXPECT_EQ(modeOf(p) & 07777, 0640u);
             // The one name left also shows that no temporary file stays behind after a successful
             // save.
             EXPECT_EQ(names(f.path()), std::vector<std::string>{"s.ini"});
         }},
        {"a link into a dotfiles folder: stays a link, its target replaced there",
         [](auto& f, auto& p) {
             mkdir((f / "dots").c_str(), 0700);
             write(f / "dots/kw.ini", "old");
             chmod((f / "dots/kw.ini").c_str(), 0600);
             makeLink("dots/kw.ini", p);
         },
         FileProblem::None,
         [](auto& f, auto& p) {
             EXPECT_TRUE(S_ISLNK(modeOf(p)));
             EXPECT_EQ(read(f / "dots/kw.ini"), "new");
             EXPECT_EQ(modeOf(f / "dots/kw.ini") & 07777, 0600u);
             // Both folders are listed, since a stray temporary file could lie beside the link or
             // beside its target.
             EXPECT_EQ(names(f.path()), (std::vector<std::string>{"dots", "s.ini"}));
             EXPECT_EQ(names(f / "dots"), std::vector<std::string>{"kw.ini"});
         }},
        {"a chain of links, the last one absolute",
         [](auto& f, auto& p) {
             write(f / "real", "old");
             // The path is s.ini -> middle -> the full path of real, so a save has to resolve a
             // relative step and then an absolute one.
             makeLink((f / "real"), (f / "middle"));
             makeLink("middle", p);
         },
         FileProblem::None,
         [](auto& f, auto& p) {
             EXPECT_TRUE(S_ISLNK(modeOf(p)));
             EXPECT_TRUE(S_ISLNK(modeOf(f / "middle")));
             EXPECT_EQ(read(f / "real"), "new");
         }},
        {"a link to nothing: what it names is made",
         [](auto&, auto& p) { makeLink("dots/kw.ini", p); }, FileProblem::None,
         [](auto& f, auto& p) {
             EXPECT_TRUE(S_ISLNK(modeOf(p)));
             EXPECT_EQ(read(f / "dots/kw.ini"), "new");
             // The dots folder did not exist either; the save makes it on the way to the link's
             // target, for the user alone.
             EXPECT_EQ(modeOf(f / "dots") & 07777, 0700u);
         }},
        {"missing folders are made for the user alone", [](auto&, auto&) {}, FileProblem::None,
         [](auto& f, auto& p) {
             EXPECT_EQ(read(p), "new");
             EXPECT_EQ(modeOf(f / "a") & 07777, 0700u);
             EXPECT_EQ(modeOf(f / "a/b") & 07777, 0700u);
         },
         "a/b/s.ini"},
        {"read-only (0444): refused, left as it was",
         [](auto&, auto& p) { write(p, "old"), chmod(p.c_str(), 0444); }, FileProblem::ReadOnly,
         [](auto& f, auto& p) {
             // Replacing a file by renaming over it needs write permission on the folder, not on
             // the file, so the 0444 mode would not stop a save by itself; it has to be looked at.
             EXPECT_EQ(read(p), "old");
             EXPECT_EQ(names(f.path()), std::vector<std::string>{"s.ini"});
         }},
        {"a link to a read-only file: refused",
         [](auto& f, auto& p) {
             write(f / "real", "old"), chmod((f / "real").c_str(), 0444), makeLink("real", p);
         },
         FileProblem::ReadOnly, [](auto& f, auto&) { EXPECT_EQ(read(f / "real"), "old"); }},
        {"a FIFO: refused, not opened", [](auto&, auto& p) { mkfifo(p.c_str(), 0600); },
         FileProblem::NotAFile, [](auto&, auto& p) { EXPECT_TRUE(S_ISFIFO(modeOf(p))); }},
        {"a folder: refused", [](auto&, auto& p) { mkdir(p.c_str(), 0700); }, FileProblem::NotAFile,
         [](auto&, auto& p) { EXPECT_TRUE(S_ISDIR(modeOf(p))); }},
        {"a loop of links: refused",
         [](auto& f, auto& p) { makeLink("b", p), makeLink("s.ini", (f / "b")); },
         FileProblem::NotAFile, only({"b", "s.ini"})},
        {"the folder is a file: refused", [](auto& f, auto&) { write(f / "file", ""); },
         FileProblem::NoFolder, only({"file"}), "file/kw/s.ini"},
        {"its folder is a file", [](auto& f, auto&) { write(f / "file", ""); },
         FileProblem::NoFolder, only({"file"}), "file/s.ini"},
        {"a killed save's temporary file is taken over",
         [](auto&, auto& p) { write(p, "old"), write(p + ".tmp", std::string(5000, 'x')); },
         FileProblem::None,
         [](auto& f, auto& p) {
             // The leftover is 5000 bytes and the new text 3, so any old bytes kept in the
             // temporary file would show up here.
             EXPECT_EQ(read(p), "new");
             EXPECT_EQ(names(f.path()), std::vector<std::string>{"s.ini"});
         }},
        {"earlier versions' temporary files are removed",
         [](auto& f, auto& p) {
             write(p, "old");
             // These two have digits, a dash and digits after the .tmp of this very file and are
             // removed. The next two must survive: one has letters there, the other belongs to
             // another settings file.
             write(p + ".tmp123-0", "x"), write(p + ".tmp9-99", "x");
             write(f / "s.ini.tmpnotours", "mine"), write(f / "other.ini.tmp1-0", "mine");
         },
         FileProblem::None, only({"other.ini.tmp1-0", "s.ini", "s.ini.tmpnotours"})},
        {"a FIFO in the temporary file's place",
         [](auto&, auto& p) { write(p, "old"), mkfifo((p + ".tmp").c_str(), 0600); },
         FileProblem::None,
         [](auto& f, auto& p) {
             EXPECT_EQ(read(p), "new");
             EXPECT_EQ(names(f.path()), std::vector<std::string>{"s.ini"});
         }},
        {"a link in the temporary file's place is not written through",
         [](auto& f, auto& p) {
             write(p, "old"), write(f / "victim", "keep"), makeLink("victim", (p + ".tmp"));
         },
         FileProblem::None,
         [](auto& f, auto& p) {
             EXPECT_EQ(read(p), "new");
             // Opening the temporary path through the link would have overwritten this file with
             // the new text.
             EXPECT_EQ(read(f / "victim"), "keep");
             EXPECT_EQ(names(f.path()), (std::vector<std::string>{"s.ini", "victim"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        const std::string path = f / c.file;
        c.make(f, path);
        EXPECT_EQ(replaceWholeFile(path, "new"), c.why);
        c.check(f, path);
    }
}

// Two copies saving at once take turns on the one temporary file: while one
// holds it, the other waits, then gives up without touching anything.
TEST(LinuxFiles, ASaveWaitsForAnotherAndGivesUpWithoutHarm) {
    Folder f;
    const std::string path = f / "s.ini";
    write(path, "old");
    // An flock belongs to the open file, not to the process, so this descriptor blocks the save's
    // own open of the same file although both are in one process.
    const int held = open((path + ".tmp").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(replaceWholeFile(path, "new"), FileProblem::Busy);
    EXPECT_EQ(read(path), "old");
    // The temporary file is still there because the holder of the lock owns it; a save that gives
    // up must not delete it.
    EXPECT_EQ(names(f.path()), (std::vector<std::string>{"s.ini", "s.ini.tmp"}));
    // Closing the only descriptor drops the lock. The file itself stays, and the next save takes
    // it over.
    close(held);
    EXPECT_EQ(replaceWholeFile(path, "new"), FileProblem::None);
    EXPECT_EQ(read(path), "new");
}

// Sets environment variables for a scope; nullptr unsets one.
class Environment {
public:
    // List each name once: a second entry would save the value the first one set, and the
    // destructor would then restore that one.
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name);
            // The value is copied before setenv runs, as the pointer from getenv may not outlive
            // the change. An unset variable is kept as nullopt, apart from one set to an empty
            // string.
            saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            value ? setenv(name, value, 1) : unsetenv(name);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The user's files never land under the folder the program was started in:
// a HOME or an XDG folder that is no absolute path is passed over.
TEST(XdgFolders, OnlyAbsolutePathsAreTaken) {
    // The home folder from the account database, which does not depend on HOME; it is what the
    // code must fall back on when HOME is unusable.
    const std::string passwdHome = getpwuid(getuid())->pw_dir;
    struct Case {
        const char* home;
        const char* configHome;
        std::string homeTaken;
        std::string configTaken;  // the settings' and the autostart entry's
    };
    // An empty HOME is treated like a relative or unset one. The two variables are judged
    // separately: a relative XDG_CONFIG_HOME falls back to .config under whichever home was taken.
    const Case cases[] = {
        {"/home/someone", nullptr, "/home/someone", "/home/someone/.config"},
        {"/home/someone", "/elsewhere", "/home/someone", "/elsewhere"},
        {"/home/someone", "relconfig", "/home/someone", "/home/someone/.config"},
        {"relhome", nullptr, passwdHome, passwdHome + "/.config"},
        {"relhome", "relconfig", passwdHome, passwdHome + "/.config"},
        {"", nullptr, passwdHome, passwdHome + "/.config"},
        {nullptr, nullptr, passwdHome, passwdHome + "/.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("HOME=") + (c.home ? c.home : "(unset)") +
                     " XDG_CONFIG_HOME=" + (c.configHome ? c.configHome : "(unset)"));
        // It needs a name: an unnamed object would restore the old values before the checks below
        // ran. XDG_STATE_HOME is unset so that a value from the user's session cannot replace the
        // default checked last.
        const Environment env{
            {"HOME", c.home}, {"XDG_CONFIG_HOME", c.configHome}, {"XDG_STATE_HOME", nullptr}};
        EXPECT_EQ(homeFolder(), c.homeTaken);
        EXPECT_EQ(findSettingsPath(), c.configTaken + "/kettlewing/kettlewing.ini");
        EXPECT_EQ(autostartPath(kDesktopId),
                  c.configTaken + "/autostart/" + kDesktopId + ".desktop");
        EXPECT_EQ(xdgFolder("XDG_STATE_HOME", ".local/state"), c.homeTaken + "/.local/state");
    }
}

// Several system errors share one answer, as the user can do the same about them: a full disk and
// a used-up quota are both DiskFull. EIO stands for the codes without an answer of their own.
TEST(LinuxFiles, SystemErrorsAsTheUserIsTold) {
    EXPECT_EQ(problemOf(EACCES), FileProblem::NoPermission);
    EXPECT_EQ(problemOf(EPERM), FileProblem::NoPermission);
    EXPECT_EQ(problemOf(EROFS), FileProblem::ReadOnly);
    EXPECT_EQ(problemOf(ENOSPC), FileProblem::DiskFull);
    EXPECT_EQ(problemOf(EDQUOT), FileProblem::DiskFull);
    EXPECT_EQ(problemOf(EISDIR), FileProblem::NotAFile);
    EXPECT_EQ(problemOf(EIO), FileProblem::Other);
}

}  // namespace
}  // namespace kw::posix
