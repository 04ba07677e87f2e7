#include "platform/linux/posix/posix_autostart.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "platform/linux/posix/posix_files.h"
#include "platform/linux/posix/posix_xdg.h"

namespace kw::posix {

namespace {

// The installed program: its command name, and where Debian keeps it.
constexpr const char* kInstalledName = "kettlewing";
constexpr const char* kInstalledFile = "/usr/games/kettlewing";

constexpr const char* kGroup = "Desktop Entry";

// Whether two paths name one file (two links to a file are one file; a copy
// is another).
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return !a.empty() && !b.empty() && stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A command name looked up as the session's launcher does: the first
// executable file of that name in the absolute folders of `searchPath`.
std::string findOnPath(const std::string& name, const std::string& searchPath) {
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        const std::string folder = searchPath.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/' && isExecutableFile(folder + "/" + name))
            return folder + "/" + name;
        start = end + 1;
    }
    return "";
}

bool isTrue(const std::string& value) { return value == "true" || value == "1"; }
bool isFalse(const std::string& value) { return value == "false" || value == "0"; }

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The keys of a desktop entry's [Desktop Entry] group; nothing when the text
// has no such group. A key given twice keeps its last value, as GLib reads it.
std::optional<std::map<std::string, std::string>> desktopEntryKeys(const std::string& text) {
    std::map<std::string, std::string> keys;
    bool found = false, inGroup = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inGroup = line == std::string("[") + kGroup + "]";
            found = found || inGroup;
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string::npos) continue;
        keys[trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
    }
    if (!found) return std::nullopt;
    return keys;
}

// A value of type string read as text: \s \n \t \r \\ become what they
// stand for. Any other backslash stays, for the Exec key's own quoting.
std::string unescapeString(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (const char c = value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\', out += c;
        }
    }
    return out;
}

// The program an Exec value starts: its first argument, unquoted ("..."
// with \" \` \$ \\ inside), %% read as %. Nothing when the quoting is broken.
std::optional<std::string> execProgram(const std::string& exec) {
    const std::string s = unescapeString(exec);
    std::string program;
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    if (s[i] == '"') {
        for (++i; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] == '\\' && i + 1 < s.size()) ++i;
            program += s[i];
        }
        if (i == s.size()) return std::nullopt;  // no closing quote
    } else {
        const std::size_t end = s.find(' ', i);
        program = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
    }
    for (std::size_t at = 0; (at = program.find("%%", at)) != std::string::npos; ++at)
        program.erase(at, 1);
    return program;
}

// One argument of an Exec value: as it is when it holds no reserved
// character, otherwise in double quotes with " ` $ \ escaped; % doubled.
std::string quoteArgument(const std::string& argument) {
    std::string out;
    const bool quote = argument.find_first_of(" \t\n\"'\\><~|&;$*?#`()") != std::string::npos;
    for (const char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
        if (c == '%') out += '%';
    }
    return quote ? '"' + out + '"' : out;
}

// A text written as a value of type string.
std::string escapeString(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Desktop entries are UTF-8: a path in another encoding cannot be written
// in one.
bool isUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t length = c < 0x80         ? 1
                                   : (c >> 5) == 6  ? 2
                                   : (c >> 4) == 14 ? 3
                                   : (c >> 3) == 30 ? 4
                                                    : 0;
        if (length == 0 || i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::string autostartPath(const std::string& name) {
    return xdgFolder("XDG_CONFIG_HOME", ".config") + "/autostart/" + name + ".desktop";
}

std::string runningProgram() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    std::string path(buffer, static_cast<std::size_t>(n));
    // The kernel marks a file removed or replaced since it was started; the
    // file now at that path is the program's newer version.
    constexpr const char kDeleted[] = " (deleted)";
    constexpr std::size_t kDeletedLength = sizeof kDeleted - 1;
    if (path.size() > kDeletedLength &&
        path.compare(path.size() - kDeletedLength, kDeletedLength, kDeleted) == 0)
        path.resize(path.size() - kDeletedLength);
    return path;
}

AutostartEntry::AutostartEntry(std::string path, std::string program, std::string searchPath)
    : path_(std::move(path)), program_(std::move(program)), searchPath_(std::move(searchPath)) {}

AutostartEntry AutostartEntry::forThisProgram() {
    const char* searchPath = std::getenv("PATH");
    return AutostartEntry(autostartPath(kDesktopId), runningProgram(),
                          searchPath ? searchPath : "");
}

// The file a command of an entry starts: an absolute path is itself (a
// relative one starts nothing we can tell), a name is looked up on PATH,
// and the installed name is also found where Debian installs it, which a
// log-in session has on its PATH even when this one does not.
std::string AutostartEntry::resolve(const std::string& command) const {
    if (command.find('/') != std::string::npos) return command.front() == '/' ? command : "";
    std::string file = findOnPath(command, searchPath_);
    if (file.empty() && command == kInstalledName) file = kInstalledFile;
    return file;
}

AutostartState AutostartEntry::read() const {
    const FileRead file = readWholeFile(path_);
    if (file.status != FileRead::Status::Ok) return AutostartState::Disabled;
    const auto keys = desktopEntryKeys(file.bytes);
    if (!keys) return AutostartState::Disabled;
    const auto value = [&keys](const char* key) {
        const auto it = keys->find(key);
        return it == keys->end() ? std::string() : it->second;
    };
    if (value("Type") != "Application" || isTrue(value("Hidden")) ||
        isFalse(value("X-GNOME-Autostart-enabled")))
        return AutostartState::Disabled;
    const auto program = execProgram(value("Exec"));
    if (!program || program->empty() || !sameFile(resolve(*program), program_))
        return AutostartState::Disabled;
    return AutostartState::Enabled;
}

// The entry we write. The installed program is named by its command, as the
// menu entry names it; a copy elsewhere by its full path.
std::string AutostartEntry::entryText() const {
    const std::string command =
        sameFile(resolve(kInstalledName), program_) ? kInstalledName : program_;
    return "# Starts Kettlewing at log-in. Its settings window writes and removes this file.\n"
           "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kettlewing\n"
           "Icon=kettlewing\n"
           "Exec=" +
           escapeString(quoteArgument(command)) +
           "\n"
           "Terminal=false\n"
           "StartupNotify=false\n";
}

FileProblem AutostartEntry::write(AutostartState wanted) const {
    if (read() == wanted) return FileProblem::None;
    if (wanted == AutostartState::Disabled) {
        // read() said Enabled: the file is ours. A link goes, not what it
        // leads to.
        if (unlink(path_.c_str()) == 0 || errno == ENOENT) return FileProblem::None;
        return problemOf(errno);
    }
    if (program_.empty() || program_.front() != '/' || !isUtf8(program_)) return FileProblem::Other;
    if (struct stat st{};
        lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && unlink(path_.c_str()) != 0)
        return problemOf(errno);
    return replaceWholeFile(path_, entryText());
}

}  // namespace kw::posix
