// The XDG autostart entry on a real file system: what reads as "starts at
// log-in", and what enabling and disabling do to what they find.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

TEST_F(Autostart, AFolderOrAnUnreadableFileReadsDisabled) {
    fs::create_directories(entryPath);
    EXPECT_EQ(entry(ours).read(), AutostartState::Disabled);
    EXPECT_EQ(entry(ours).write(AutostartState::Enabled), FileProblem::NotAFile);
    EXPECT_TRUE(fs::is_directory(entryPath));
}

TEST_F(Autostart, EnableAndDisableRoundTrip) {
    const AutostartEntry e = entry(ours);
    ASSERT_EQ(e.write(AutostartState::Enabled), FileProblem::None);
    EXPECT_EQ(e.read(), AutostartState::Enabled);
    EXPECT_EQ(execLine(read(entryPath)), ours);  // a copy is started by its path
    // The folders it made are the user's alone.
    EXPECT_EQ(fs::status(root + "/config/autostart").permissions() & fs::perms::all,
              fs::perms::owner_all);
    EXPECT_EQ(fs::status(root + "/config").permissions() & fs::perms::all, fs::perms::owner_all);

    ASSERT_EQ(e.write(AutostartState::Enabled), FileProblem::None);  // again: no change
    ASSERT_EQ(e.write(AutostartState::Disabled), FileProblem::None);
    EXPECT_FALSE(fs::exists(fs::symlink_status(entryPath)));
    EXPECT_EQ(e.read(), AutostartState::Disabled);
    EXPECT_EQ(e.write(AutostartState::Disabled), FileProblem::None);  // nothing left to remove
}

TEST_F(Autostart, TheInstalledProgramIsStartedByName) {
    fs::create_directories(root + "/bin");
    fs::create_symlink(ours, root + "/bin/kettlewing");
    const AutostartEntry e = entry(ours, root + "/bin");
    ASSERT_EQ(e.write(AutostartState::Enabled), FileProblem::None);
    EXPECT_EQ(execLine(read(entryPath)), "kettlewing");
    EXPECT_EQ(e.read(), AutostartState::Enabled);
}

TEST_F(Autostart, ReservedCharactersInThePathAreQuoted) {
    const std::string odd = root + "/my \"odd\" $dir\\x/kettle%wing";
    makeProgram(odd);
    const AutostartEntry e = entry(odd);
    ASSERT_EQ(e.write(AutostartState::Enabled), FileProblem::None);
    // Quoted for Exec (\" \$ \\ and %%), then written as a string value, which
    // doubles every backslash once more.
    EXPECT_EQ(execLine(read(entryPath)),
              "\"" + root + R"(/my \\"odd\\" \\$dir\\\\x/kettle%%wing")");
    EXPECT_EQ(e.read(), AutostartState::Enabled);
    EXPECT_EQ(entry(ours).read(), AutostartState::Disabled);
}

TEST_F(Autostart, EnableReplacesWhatDoesNotStartThisProgram) {
    for (const std::string& before :
         {desktopEntry(other), desktopEntry(ours, "Hidden=true\n"), std::string("garbage\n")}) {
        write(entryPath, before);
        ASSERT_EQ(entry(ours).write(AutostartState::Enabled), FileProblem::None) << before;
        EXPECT_EQ(entry(ours).read(), AutostartState::Enabled) << before;
        EXPECT_EQ(execLine(read(entryPath)), ours) << before;
    }
}

TEST_F(Autostart, DisableLeavesAnEntryThatIsNotOurs) {
    for (const std::string& before :
         {desktopEntry(other), desktopEntry(ours, "X-GNOME-Autostart-enabled=false\n")}) {
        write(entryPath, before);
        ASSERT_EQ(entry(ours).write(AutostartState::Disabled), FileProblem::None) << before;
        EXPECT_EQ(read(entryPath), before);
    }
}

TEST_F(Autostart, ALinkIsReplacedOrRemovedNeverWrittenThrough) {
    const std::string shared = root + "/share/applications/other.desktop";
    write(shared, desktopEntry(other));
    fs::create_directories(fs::path(entryPath).parent_path());
    fs::create_symlink(shared, entryPath);
    ASSERT_EQ(entry(ours).write(AutostartState::Enabled), FileProblem::None);
    EXPECT_FALSE(fs::is_symlink(entryPath));
    EXPECT_EQ(read(shared), desktopEntry(other));

    // A link to an entry that starts us reads Enabled; disabling removes the link.
    write(shared, desktopEntry(ours));
    fs::remove(entryPath);
    fs::create_symlink(shared, entryPath);
    EXPECT_EQ(entry(ours).read(), AutostartState::Enabled);
    ASSERT_EQ(entry(ours).write(AutostartState::Disabled), FileProblem::None);
    EXPECT_FALSE(fs::exists(fs::symlink_status(entryPath)));
    EXPECT_EQ(read(shared), desktopEntry(ours));
}

TEST_F(Autostart, APathThatIsNoTextCannotBeWritten) {
    const std::string latin1 = root + "/caf\xe9/kettlewing";
    makeProgram(latin1);
    EXPECT_EQ(entry(latin1).write(AutostartState::Enabled), FileProblem::Other);
    EXPECT_FALSE(fs::exists(entryPath));
}

// The entry we write is a valid desktop entry, as the desktop's own checker
// sees it (desktop-file-utils).
TEST_F(Autostart, TheWrittenEntryIsValid) {
    const char* validator = "/usr/bin/desktop-file-validate";
    if (access(validator, X_OK) != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    const std::string odd = root + "/my \"odd\" $dir\\x/kettle%wing";
    makeProgram(odd);
    for (const std::string& program : {ours, odd}) {
        ASSERT_EQ(entry(program).write(AutostartState::Enabled), FileProblem::None);
        const pid_t child = fork();
        if (child == 0) {
            execl(validator, validator, entryPath.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read(entryPath);
    }
}

// The session's launcher starts the very file the entry names, quotes and
// all: GLib's, as GNOME's session uses it (gio launch).
TEST_F(Autostart, TheLauncherStartsThisProgram) {
    const char* gio = "/usr/bin/gio";
    if (access(gio, X_OK) != 0) GTEST_SKIP() << "gio is not installed (libglib2.0-bin)";
    // GLib looks for a program named with %% literally, so this path has no %.
    const std::string odd = root + "/my \"odd\" $dir\\x 'y'/kettlewing";
    const std::string marker = root + "/started";
    write(odd, "#!/bin/sh\nprintf %s \"$0\" > '" + marker + ".tmp' && mv '" + marker + ".tmp' '" +
                   marker + "'\n");
    fs::permissions(odd, fs::perms::owner_all);
    ASSERT_EQ(entry(odd).write(AutostartState::Enabled), FileProblem::None);

    const pid_t child = fork();
    if (child == 0) {
        execl(gio, gio, "launch", entryPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read(entryPath);
    // The launcher does not wait for the program it starts.
    for (int waited = 0; !fs::exists(marker) && waited < 10000; waited += 20) usleep(20 * 1000);
    EXPECT_EQ(read(marker), odd);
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
