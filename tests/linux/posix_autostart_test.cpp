// The XDG autostart entry on a real file system: what reads as "starts at
// log-in", and what enabling and disabling do to what they find.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/linux/posix/posix_autostart.h"

namespace kw::posix {
namespace {

namespace fs = std::filesystem;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void makeProgram(const std::string& path) {
    write(path, "#!/bin/sh\n");
    fs::permissions(path, fs::perms::owner_all);
}

std::string execLine(const std::string& entryText) {
    std::istringstream lines(entryText);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Exec=", 0) == 0) return line.substr(5);
    return "";
}

// Runs a command and waits for it: its exit status, or -1; what it wrote
// to its standard output and error into `output` when given.
int run(const std::vector<std::string>& command, std::string* output = nullptr) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1), dup2(pipeEnds[1], 2);
        close(pipeEnds[0]), close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    if (output) *output = said;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Every occurrence of `from` in `text` replaced.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// A temporary home: the running program, another copy of it, a folder for
// PATH, and where the entry goes.
class Autostart : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/kw-autostart-XXXXXX";
        root = mkdtemp(name);
        ours = root + "/portable/kettlewing";
        other = root + "/elsewhere/kettlewing";
        makeProgram(ours);
        makeProgram(other);
        entryPath = root + "/config/autostart/" + kDesktopId + ".desktop";
    }
    void TearDown() override { fs::remove_all(root); }

    // The entry of `program`, with nothing of this machine's on PATH.
    AutostartEntry entry(const std::string& program,
                         const std::string& searchPath = "/nonexistent") const {
        return AutostartEntry(entryPath, program, searchPath);
    }

    std::string root, ours, other, entryPath;
};

std::string desktopEntry(const std::string& exec, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=Kettlewing\nExec=" + exec + "\n" + extra;
}

TEST_F(Autostart, ReadsWhatTheFileSays) {
    struct Case {
        const char* what;
        std::string text;  // $OURS, $OTHER: the two copies' paths; empty: no file
        AutostartState state;
    };
    const Case cases[] = {
        {"missing", "", AutostartState::Disabled},
        {"ours by path", desktopEntry("$OURS"), AutostartState::Enabled},
        {"ours, quoted, with arguments", desktopEntry("\"$OURS\" --x %u"), AutostartState::Enabled},
        {"hidden", desktopEntry("$OURS", "Hidden=true\n"), AutostartState::Disabled},
        {"turned off by GNOME", desktopEntry("$OURS", "X-GNOME-Autostart-enabled=false\n"),
         AutostartState::Disabled},
        {"turned on by GNOME", desktopEntry("$OURS", "X-GNOME-Autostart-enabled=true\n"),
         AutostartState::Enabled},
        {"spaces round the =",
         "[Desktop Entry]\nType = Application\nExec = $OURS\nHidden = false\n",
         AutostartState::Enabled},
        {"hidden only in another group", desktopEntry("$OURS", "[Desktop Action x]\nHidden=true\n"),
         AutostartState::Enabled},
        {"TryExec of this program", desktopEntry("$OURS", "TryExec=$OURS\n"),
         AutostartState::Enabled},
        {"TryExec of a program that is gone", desktopEntry("$OURS", "TryExec=$OURS-gone\n"),
         AutostartState::Disabled},
        {"matched by the shell", desktopEntry("sh -c \"exec '$OURS'\""), AutostartState::Enabled},
        {"the shell matches nothing", desktopEntry("sh -c \"exec '$OURS'?\""),
         AutostartState::Disabled},
        {"another copy", desktopEntry("$OTHER"), AutostartState::Disabled},
        {"another program", desktopEntry("xterm"), AutostartState::Disabled},
        {"a program through env", desktopEntry("env A=1 $OURS"), AutostartState::Disabled},
        {"a relative path", desktopEntry("portable/kettlewing"), AutostartState::Disabled},
        {"a quote left open", desktopEntry("\"$OURS"), AutostartState::Disabled},
        {"not an application", "[Desktop Entry]\nType=Link\nExec=$OURS\n",
         AutostartState::Disabled},
        {"no [Desktop Entry] group", "[Other]\nType=Application\nExec=$OURS\n",
         AutostartState::Disabled},
        {"garbage",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0[Desktop",
                     18),
         AutostartState::Disabled},
    };
    for (const Case& c : cases) {
        fs::remove(entryPath);
        if (!c.text.empty())
            write(entryPath, replaced(replaced(c.text, "$OURS", ours), "$OTHER", other));
        EXPECT_EQ(entry(ours).read(), c.state) << c.what;
    }
}

TEST_F(Autostart, ANameCountsWhenItLeadsToThisProgram) {
    write(entryPath, desktopEntry("kettlewing"));
    fs::create_directories(root + "/bin");
    fs::create_symlink(ours, root + "/bin/kettlewing");
    EXPECT_EQ(entry(ours, "relative/bin:" + root + "/bin").read(), AutostartState::Enabled);
    EXPECT_EQ(entry(other, root + "/bin").read(), AutostartState::Disabled);
    // Only absolute folders of PATH count: the session starts elsewhere.
    const fs::path before = fs::current_path();
    fs::current_path(root);
    EXPECT_EQ(entry(ours, "bin").read(), AutostartState::Disabled);
    fs::current_path(before);
}

// Each refusal says why: the file's reason with the file it concerns, or the
// program's path.
TEST_F(Autostart, ARefusalSaysWhy) {
    using Why = AutostartRefusal::Why;
    const std::string autostart = root + "/config/autostart";
    const std::string latin1 = root + "/caf\xe9/kettlewing";
    makeProgram(latin1);
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string program;
        Why why;
        FileProblem file;
    };
    const Case cases[] = {
        {"a folder in the entry's place", [&] { fs::create_directories(entryPath); }, ours,
         Why::File, FileProblem::NotAFile},
        {"a FIFO in the entry's place, never opened",
         [&] {
             fs::create_directories(autostart);
             mkfifo(entryPath.c_str(), 0600);
         },
         ours, Why::File, FileProblem::NotAFile},
        {"the autostart folder is a file", [&] { write(autostart, ""); }, ours, Why::File,
         FileProblem::NoFolder},
        {"a path that is not UTF-8", [] {}, latin1, Why::PathNotUtf8, FileProblem::None},
        {"no path", [] {}, "", Why::ProgramUnknown, FileProblem::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root + "/config");
        c.make();
        const AutostartRefusal refused = entry(c.program).write(AutostartState::Enabled);
        EXPECT_EQ(refused.why, c.why);
        EXPECT_EQ(refused.file, c.file);
        if (c.why == Why::File) {
            EXPECT_EQ(refused.path, entryPath);
        }
        EXPECT_EQ(entry(c.program).read(), AutostartState::Disabled);
        EXPECT_FALSE(fs::is_regular_file(entryPath));
    }
}

TEST_F(Autostart, EnableAndDisableRoundTrip) {
    const AutostartEntry e = entry(ours);
    ASSERT_FALSE(e.write(AutostartState::Enabled));
    EXPECT_EQ(e.read(), AutostartState::Enabled);
    EXPECT_EQ(execLine(read(entryPath)), ours);  // a copy is started by its path
    EXPECT_NE(read(entryPath).find("\nTryExec=" + ours + "\n"), std::string::npos);
    // The folders it made are the user's alone.
    EXPECT_EQ(fs::status(root + "/config/autostart").permissions() & fs::perms::all,
              fs::perms::owner_all);
    EXPECT_EQ(fs::status(root + "/config").permissions() & fs::perms::all, fs::perms::owner_all);

    ASSERT_FALSE(e.write(AutostartState::Enabled));  // again: no change
    ASSERT_FALSE(e.write(AutostartState::Disabled));
    EXPECT_FALSE(fs::exists(fs::symlink_status(entryPath)));  // its own entry goes
    EXPECT_EQ(e.read(), AutostartState::Disabled);
    EXPECT_FALSE(e.write(AutostartState::Disabled));  // nothing left to remove
}

// Root's PATH and systemd's search path have no /usr/games: the installed
// program is named in full too.
TEST_F(Autostart, TheInstalledProgramIsStartedByItsFullPath) {
    fs::create_directories(root + "/bin");
    fs::create_symlink(ours, root + "/bin/kettlewing");
    const AutostartEntry e = entry(ours, root + "/bin");
    ASSERT_FALSE(e.write(AutostartState::Enabled));
    EXPECT_EQ(execLine(read(entryPath)), ours);
    EXPECT_EQ(e.read(), AutostartState::Enabled);
}

// The folders of the paths below, each holding a kettlewing.
const char* const kOddFolders[] = {"my 'odd' dir", "100%", "my \"odd\" $dir\\x `y`"};

// Quoted as the desktop entry rules ask where every launcher reads it so;
// a character one of them misreads is left to the shell to match.
TEST_F(Autostart, OddPathsAreWrittenSoEveryLauncherReadsThem) {
    const std::string expected[] = {
        '"' + root + "/my 'odd' dir/kettlewing\"",
        "sh -c \"exec '" + root + "/100'?'/kettlewing'\"",
        "sh -c \"exec '" + root + "/my '?'odd'?' '?'dir'?'x '?'y'?'/kettlewing'\"",
    };
    for (std::size_t i = 0; i < std::size(kOddFolders); ++i) {
        const std::string odd = root + "/" + kOddFolders[i] + "/kettlewing";
        SCOPED_TRACE(odd);
        makeProgram(odd);
        fs::remove(entryPath);
        ASSERT_FALSE(entry(odd).write(AutostartState::Enabled));
        EXPECT_EQ(execLine(read(entryPath)), expected[i]);
        // dex would look for a TryExec's \\ as it stands: none for such a path.
        const bool tryExec = odd.find('\\') == std::string::npos;
        EXPECT_EQ(read(entryPath).find("\nTryExec=" + odd + "\n") != std::string::npos, tryExec);
        EXPECT_EQ(entry(odd).read(), AutostartState::Enabled);
        EXPECT_EQ(entry(ours).read(), AutostartState::Disabled);
    }
    // Where the shell's match would take another file too, nothing is written.
    const std::string twin = root + "/100_/kettlewing";
    makeProgram(twin);
    fs::remove(entryPath);
    const std::string hundred = root + "/100%/kettlewing";
    EXPECT_EQ(entry(hundred).write(AutostartState::Enabled).why,
              AutostartRefusal::Why::PathNotStartable);
    EXPECT_FALSE(fs::exists(entryPath));
}

// The entry as the program writes it, for `program`.
std::string ownEntry(const std::string& program) {
    return "# Starts Kettlewing at log-in. Its settings window writes and removes this file.\n"
           "[Desktop Entry]\nType=Application\nName=Kettlewing\nIcon=kettlewing\n"
           "Exec=" +
           program + "\nTryExec=" + program + "\nTerminal=false\nStartupNotify=false\n";
}

TEST_F(Autostart, EnableReplacesAnEntryThatHoldsNothingOfTheUsers) {
    const std::string earlier =  // as earlier versions wrote it: no TryExec
        replaced(ownEntry(other), "TryExec=" + other + "\n", "");
    for (const std::string& before : {ownEntry(other), earlier, std::string("garbage\n")}) {
        write(entryPath, before);
        ASSERT_FALSE(entry(ours).write(AutostartState::Enabled)) << before;
        EXPECT_EQ(read(entryPath), ownEntry(ours)) << before;
    }
}

// The entry an earlier version wrote for the installed program named it,
// which systemd does not find, and had no TryExec: it is written anew. An
// entry with anything of the user's, or another copy's, stays as it is.
TEST_F(Autostart, AnEarlierVersionsOwnEntryIsBroughtUpToDate) {
    fs::create_directories(root + "/bin");
    fs::create_symlink(ours, root + "/bin/kettlewing");
    const std::string earlier =
        replaced(replaced(ownEntry(ours), "TryExec=" + ours + "\n", ""), ours, "kettlewing");
    struct Case {
        const char* what;
        std::string before, after;
    };
    const Case cases[] = {
        {"the earlier form", earlier, ownEntry(ours)},
        {"edited", earlier + "X-GNOME-Autostart-Delay=10\n",
         earlier + "X-GNOME-Autostart-Delay=10\n"},
        {"another copy's", ownEntry(other), ownEntry(other)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(entryPath, c.before);
        entry(ours, root + "/bin").update();
        EXPECT_EQ(read(entryPath), c.after);
    }
}

// Unchecking an entry the user edited turns it off in place; checking it,
// or one a desktop turned off, changes only what keeps it from starting this
// program. Every other line stays as it was.
TEST_F(Autostart, TheUsersLinesAreKept) {
    const std::string head =
        "# mine\n"
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Kettlewing\n"
        "Name[ja]=ケトルウィング\n";
    const std::string tail =
        "X-GNOME-Autostart-Delay=10\n"
        "\n"
        "[X-Mine]\n"
        "Hidden=false\n";
    const std::string edited = head + "Exec=" + ours + "\n" + tail;

    write(entryPath, edited);
    ASSERT_FALSE(entry(ours).write(AutostartState::Disabled));
    EXPECT_EQ(read(entryPath), head + "Exec=" + ours +
                                   "\nX-GNOME-Autostart-Delay=10\nHidden=true\n\n[X-Mine]\n"
                                   "Hidden=false\n");
    ASSERT_FALSE(entry(ours).write(AutostartState::Enabled));
    EXPECT_EQ(read(entryPath), head + "Exec=" + ours +
                                   "\nX-GNOME-Autostart-Delay=10\nHidden=false\n\n[X-Mine]\n"
                                   "Hidden=false\n");

    struct Case {
        const char* what;
        std::string before, after;
    };
    const Case cases[] = {
        {"hidden by a desktop", head + "Hidden=true\nExec=" + ours + "\n" + tail,
         head + "Hidden=false\nExec=" + ours + "\n" + tail},
        {"turned off by GNOME, CRLF",
         replaced(head + "X-GNOME-Autostart-enabled=false\nExec=\"" + ours + "\" --x\n", "\n",
                  "\r\n"),
         replaced(head + "X-GNOME-Autostart-enabled=true\nExec=\"" + ours + "\" --x\n", "\n",
                  "\r\n")},
        {"another copy's", head + "Exec=" + other + "\nTryExec=" + other + "\n" + tail,
         head + "Exec=" + ours + "\nTryExec=" + ours + "\n" + tail},
        {"not an application", replaced(edited, "Type=Application", "Type=Link"), edited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(entryPath, c.before);
        ASSERT_FALSE(entry(ours).write(AutostartState::Enabled));
        EXPECT_EQ(read(entryPath), c.after);
        EXPECT_EQ(entry(ours).read(), AutostartState::Enabled);
    }
}

TEST_F(Autostart, DisableLeavesAnEntryThatIsNotOurs) {
    for (const std::string& before :
         {desktopEntry(other), desktopEntry(ours, "X-GNOME-Autostart-enabled=false\n")}) {
        write(entryPath, before);
        ASSERT_FALSE(entry(ours).write(AutostartState::Disabled)) << before;
        EXPECT_EQ(read(entryPath), before);
    }
}

// A dotfile manager's link stays a link: what it leads to is changed.
TEST_F(Autostart, ALinkStaysALink) {
    const std::string dotfile = root + "/dotfiles/kettlewing.desktop";
    fs::create_directories(fs::path(entryPath).parent_path());
    fs::create_symlink("../../dotfiles/kettlewing.desktop", entryPath);

    // To nothing yet: the file is made where it leads.
    ASSERT_FALSE(entry(ours).write(AutostartState::Enabled));
    EXPECT_TRUE(fs::is_symlink(entryPath));
    EXPECT_EQ(read(dotfile), ownEntry(ours));
    EXPECT_EQ(entry(ours).read(), AutostartState::Enabled);

    ASSERT_FALSE(entry(ours).write(AutostartState::Disabled));
    EXPECT_TRUE(fs::is_symlink(entryPath));
    EXPECT_EQ(read(dotfile), replaced(ownEntry(ours), "StartupNotify=false\n",
                                      "StartupNotify=false\nHidden=true\n"));
    ASSERT_FALSE(entry(ours).write(AutostartState::Enabled));
    EXPECT_TRUE(fs::is_symlink(entryPath));
    EXPECT_EQ(entry(ours).read(), AutostartState::Enabled);
    EXPECT_EQ(fs::directory_iterator(root + "/dotfiles")->path(), dotfile);  // nothing left beside

    // One it may not write is refused with that file's reason.
    fs::permissions(dotfile, fs::perms::owner_read);
    const AutostartRefusal refused = entry(ours).write(AutostartState::Disabled);
    EXPECT_EQ(refused.file, FileProblem::ReadOnly);
    EXPECT_EQ(refused.path, root + "/config/autostart/../../dotfiles/kettlewing.desktop");
    EXPECT_TRUE(fs::is_symlink(entryPath));
}

// The entry we write is a valid desktop entry, as the desktop's own checker
// sees it (desktop-file-utils).
TEST_F(Autostart, TheWrittenEntryIsValid) {
    const char* validator = "/usr/bin/desktop-file-validate";
    if (access(validator, X_OK) != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    std::vector<std::string> programs{ours};
    for (const char* folder : kOddFolders) programs.push_back(root + "/" + folder + "/kettlewing");
    for (const std::string& program : programs) {
        makeProgram(program);
        fs::remove(entryPath);
        ASSERT_FALSE(entry(program).write(AutostartState::Enabled));
        EXPECT_EQ(run({validator, entryPath}), 0) << read(entryPath);
    }
}

// The session's launchers start the very file the entry names, quotes and
// all: GLib's (gio launch), as GNOME's and other sessions use it, and dex, as
// lighter sessions do. Once the program is gone they skip the entry.
TEST_F(Autostart, TheLaunchersStartThisProgram) {
    const std::vector<std::vector<std::string>> launchers = {{"/usr/bin/gio", "launch"},
                                                             {"/usr/bin/dex"}};
    for (const auto& launcher : launchers) {
        if (access(launcher[0].c_str(), X_OK) != 0) {
            std::cout << launcher[0] << " is not installed (libglib2.0-bin, dex): not tried\n";
            continue;
        }
        for (const char* folder : kOddFolders) {
            const std::string odd = root + "/" + folder + "/kettlewing";
            SCOPED_TRACE(launcher[0] + " " + odd);
            const std::string marker = root + "/started";
            fs::remove(marker);
            write(odd, "#!/bin/sh\nprintf %s \"$0\" > '" + marker + ".tmp' && mv '" + marker +
                           ".tmp' '" + marker + "'\n");
            fs::permissions(odd, fs::perms::owner_all);
            fs::remove(entryPath);
            ASSERT_FALSE(entry(odd).write(AutostartState::Enabled));

            std::vector<std::string> command = launcher;
            command.push_back(entryPath);
            ASSERT_EQ(run(command), 0) << read(entryPath);
            // The launcher does not wait for the program it starts.
            for (int waited = 0; !fs::exists(marker) && waited < 10000; waited += 20)
                usleep(20 * 1000);
            EXPECT_EQ(read(marker), odd);

            // Gone: GLib refuses the entry, dex would run nothing (not even a
            // shell that fails to find it). A path with a \ has no TryExec.
            if (odd.find('\\') != std::string::npos) continue;
            fs::remove(odd);
            if (command.size() == 3) {
                EXPECT_NE(run(command), 0);
            } else {
                std::string said;
                EXPECT_EQ(run({launcher[0], "--dry-run", entryPath}, &said), 0);
                EXPECT_EQ(said.find("Executing"), std::string::npos) << said;
            }
        }
    }
}

// systemd, which starts autostart entries on current GNOME, makes a unit of
// each entry whose program it finds on its own search path, which has no
// /usr/games; and none once the program is gone.
TEST_F(Autostart, SystemdMakesAUnitOfTheEntry) {
    const char* generator = "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator";
    if (access(generator, X_OK) != 0)
        GTEST_SKIP() << "systemd's autostart generator is not installed (systemd)";
    fs::create_directories(root + "/bin");
    fs::create_symlink(ours, root + "/bin/kettlewing");  // on this PATH, not systemd's
    const std::string units = root + "/units";
    const auto unitsMade = [&] {
        fs::remove_all(units);
        fs::create_directories(units);
        const pid_t child = fork();
        if (child == 0) {
            setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
            setenv("XDG_CONFIG_DIRS", (root + "/none").c_str(), 1);
            execl(generator, generator, units.c_str(), units.c_str(), units.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::vector<std::string> made;
        for (const auto& file : fs::directory_iterator(units))
            if (file.path().extension() == ".service") made.push_back(read(file.path()));
        return made;
    };
    for (const char* folder : {"portable", "100%"}) {
        const std::string program = root + "/" + folder + "/kettlewing";
        SCOPED_TRACE(program);
        makeProgram(program);
        fs::remove(entryPath);
        ASSERT_FALSE(entry(program, root + "/bin").write(AutostartState::Enabled));
        const auto made = unitsMade();
        ASSERT_EQ(made.size(), 1u) << read(entryPath);
        EXPECT_NE(made[0].find("ExecStart="), std::string::npos);
        fs::remove(program);
        EXPECT_EQ(unitsMade().size(), 0u) << read(entryPath);
    }
}

TEST(AutostartPath, FollowsXdgConfigHome) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(autostartPath("x"), "/cfg/autostart/x.desktop");
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // ignored, as the XDG rules ask
    EXPECT_EQ(autostartPath("x"), "/home/someone/.config/autostart/x.desktop");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(autostartPath("x"), "/home/someone/.config/autostart/x.desktop");
    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST(RunningProgram, IsThisTestsFile) {
    const std::string self = runningProgram();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self.front(), '/');
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
}

}  // namespace
}  // namespace kw::posix
