#include "platform/linux/posix/posix_autostart.h"

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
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

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A desktop entry as lines, each without its '\n' (a CRLF file's keep their
// '\r'), so that an entry written back keeps every line it had.
using Lines = std::vector<std::string>;

Lines splitLines(const std::string& text) {
    Lines lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string joinLines(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

bool endsInCr(const std::string& line) { return !line.empty() && line.back() == '\r'; }
std::string bare(const std::string& line) {
    return endsInCr(line) ? line.substr(0, line.size() - 1) : line;
}

bool isHeader(const std::string& line) { return !line.empty() && line.front() == '['; }
bool isOurGroup(const std::string& line) { return bare(line) == std::string("[") + kGroup + "]"; }

// The key of a line of a group, trimmed; empty for a blank line, a comment
// or a header.
std::string keyOf(const std::string& line) {
    const std::string text = bare(line);
    const auto equals = text.find('=');
    if (text.empty() || text.front() == '#' || isHeader(text) || equals == std::string::npos)
        return "";
    return trim(text.substr(0, equals));
}

std::string valueOf(const std::string& line) {
    const std::string text = bare(line);
    return trim(text.substr(text.find('=') + 1));
}

// The keys of a desktop entry's [Desktop Entry] group; nothing when the text
// has no such group. A key given twice keeps its last value, as GLib reads it.
std::optional<std::map<std::string, std::string>> desktopEntryKeys(const Lines& lines) {
    std::map<std::string, std::string> keys;
    bool found = false, inGroup = false;
    for (const std::string& line : lines) {
        if (isHeader(line)) {
            inGroup = isOurGroup(line);
            found = found || inGroup;
        } else if (const std::string key = keyOf(line); inGroup && !key.empty()) {
            keys[key] = valueOf(line);
        }
    }
    if (!found) return std::nullopt;
    return keys;
}

// Gives `key` the value `value` wherever the [Desktop Entry] group has it;
// where it has it nowhere, adds it after the group's last line. Every other
// line stays as it is.
void setKey(Lines& lines, const std::string& key, const std::string& value) {
    bool inGroup = false, inFirst = false, seen = false, set = false;
    std::size_t insertAt = 0;
    std::string ending;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        if (isHeader(line)) {
            inGroup = isOurGroup(line);
            inFirst = inGroup && !seen;
            seen = seen || inGroup;
            if (inFirst) insertAt = i + 1, ending.assign(endsInCr(line) ? 1 : 0, '\r');
            continue;
        }
        if (inFirst && !bare(line).empty()) insertAt = i + 1;
        if (inGroup && keyOf(line) == key) {
            line = key + "=" + value + (endsInCr(line) ? "\r" : "");
            set = true;
        }
    }
    if (!set)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                     key + "=" + value + ending);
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

// The arguments of an Exec value, unquoted ("..." with \" \` \$ \\ inside),
// %% read as %. Nothing when the quoting is broken.
std::optional<std::vector<std::string>> execArguments(const std::string& exec) {
    const std::string s = unescapeString(exec);
    std::vector<std::string> arguments;
    for (std::size_t i = s.find_first_not_of(' '); i != std::string::npos;
         i = s.find_first_not_of(' ', i)) {
        std::string argument;
        if (s[i] == '"') {
            for (++i; i < s.size() && s[i] != '"'; ++i) {
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                argument += s[i];
            }
            if (i == s.size()) return std::nullopt;  // no closing quote
            ++i;
        } else {
            const std::size_t end = std::min(s.find(' ', i), s.size());
            argument = s.substr(i, end - i);
            i = end;
        }
        for (std::size_t at = 0; (at = argument.find("%%", at)) != std::string::npos; ++at)
            argument.erase(at, 1);
        arguments.push_back(argument);
    }
    return arguments;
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

// Characters in a program's path that a launcher reads otherwise than the
// desktop entry rules say: GLib looks for the file with %% as it stands,
// dex reads %% as it stands and no \ escape inside quotes.
constexpr std::string_view kMisread = "%\"`$\\";

// One shell word that the shell matches to `path`: its characters in single
// quotes, those of kMisread, ' and control characters each left to a ?.
std::string globWord(const std::string& path) {
    std::string word;
    bool quoted = false;
    for (const char c : path) {
        const bool wild = kMisread.find(c) != std::string_view::npos || c == '\'' ||
                          static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        if (wild == quoted) word += '\'', quoted = !quoted;
        word += wild ? '?' : c;
    }
    return quoted ? word + '\'' : word;
}

// The pattern of a shell word made of '...' pieces and unquoted ?s, as
// glob() reads it; nothing for any other word.
std::optional<std::string> globPattern(const std::string& word) {
    std::string pattern;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '?') {
            pattern += '?';
            continue;
        }
        const std::size_t close = word.find('\'', i + 1);
        if (word[i] != '\'' || close == std::string::npos) return std::nullopt;
        for (const char c : word.substr(i + 1, close - i - 1)) {
            if (std::string_view("*?[\\").find(c) != std::string_view::npos) pattern += '\\';
            pattern += c;
        }
        i = close;
    }
    return pattern;
}

// The one file an absolute pattern matches; empty for none or several.
std::string onlyMatch(const std::string& pattern) {
    if (pattern.empty() || pattern.front() != '/') return "";
    glob_t found{};
    std::string file;
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0 && found.gl_pathc == 1)
        file = found.gl_pathv[0];
    globfree(&found);
    return file;
}

// The first line of the entry the program writes.
constexpr const char* kOwnComment =
    "# Starts Kettlewing at log-in. Its settings window writes and removes this file.";

// Whether `text` is the entry as the program writes it (`own`), for any
// program, nothing added or changed: nothing in it is the user's. Earlier
// versions wrote no TryExec.
bool isOwnEntry(const std::string& text, const std::string& own) {
    const auto withoutTryExec = [](Lines lines) {
        lines.erase(
            std::remove_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("TryExec=", 0) == 0; }),
            lines.end());
        return lines;
    };
    const Lines theirs = withoutTryExec(splitLines(text)), ours = withoutTryExec(splitLines(own));
    if (text.empty() || text.back() != '\n' || theirs.size() != ours.size()) return false;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const bool bothExec = theirs[i].rfind("Exec=", 0) == 0 && ours[i].rfind("Exec=", 0) == 0;
        if (theirs[i] != ours[i] && !bothExec) return false;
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
    if (command.empty()) return "";
    if (command.find('/') != std::string::npos) return command.front() == '/' ? command : "";
    std::string file = findOnPath(command, searchPath_);
    if (file.empty() && command == kInstalledName) file = kInstalledFile;
    return file;
}

// Whether an Exec value starts this very program file: as its command, or
// as the one file that `sh -c "exec WORD"` matches.
bool AutostartEntry::startsThisProgram(const std::string& exec) const {
    const auto arguments = execArguments(exec);
    if (!arguments || arguments->empty()) return false;
    const std::vector<std::string>& a = *arguments;
    if (a.size() == 3 && nameOf(a[0]) == "sh" && a[1] == "-c" && a[2].rfind("exec ", 0) == 0) {
        const auto pattern = globPattern(a[2].substr(5));
        return pattern && sameFile(onlyMatch(*pattern), program_);
    }
    return sameFile(resolve(a[0]), program_);
}

AutostartState AutostartEntry::read() const {
    const FileRead file = readWholeFile(path_);
    if (file.status != FileRead::Status::Ok) return AutostartState::Disabled;
    const auto keys = desktopEntryKeys(splitLines(file.bytes));
    if (!keys) return AutostartState::Disabled;
    const auto value = [&keys](const char* key) {
        const auto it = keys->find(key);
        return it == keys->end() ? std::string() : it->second;
    };
    if (value("Type") != "Application" || isTrue(value("Hidden")) ||
        isFalse(value("X-GNOME-Autostart-enabled")))
        return AutostartState::Disabled;
    // A launcher skips an entry whose TryExec names no program there.
    if (const std::string tryExec = unescapeString(value("TryExec"));
        !tryExec.empty() && !isExecutableFile(resolve(tryExec)))
        return AutostartState::Disabled;
    return startsThisProgram(value("Exec")) ? AutostartState::Enabled : AutostartState::Disabled;
}

// The program by its full path, which every launcher finds. A path that a
// launcher would misread is matched by the shell instead, its misread
// characters left to ?s: sh -c "exec '/opt/100'?'/kettlewing'".
std::string AutostartEntry::execValue() const {
    if (program_.find_first_of(kMisread) == std::string::npos)
        return escapeString(quoteArgument(program_));
    return escapeString("sh -c " + quoteArgument("exec " + globWord(program_)));
}

// dex reads TryExec with no escapes undone: a path that needs one (a \, a
// line break) gets no TryExec, rather than one that dex finds nothing at.
std::string AutostartEntry::entryText() const {
    const bool tryExec = program_.find_first_of("\\\n\t\r") == std::string::npos;
    return std::string(kOwnComment) +
           "\n"
           "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kettlewing\n"
           "Icon=kettlewing\n"
           "Exec=" +
           execValue() + "\n" + (tryExec ? "TryExec=" + program_ + "\n" : "") +
           "Terminal=false\n"
           "StartupNotify=false\n";
}

namespace {

AutostartRefusal refusal(AutostartRefusal::Why why, FileProblem file = FileProblem::None,
                         std::string path = {}) {
    AutostartRefusal r;
    r.why = why, r.file = file, r.path = std::move(path);
    return r;
}

}  // namespace

AutostartRefusal AutostartEntry::save(const std::string& bytes) const {
    const FileProblem why = replaceWholeFile(path_, bytes);
    if (why == FileProblem::None) return {};
    return refusal(AutostartRefusal::Why::File, why, finalTarget(path_));
}

// Why no entry can be written for this program, if it cannot.
AutostartRefusal AutostartEntry::refusalOfProgram() const {
    using Why = AutostartRefusal::Why;
    if (program_.empty() || program_.front() != '/') return refusal(Why::ProgramUnknown);
    if (!isUtf8(program_)) return refusal(Why::PathNotUtf8);
    // The shell's match takes another file too.
    if (!startsThisProgram(execValue())) return refusal(Why::PathNotStartable);
    return {};
}

AutostartRefusal AutostartEntry::write(AutostartState wanted) const {
    using Why = AutostartRefusal::Why;
    if (read() == wanted) return {};
    const FileRead file = readWholeFile(path_);
    Lines lines = splitLines(file.bytes);

    if (wanted == AutostartState::Disabled) {
        // read() said Enabled: the file is there and starts this program.
        struct stat st {};
        const bool link = lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        if (!link && isOwnEntry(file.bytes, entryText())) {
            if (unlink(path_.c_str()) == 0 || errno == ENOENT) return {};
            return refusal(Why::File, problemOf(errno), path_);
        }
        setKey(lines, "Hidden", "true");
        return save(joinLines(lines));
    }

    if (const AutostartRefusal refused = refusalOfProgram()) return refused;
    if (file.status == FileRead::Status::Unreadable)
        return refusal(Why::File, file.problem, finalTarget(path_));
    const auto keys = desktopEntryKeys(lines);
    if (!keys || isOwnEntry(file.bytes, entryText())) return save(entryText());

    const auto value = [&keys](const char* key) {
        const auto it = keys->find(key);
        return it == keys->end() ? std::string() : it->second;
    };
    if (value("Type") != "Application") setKey(lines, "Type", "Application");
    if (isTrue(value("Hidden"))) setKey(lines, "Hidden", "false");
    if (isFalse(value("X-GNOME-Autostart-enabled")))
        setKey(lines, "X-GNOME-Autostart-enabled", "true");
    // The user's own arguments stay when Exec already starts this program.
    const bool execStartsUs = startsThisProgram(value("Exec"));
    if (!execStartsUs) setKey(lines, "Exec", execValue());
    const std::string tryExec = unescapeString(value("TryExec"));
    if (!execStartsUs || (!tryExec.empty() && !isExecutableFile(resolve(tryExec))))
        setKey(lines, "TryExec", escapeString(program_));
    return save(joinLines(lines));
}

void AutostartEntry::update() const {
    if (read() != AutostartState::Enabled || refusalOfProgram()) return;
    const FileRead file = readWholeFile(path_);
    const std::string own = entryText();
    if (file.bytes != own && isOwnEntry(file.bytes, own)) save(own);
}

}  // namespace kw::posix
