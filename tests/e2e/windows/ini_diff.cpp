// Differential test of the program's INI codec against the system's own
// profile functions (GetPrivateProfileStringA / WritePrivateProfileStringA /
// GetPrivateProfileIntA), on many generated files. Runs inside Wine (or on
// Windows). Exit status 0 when every difference found is a chosen one.
//
// Reads: our getValue must return what GetPrivateProfileStringA (2,048-byte
// buffer) returns, for every probed section and key.
// Writes: after our setValue on one copy and WritePrivateProfileStringA on
// another, both files must read back the same for every probed key. The
// system rewrites the whole file on a write, the program keeps every other
// line byte for byte: that is chosen, so files are compared by what they read
// back, never by bytes.
//
// Byte-order marks: every check runs on plain files, and again on files with
// a UTF-8 or a UTF-16 (LE, BE) mark, which the system reads and writes in
// their encoding; a write must keep the file's encoding, as the system does.
// The program keeps a UTF-16 file's own line breaks (the system writes CRLF)
// and the odd last byte of one (the system reads it as a character of its
// own choosing): neither is generated here.
//
// Chosen differences (counted and reported, not failures):
//  - integers: the program reads a value as a number only when the whole text
//    is one (decimal, or hexadecimal after '$', "0x" or "0X", 32 bits), else
//    it keeps the default, as its own runtime always did; GetPrivateProfileInt
//    takes the leading digits of any text, knows no '$' and no "0X", and wraps
//    numbers beyond 32 bits. Only plain decimal values in range must agree.
//  - a write to a file with an empty section header ("[]"): the system
//    rewrites the whole file and drops that header, so the keys under it join
//    the section above; the program keeps every other line as it was.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "settings_file/ini_encoding.h"
#include "settings_file/ini_file.h"
#include "settings_file/ini_text.h"

namespace {

const char* const kNone = "<none>";

std::string show(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else
            out += static_cast<char>(c);
    }
    if (out.size() <= 300) return out;
    std::string cut(out, 0, 140);
    cut.append("...(").append(std::to_string(s.size())).append(" bytes)...");
    cut.append(out, out.size() - 140, 140);
    return cut;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

const char* nameOf(kw::ini::Encoding e) {
    switch (e) {
    case kw::ini::Encoding::Bytes: return "8-bit";
    case kw::ini::Encoding::Utf8Bom: return "UTF-8 with its mark";
    case kw::ini::Encoding::Utf16Le: return "UTF-16LE";
    case kw::ini::Encoding::Utf16Be: return "UTF-16BE";
    }
    return "?";
}

std::string systemRead(const std::string& path, const std::string& section,
                       const std::string& key) {
    std::string buf(2048, '\0');
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), kNone, buf.data(), 2048,
                                             path.c_str());
    buf.resize(n);
    return buf;
}

std::string ourRead(const std::string& text, const std::string& section, const std::string& key) {
    return kw::ini::getValue(text, section, key).value_or(kNone);
}

// ---- generated files -------------------------------------------------------

struct Gen {
    std::mt19937 rng;
    explicit Gen(unsigned seed) : rng(seed) {}

    int n(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); }
    template <typename T, std::size_t N>
    const T& pick(const T (&a)[N]) {
        return a[n(N)];
    }

    std::string spaces() {
        static const char* const s[] = {"", "", "", " ", "  ", "\t", " \t "};
        return pick(s);
    }
    std::string section() {
        static const char* const s[] = {"Fish",  "fish",  "FISH",  "Unit",  "unit",
                                        "Other", "Fish ", " Unit", "Fi sh", ""};
        return pick(s);
    }
    std::string key() {
        static const char* const s[] = {"Intvl",     "intvl",      "INTVL",  "NotStop",
                                        "DoubleExe", "NoTaskTray", "Int vl", "Intvl2"};
        return pick(s);
    }
    std::string value() {
        static const char* const s[] = {
            "25",          "0",          "-3",          "+7",         "0x1F",        "0X1f",
            "$1F",         "$",          "0x",          "12abc",      "junk",        "",
            "2147483647",  "2147483648", "-2147483648", "4294967295", "99999999999", "'quoted'",
            "\"dq\"",      "'mixed\"",   "'",           "\"\"",       "' spaced '",  "a=b",
            "=",           "1 2",        "007",         " 12",        "\t9",         "x;comment",
            "[notsection]"};
        if (n(40) == 0) return std::string(static_cast<std::size_t>(2040 + n(20)), 'v');
        if (n(30) == 0)
            return std::string("'") + std::string(static_cast<std::size_t>(2044 + n(6)), 'q') + "'";
        if (n(25) == 0) return std::string("1") + '\0' + "2";
        return pick(s);
    }
    std::string eol() {
        static const char* const s[] = {"\r\n", "\n", "\r"};
        return pick(s);
    }
    std::string file() {
        const std::string fileEol = eol();
        const bool mixed = n(6) == 0;
        std::string out;
        const int lines = n(12);
        for (int i = 0; i < lines; ++i) {
            switch (n(10)) {
            case 0:
            case 1:
                out.append(spaces()).append("[").append(section()).append("]").append(spaces());
                break;
            case 2:
                out.append(spaces())
                    .append("[")
                    .append(spaces())
                    .append(section())
                    .append(spaces())
                    .append("]");
                if (n(3) == 0) out.append("trailing");
                break;
            case 3: out.append(n(2) ? ";" : "#").append(key()).append("=1"); break;
            case 4: out.append(spaces()); break;
            case 5:
                out.append(spaces()).append(key()).append(spaces());
                break;  // a key without '='
            case 6: out.append(key()).append(1, '\0').append("x=5"); break;
            default:
                out.append(spaces())
                    .append(key())
                    .append(spaces())
                    .append("=")
                    .append(spaces())
                    .append(value())
                    .append(spaces());
                break;
            }
            if (i + 1 < lines || n(2)) out += mixed ? eol() : fileEol;
        }
        return out;
    }
};

struct Probe {
    std::string section, key;
};

std::vector<Probe> probes() {
    std::vector<Probe> out;
    for (const char* s : {"Fish", "fish", "Unit", "Other", "Missing", "Fi sh", " Fish "})
        for (const char* k : {"Intvl", "INTVL", "NotStop", "DoubleExe", "NoTaskTray", "Int vl",
                              " Intvl", "Missing"})
            out.push_back({s, k});
    return out;
}

// The file's lines, each with its own line break.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t b = 0;
    while (b < text.size()) {
        std::size_t e = text.find_first_of("\r\n", b);
        if (e == std::string::npos)
            e = text.size();
        else if (text.compare(e, 2, "\r\n") == 0)
            e += 2;
        else
            ++e;
        lines.push_back(text.substr(b, e - b));
        b = e;
    }
    return lines;
}

// Drops lines while `differs` still holds: the smallest file that shows it.
template <typename Differs>
std::string shrink(std::string text, Differs differs) {
    for (bool again = true; again;) {
        again = false;
        const std::vector<std::string> lines = splitLines(text);
        for (std::size_t i = 0; i < lines.size() && !again; ++i) {
            std::string candidate;
            for (std::size_t j = 0; j < lines.size(); ++j)
                if (j != i) candidate += lines[j];
            if (differs(candidate)) {
                text = candidate;
                again = true;
            }
        }
    }
    return text;
}

struct Report {
    int checks = 0, failures = 0, chosen = 0;
    kw::ini::Encoding encoding = kw::ini::Encoding::Bytes;  // of the files checked now
    std::vector<std::string> seen;  // distinct smallest cases already printed
    void fail(std::string what, const std::string& file, const Probe& p, const std::string& ours,
              const std::string& theirs) {
        ++failures;
        what.append(" (").append(nameOf(encoding)).append(")");
        const std::string key = what + "|" + file + "|" + p.section + "|" + p.key;
        for (const std::string& s : seen)
            if (s == key) return;
        seen.push_back(key);
        if (seen.size() > 25) return;
        std::printf(
            "DIFF %s\n  file:   \"%s\"\n  probe:  [%s] %s\n  ours:   \"%s\"\n  system: \"%s\"\n",
            what.c_str(), show(file).c_str(), show(p.section).c_str(), show(p.key).c_str(),
            show(ours).c_str(), show(theirs).c_str());
    }
};

// Optional sign and decimal digits only.
bool plainDecimal(std::string_view v) {
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) v.remove_prefix(1);
    return !v.empty() && v.find_first_not_of("0123456789") == std::string_view::npos;
}

bool hasEmptySectionHeader(const std::string& text) {
    for (const std::string& line : splitLines(text)) {
        const std::size_t b = line.find_first_not_of(" \t\r\n");
        if (b == std::string::npos || line[b] != '[') continue;
        const std::size_t close = line.rfind(']');
        if (close != std::string::npos && close > b &&
            line.find_first_not_of(" \t", b + 1) == close)
            return true;
    }
    return false;
}

struct Rig {
    std::string dir;
    int serial = 0;
    kw::ini::Encoding encoding = kw::ini::Encoding::Bytes;  // of every file it writes
    // A fresh name per file: the system caches profiles by name and time.
    // `text` is the file's text, written in the rig's encoding.
    std::string fresh(const std::string& text) {
        return freshBytes(kw::ini::encode(encoding, text));
    }
    std::string freshBytes(const std::string& bytes) {
        const std::string path = dir + "\\f" + std::to_string(serial++) + ".ini";
        writeFile(path, bytes);
        return path;
    }
    // The text as the program finds it in the file's bytes.
    std::string asRead(const std::string& text) const {
        return kw::ini::decode(kw::ini::encode(encoding, text)).text;
    }
    // What the program's write makes of the file's bytes.
    std::string written(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value) const {
        const kw::ini::DecodedText d = kw::ini::decode(kw::ini::encode(encoding, text));
        return kw::ini::encode(d.encoding, kw::ini::setValue(d.text, section, key, value, "\r\n"),
                               d.tail);
    }
};

bool readDiffers(Rig& rig, const std::string& text, const Probe& p) {
    return ourRead(rig.asRead(text), p.section, p.key) !=
           systemRead(rig.fresh(text), p.section, p.key);
}

void checkReads(Rig& rig, const std::string& text, Report& r) {
    const std::string path = rig.fresh(text);
    bool shrunk = false;
    for (const Probe& p : probes()) {
        const std::string ours = ourRead(rig.asRead(text), p.section, p.key);
        const std::string theirs = systemRead(path, p.section, p.key);
        ++r.checks;
        if (ours != theirs) {
            // Only the first difference in a file is cut down and shown: the
            // rest are nearly always the same one again.
            if (shrunk || r.seen.size() >= 25) {
                ++r.failures;
                continue;
            }
            shrunk = true;
            if (r.seen.size() >= 25) {
                ++r.failures;
                break;
            }
            const std::string small =
                shrink(text, [&](const std::string& t) { return readDiffers(rig, t, p); });
            r.fail("read", small, p, ourRead(rig.asRead(small), p.section, p.key),
                   systemRead(rig.fresh(small), p.section, p.key));
            continue;
        }
        if (ours == kNone) continue;
        const std::optional<std::int32_t> ourInt = kw::parseInteger(ours);
        const INT sysInt = static_cast<INT>(
            GetPrivateProfileIntA(p.section.c_str(), p.key.c_str(), -7777, path.c_str()));
        ++r.checks;
        if (!ourInt || !plainDecimal(ours)) {
            if (!ourInt || *ourInt != sysInt) ++r.chosen;
            continue;
        }
        if (*ourInt != sysInt)
            r.fail("integer", text, p, std::to_string(*ourInt), std::to_string(sysInt));
    }
}

struct Write {
    Probe target;
    std::string value;
};

// The same write done by us and by the system, each on its own copy: the two
// file paths, ours first.
std::pair<std::string, std::string> bothWrite(Rig& rig, const std::string& text, const Write& w) {
    const std::string ours =
        rig.freshBytes(rig.written(text, w.target.section, w.target.key, w.value));
    const std::string theirs = rig.fresh(text);
    WritePrivateProfileStringA(w.target.section.c_str(), w.target.key.c_str(), w.value.c_str(),
                               theirs.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr,
                               theirs.c_str());  // flush the system's cache
    return {ours, theirs};
}

bool writeDiffers(Rig& rig, const std::string& text, const Write& w, const Probe& p) {
    const auto [ours, theirs] = bothWrite(rig, text, w);
    return systemRead(ours, p.section, p.key) != systemRead(theirs, p.section, p.key);
}

void checkWrite(Rig& rig, const std::string& text, Gen& g, Report& r) {
    static const char* const values[] = {"42", "0", "-1", "25", "x y"};
    const Write w{{g.section(), g.key()}, g.pick(values)};
    if (w.target.section.empty()) return;  // the system writes nothing under an empty section name
    std::vector<Probe> all = probes();
    all.push_back(w.target);
    const auto [ours, theirs] = bothWrite(rig, text, w);
    // Both keep the file's encoding.
    ++r.checks;
    const kw::ini::Encoding ourEncoding = kw::ini::decode(readFile(ours)).encoding;
    const kw::ini::Encoding theirEncoding = kw::ini::decode(readFile(theirs)).encoding;
    if (ourEncoding != theirEncoding)
        r.fail("encoding after a write", text, w.target, nameOf(ourEncoding),
               nameOf(theirEncoding));
    for (const Probe& p : all) {
        const std::string a = systemRead(ours, p.section, p.key);
        const std::string b = systemRead(theirs, p.section, p.key);
        ++r.checks;
        if (a == b) continue;
        if (hasEmptySectionHeader(text)) {
            ++r.chosen;
            break;
        }
        if (r.seen.size() >= 25) {
            ++r.failures;
            break;
        }
        const std::string small =
            shrink(text, [&](const std::string& t) { return writeDiffers(rig, t, w, p); });
        const auto [sa, sb] = bothWrite(rig, small, w);
        r.fail("write [" + w.target.section + "] " + w.target.key + "=" + w.value + ", then read",
               small, p, systemRead(sa, p.section, p.key), systemRead(sb, p.section, p.key));
        break;
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int count = argc > 1 ? _wtoi(argv[1]) : 400;
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    const std::string dir =
        std::string(tmp) + "kw-ini-diff-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);

    Report reads, writes;
    Gen g(20240611);
    // Hand-picked files first: the cases most likely to matter, then the
    // generated ones.
    std::vector<std::string> files = {
        "[Fish]\r\nIntvl=30\r\n",
        "Intvl=1\r\n[Fish]\r\nIntvl=2\r\n",
        "[Fish]\r\nIntvl=1\r\n[Unit]\r\n[fish]\r\nIntvl=2\r\nNotStop=1\r\n",
        "[Fish]\nIntvl = ' 5 ' \n",
        "[Fish]\rIntvl=\"7\"\r",
        std::string("[Fish]\r\nIntvl=1\0"
                    "2\r\n",
                    18),
        "[Fish]\r\nIntvl=" + std::string(3000, '9') + "\r\n",
    };
    for (int i = 0; i < count; ++i) files.push_back(g.file());

    Rig rig{dir};
    for (const std::string& text : files) {
        checkReads(rig, text, reads);
        checkWrite(rig, text, g, writes);
    }
    // With a byte-order mark: the hand-picked files and half as many
    // generated ones again, in each encoding by turns.
    using kw::ini::Encoding;
    const Encoding marked[] = {Encoding::Utf8Bom, Encoding::Utf16Le, Encoding::Utf16Be};
    std::vector<std::string> markedFiles(files.begin(), files.begin() + 7);
    markedFiles.insert(markedFiles.end(),
                       {"", "[Unit]\r\nNoTaskTray=1\r\n", "\xEF\xBB\xBF[Unit]\r\nNoTaskTray=1\r\n",
                        "[Unit]\rNoTaskTray=1\r[Fish]\rIntvl=3"});
    for (int i = 0; i < count / 2; ++i) markedFiles.push_back(g.file());
    for (std::size_t i = 0; i < markedFiles.size(); ++i) {
        rig.encoding = reads.encoding = writes.encoding = marked[i % 3];
        checkReads(rig, markedFiles[i], reads);
        checkWrite(rig, markedFiles[i], g, writes);
    }
    const std::size_t total = files.size() + markedFiles.size();
    std::printf(
        "files: %zu (%zu with a byte-order mark)\nreads: %d checks, %d differences, %d chosen "
        "(integers)\n"
        "writes: %d checks, %d differences, %d chosen (empty section header)\n",
        total, markedFiles.size(), reads.checks, reads.failures, reads.chosen, writes.checks,
        writes.failures, writes.chosen);

    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do DeleteFileA((dir + "\\" + fd.cFileName).c_str());
        while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
    return reads.failures + writes.failures == 0 ? 0 : 1;
}
