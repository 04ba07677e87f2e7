/*
 * Finds and changes single values in INI text without rebuilding it. parse splits the text into
 * lines that record offsets and views into it, and find picks the section and key among them.
 * getValue cuts the value out at those offsets; setValue copies the text around them and splices
 * in the new part. The parsed lines own no text, so they are valid only while the original stays
 * alive and unchanged.
 */
#include "settings_file/ini_text.h"

#include <vector>

namespace kw::ini {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

// Only ASCII letters are folded, whatever the locale; the bytes of other UTF-8 characters must
// match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names and values end at a NUL byte, as C strings do.
std::string_view cString(std::string_view s) { return s.substr(0, s.find('\0')); }

bool sameName(std::string_view a, std::string_view b) {
    a = cString(a);
    b = cString(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

struct Line {
    enum class Kind { Blank, Section, Key } kind = Kind::Blank;
    std::size_t contentEnd = 0;     // end of the line's text, before its line break
    std::string_view name;          // section or key name
    // "key=" has an empty value, with valueBegin equal to valueEnd, and is not the same as a line
    // without '='.
    std::size_t valueBegin = npos;  // trimmed value, offsets into the text; npos: no '='
    std::size_t valueEnd = npos;
    std::size_t textBegin = 0;  // trimmed line
    std::size_t textEnd = 0;
};

std::vector<Line> parse(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t begin = pos;
        while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
        Line line;
        // contentEnd stops before the first break, but the loop below swallows a whole run of
        // them. Empty lines in that run therefore get no entry of their own; pastOneBreak works
        // from contentEnd to step over just one.
        line.contentEnd = pos;
        while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) ++pos;

        std::size_t b = begin;
        std::size_t e = line.contentEnd;
        while (b < e && isSpace(text[b])) ++b;
        while (e > b && isSpace(text[e - 1])) --e;
        line.textBegin = b;
        line.textEnd = e;
        if (b == e) {
            lines.push_back(line);
            continue;
        }
        const std::string_view body = text.substr(b, e - b);
        if (body.front() == '[') {
            const std::size_t close = body.rfind(']');
            if (close != npos && close > 0) {
                line.kind = Line::Kind::Section;
                line.name = trim(body.substr(1, close - 1));
                lines.push_back(line);
                continue;
            }
        }
        // A line that opens with '[' but has no ']' also arrives here and is taken as a key.
        line.kind = Line::Kind::Key;
        const std::size_t eq = body.find('=');
        if (eq == npos) {
            line.name = body;
        } else {
            line.name = trim(body.substr(0, eq));
            // For "a = 5 " the trimmed line is offsets 0 to 5 and '=' is at 2, so the value begins
            // at 4 and ends at 5. With nothing after '=', vb stops at e.
            std::size_t vb = b + eq + 1;
            while (vb < e && isSpace(text[vb])) ++vb;
            line.valueBegin = vb;
            line.valueEnd = e;
        }
        lines.push_back(line);
    }
    return lines;
}

struct Found {
    std::size_t section = npos;   // index of the header line
    std::size_t lastLine = npos;  // last non-blank line of the section
    std::size_t key = npos;       // index of the key line
};

Found find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    section = trim(section);
    key = trim(key);
    Found f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (f.section == npos) {
            if (l.kind == Line::Kind::Section && sameName(l.name, section))
                f.section = f.lastLine = i;
            continue;
        }
        if (l.kind == Line::Kind::Section) break;
        // Blank lines do not move lastLine, so a new key lands before the gap that separates this
        // section from the next.
        if (l.kind == Line::Kind::Blank) continue;
        f.lastLine = i;
        // The search goes on after a match because lastLine has to reach the section's end; later
        // duplicates of the key are ignored.
        if (f.key == npos && sameName(l.name, key)) f.key = i;
    }
    return f;
}

// The text's own line break: the first one in it, or `fallback`.
std::string_view lineBreak(std::string_view text, std::string_view fallback) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == npos) return fallback;
    // CR LF has to be told from a lone CR, or new lines would get a different ending from the
    // rest.
    if (text[at] == '\r') return text.substr(at, 2) == "\r\n" ? "\r\n" : "\r";
    return "\n";
}

// Offset just past `line` and one line break after it (the break itself may
// be missing at the end of the text).
std::size_t pastOneBreak(std::string_view text, const Line& line) {
    std::size_t at = line.contentEnd;
    if (text.substr(at, 2) == "\r\n") return at + 2;
    if (at < text.size()) return at + 1;
    return at;
}

}  // namespace

std::optional<std::string> getValue(std::string_view text, std::string_view section,
                                    std::string_view key) {
    const auto lines = parse(text);
    const Found f = find(lines, section, key);
    if (f.key == npos) return std::nullopt;
    const Line& l = lines[f.key];
    if (l.valueBegin == npos) return std::nullopt;  // a name alone has no value
    // The cut at a NUL comes before the quote test, so a closing quote beyond it does not count.
    std::string_view value = cString(text.substr(l.valueBegin, l.valueEnd - l.valueBegin));
    bool quoted = false;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value.remove_prefix(1);
        quoted = true;
    }
    // The closing quote is still in place here. A quoted value of exactly 2,047 characters
    // measures 2,048, and the cut removes just that quote.
    if (value.size() > kMaxValue) return std::string(value.substr(0, kMaxValue));
    if (quoted) value.remove_suffix(1);
    return std::string(value);
}

std::string setValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value, std::string_view newline) {
    const auto lines = parse(text);
    const Found f = find(lines, section, key);
    const std::string_view eol = lineBreak(text, newline);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);

    if (f.key != npos) {
        const Line& l = lines[f.key];
        if (l.valueBegin != npos) {
            // Spacing around the value survives: setting 7 in "a = 5 " gives "a = 7 ". Quotes lie
            // inside the replaced range and go with the old value.
            out.append(text.substr(0, l.valueBegin)).append(value).append(text.substr(l.valueEnd));
        } else {
            // The '=' goes right after the name, ahead of any trailing white space on the line.
            out.append(text.substr(0, l.textEnd))
                .append("=")
                .append(value)
                .append(text.substr(l.textEnd));
        }
        return out;
    }
    if (f.section != npos) {
        const Line& last = lines[f.lastLine];
        // Adding b=2 to section s of "[s]\na=1\n\n[t]\n" inserts at offset 8, which gives
        // "[s]\na=1\nb=2\n\n[t]\n".
        const std::size_t at = pastOneBreak(text, last);
        out.append(text.substr(0, at));
        if (at == last.contentEnd) out.append(eol);  // the text ended without a break
        out.append(trim(key)).append("=").append(value).append(eol).append(text.substr(at));
        return out;
    }
    out.append(text);
    // Without this break the header would join an unfinished last line; an empty text needs none.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') out.append(eol);
    out.append("[").append(trim(section)).append("]").append(eol);
    out.append(trim(key)).append("=").append(value).append(eol);
    return out;
}

}  // namespace kw::ini
