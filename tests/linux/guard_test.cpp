// The Linux single-copy guard: one per X display, however the display is
// spelt, in a folder of the user's alone, and never silently open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/linux/posix/posix_display_key.h"
#include "platform/linux/posix/posix_guard.h"
#include "platform/linux/posix/posix_guard_folder.h"

namespace kw::posix {
namespace {

namespace fs = std::filesystem;

// Tests the guard from the bottom up: displayKey reduces the spellings of a display to one key,
// GuardFolder picks the folder, and Guard makes a lock file there whose name holds the guard's
// name and that key. The fixture gives each test a tree under /tmp and passes the code a lookup
// over vars_ in place of the real environment. A test therefore fills vars_ before it builds a
// GuardFolder or Guard. Guards built side by side in one process play the part of separate copies
// of the program.
TEST(DisplayKey, EverySpellingOfADisplayIsOne) {
    const std::pair<const char*, const char*> cases[] = {
        {":1", ":1"},
        {":1.0", ":1"},
        {":1.2", ":1"},
        {":01", ":1"},
        {"unix:1", ":1"},
        {"unix:1.0", ":1"},
        {"unix/:1", ":1"},
        {"unix/anything:1.0", ":1"},
        {"/tmp/.X11-unix/X1", ":1"},
        {"/tmp/.X11-unix/X1.0", ":1"},
        {":10", ":10"},
        // Over TCP: another server than the local socket's (SSH's forwarded
        // displays), one for every name of this machine's loopback.
        {"localhost:10", "localhost:10"},
        {"localhost:10.0", "localhost:10"},
        {"LocalHost:10", "localhost:10"},
        {"127.0.0.1:10", "localhost:10"},
        {"::1:10", "localhost:10"},
        {"tcp/localhost:10", "localhost:10"},
        {"tcp/:10", "localhost:10"},
        {"Desk.Example.org:0.1", "desk.example.org:0"},
        // Not a display name Xlib would read: kept as it is.
        {"", ""},
        {"wayland-0", "wayland-0"},
        {":x", ":x"},
        {":1.x", ":1.x"},
        {"/run/user/1000/x-socket", "/run/user/1000/x-socket"},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(displayKey(name), key) << name;
}

// A folder tree of a test's own; its lookups read a map, not the process's
// environment.
class GuardFolderTest : public ::testing::Test {
public:
    void SetUp() override {
        char pattern[] = "/tmp/kw-guard-test-XXXXXX";
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty root_, where at() would give paths directly under /.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        uid_ = static_cast<unsigned>(getuid());
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string at(const std::string& name) const { return root_ + "/" + name; }
    // Makes missing parents as well, but only the last folder gets the mode. It is set with chmod
    // because the mode of a newly made folder is cut down by the umask, which would turn 0777 into
    // something narrower.
    std::string dir(const std::string& name, mode_t mode = 0700) const {
        const std::string path = at(name);
        fs::create_directories(path);
        chmod(path.c_str(), mode);
        return path;
    }
    // The lookup holds this fixture and reads vars_ when it is called, not when it is made, so
    // later changes to the map are seen. The returned pointer is good only while that entry stays
    // unchanged.
    EnvLookup env() const {
        return [this](const char* name) -> const char* {
            const auto it = vars_.find(name);
            return it == vars_.end() ? nullptr : it->second.c_str();
        };
    }
    // Only names the place and makes nothing, so a test can tell whether the guard made the folder
    // itself.
    std::string tmpFolder() const { return at("tmp/kettlewing-" + std::to_string(uid_)); }
    std::string cacheFolder() const { return at("home/.cache/kettlewing"); }

    // A folder as a user other than this one would have it: needs root.
    bool someoneElses(const std::string& path) const {
        // The user is checked first, so a run without root changes nothing and gets false.
        return geteuid() == 0 && chown(path.c_str(), 65534, 65534) == 0;
    }

    std::string root_;
    unsigned uid_ = 0;
    // A name that is not in the map reads as unset.
    std::map<std::string, std::string> vars_;
};

TEST_F(GuardFolderTest, TheFirstFolderOfTheUsersAloneIsUsed) {
    struct Case {
        const char* what;
        // Runs after the tree and vars_ have been reset, so it states only what differs from a
        // machine without a runtime folder.
        std::function<void(GuardFolderTest&)> setUp;
        const char* expected;  // "runtime", "tmp", "cache"
        // Text that must occur in the reasons for passing folders over. An empty string is found
        // in any text, so those rows check nothing here.
        const char* passedOver;
    };
    const Case cases[] = {
        {"the runtime folder",
         [](GuardFolderTest& t) { t.vars_["XDG_RUNTIME_DIR"] = t.dir("run"); }, "runtime", ""},
        {"no runtime folder", [](GuardFolderTest&) {}, "tmp", ""},
        {"a relative runtime folder",
         [](GuardFolderTest& t) {
             t.dir("run");
             t.vars_["XDG_RUNTIME_DIR"] = "run";
         },
         "tmp", "XDG_RUNTIME_DIR=run: not an absolute path"},
        {"a runtime folder others may write to",
         [](GuardFolderTest& t) { t.vars_["XDG_RUNTIME_DIR"] = t.dir("run", 0777); }, "tmp",
         "open to others (mode 0777)"},
        {"a runtime folder others may read",
         [](GuardFolderTest& t) { t.vars_["XDG_RUNTIME_DIR"] = t.dir("run", 0750); }, "tmp",
         "open to others (mode 0750)"},
        {"/proc as the runtime folder",
         [](GuardFolderTest& t) { t.vars_["XDG_RUNTIME_DIR"] = "/proc"; }, "tmp", "/proc: "},
        {"a runtime folder that is a link to one of ours",
         [](GuardFolderTest& t) {
             // The target is a private folder of the user's, mode 0700, so being a link is the
             // only ground for refusing it.
             fs::create_directory_symlink(t.dir("real-run"), t.at("run"));
             t.vars_["XDG_RUNTIME_DIR"] = t.at("run");
         },
         "tmp", "a symbolic link"},
        {"a runtime folder that is a file",
         [](GuardFolderTest& t) {
             close(open(t.at("run").c_str(), O_CREAT | O_WRONLY, 0600));
             t.vars_["XDG_RUNTIME_DIR"] = t.at("run");
         },
         "tmp", "not a folder"},
        {"a missing runtime folder is not made",
         [](GuardFolderTest& t) { t.vars_["XDG_RUNTIME_DIR"] = t.at("run"); }, "tmp", "run: "},
        {"the folder under TMPDIR open to others",
         [](GuardFolderTest& t) { t.dir("tmp/kettlewing-" + std::to_string(t.uid_), 0755); },
         "cache", "open to others (mode 0755)"},
        {"the folder under TMPDIR a link",
         [](GuardFolderTest& t) {
             fs::create_directory_symlink(t.dir("elsewhere"), t.tmpFolder());
         },
         "cache", "a symbolic link"},
        {"TMPDIR that cannot hold a folder",
         [](GuardFolderTest& t) { t.vars_["TMPDIR"] = "/proc"; }, "cache", "/proc/kettlewing-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, not once per row, so each row clears away the
        // folders the last one made.
        fs::remove_all(root_);
        fs::create_directories(at("tmp"));
        fs::create_directories(at("home"));
        // Assigning the whole map also drops the XDG_RUNTIME_DIR or other values that the last row
        // put in.
        vars_ = {{"TMPDIR", at("tmp")}, {"HOME", at("home")}};
        c.setUp(*this);
        const GuardFolder folder(env(), uid_);
        const std::map<std::string, std::string> places = {
            {"runtime", at("run")}, {"tmp", tmpFolder()}, {"cache", cacheFolder()}};
        EXPECT_GE(folder.fd(), 0);
        EXPECT_EQ(folder.path(), places.at(c.expected));
        // Only the folder under the home folder counts as shared, which is what puts the machine's
        // name into the lock's name.
        EXPECT_EQ(folder.shared(), std::string(c.expected) == "cache");
        EXPECT_NE(folder.passedOver().find(c.passedOver), std::string::npos) << folder.passedOver();
        if (std::string(c.expected) != "runtime") {
            struct stat st {};
            ASSERT_EQ(lstat(folder.path().c_str(), &st), 0);
            // In these rows the chosen folder did not exist before, so this is the mode the guard
            // gave it. A runtime folder is made by the row itself and would prove nothing.
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        }
    }
}

TEST_F(GuardFolderTest, FoldersOfAnotherUserAreNotUsed) {
    const std::string run = dir("run");
    const std::string tmp = dir("tmp/kettlewing-" + std::to_string(uid_));
    if (!someoneElses(run) || !someoneElses(tmp)) {
        // CI's machine runs the tests as root: a skip there is a gap.
        if (std::getenv("CI")) FAIL() << "making a folder of another user needs root";
        GTEST_SKIP() << "making a folder of another user needs root";
    }
    // The home folder is open to reading by others, as homes often are; that must not rule out the
    // private folder made below it.
    vars_ = {{"XDG_RUNTIME_DIR", run}, {"TMPDIR", at("tmp")}, {"HOME", dir("home", 0755)}};
    const GuardFolder folder(env(), uid_);
    EXPECT_EQ(folder.path(), cacheFolder());
    // Compares the whole text, which also fixes the order of the tries: the runtime folder first,
    // then the one under TMPDIR, with the reasons joined by a semicolon.
    EXPECT_EQ(folder.passedOver(), run + ": owned by user 65534; " + tmp + ": owned by user 65534");
}

TEST_F(GuardFolderTest, NoFolderFitsAndTheGuardSaysWhy) {
    // Folders cannot be made in /proc, not even by root, so each of the three places fails whoever
    // runs the test.
    vars_ = {{"XDG_RUNTIME_DIR", "/proc"},
             {"TMPDIR", "/proc"},
             {"XDG_CACHE_HOME", "/proc/none"},
             {"HOME", "/proc/none"}};
    Guard guard(":1", env(), uid_, "machine");
    // Without a folder there is no lock to look at, so this answers false. A caller learns of the
    // trouble only from create, which must return Failed and not Created.
    EXPECT_FALSE(guard.heldElsewhere("G"));
    EXPECT_EQ(guard.create("G"), GuardResult::Failed);
    const std::string& why = guard.failure();
    for (const char* part : {"/proc: ", "/proc/kettlewing-", "/proc/none/kettlewing: "})
        EXPECT_NE(why.find(part), std::string::npos) << why;
}

TEST_F(GuardFolderTest, OneGuardPerDisplay) {
    vars_ = {{"XDG_RUNTIME_DIR", dir("run")}};
    // Has to stay alive through the loops below, as it holds the lock the others run into.
    Guard first(":1", env(), uid_, "machine");
    ASSERT_EQ(first.create("G"), GuardResult::Created);
    // The file name is built from the key and not from the spelling: :1.0 and unix:1 also lead to
    // G@:1.lock, which is why they collide.
    EXPECT_EQ(first.lockPath("G"), at("run/G@:1.lock"));
    for (const char* same : {":1", ":1.0", "unix:1", "unix/:1.0", "/tmp/.X11-unix/X1"}) {
        Guard second(same, env(), uid_, "machine");
        EXPECT_TRUE(second.heldElsewhere("G")) << same;
        EXPECT_EQ(second.create("G"), GuardResult::LostRace) << same;
    }
    // localhost:1 is a display reached over TCP and has its own key, so it does not collide with
    // :1 despite the same number.
    for (const char* other : {":2", "localhost:1"}) {
        Guard second(other, env(), uid_, "machine");
        EXPECT_FALSE(second.heldElsewhere("G")) << other;
        EXPECT_EQ(second.create("G"), GuardResult::Created) << other;
    }
    // Releases while the object still exists, which shows that the lock is given up by the call
    // and not just by destruction.
    first.release();
    Guard again(":1", env(), uid_, "machine");
    EXPECT_EQ(again.create("G"), GuardResult::Created);
}

TEST_F(GuardFolderTest, AHomeFolderKeepsTheMachinesApart) {
    // With no runtime folder and a TMPDIR that cannot hold one, the choice falls to the cache
    // folder under HOME, which several machines may share.
    vars_ = {{"TMPDIR", "/proc"}, {"HOME", dir("home")}};
    Guard here(":0", env(), uid_, "here");
    Guard there(":0", env(), uid_, "there");
    EXPECT_EQ(here.create("G"), GuardResult::Created);
    EXPECT_EQ(there.create("G"), GuardResult::Created);
    // In this folder the machine's name stands between the guard's name and the display, so here
    // and there get different files for the same :0.
    EXPECT_EQ(here.lockPath("G"), cacheFolder() + "/G@here@:0.lock");
    Guard sameMachine("unix:0", env(), uid_, "here");
    // The same machine and another spelling of :0 give the same file name, so the lock is found
    // taken.
    EXPECT_EQ(sameMachine.create("G"), GuardResult::LostRace);
    // Given as the runtime folder (the program gives Qt the lock's folder):
    // still the home folder's, the same lock.
    vars_["XDG_RUNTIME_DIR"] = cacheFolder();
    Guard throughRuntime(":0", env(), uid_, "here");
    // Treated as an ordinary runtime folder, the same place would give G@:0.lock without the
    // machine's name. That is a different file, and a second copy could start beside the first.
    EXPECT_EQ(throughRuntime.lockPath("G"), here.lockPath("G"));
    EXPECT_EQ(throughRuntime.create("G"), GuardResult::LostRace);
}

}  // namespace
}  // namespace kw::posix
