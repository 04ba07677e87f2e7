/*
 * Parses .po text into catalogs and looks texts up in an ordered list of them. useLanguages turns
 * the user's locales into that list and replaces the one process-wide copy; tr walks it and
 * returns the first hit, or else its argument. The list holds pointers into the Catalogs map, and
 * tr returns views into its entries, so the map must outlive both. Until useLanguages has run, the
 * list is empty and tr gives back the text it was passed.
 */
#include "ui/texts.h"

#include <algorithm>

#include "res/embedded.h"

namespace kw {

namespace {

// One quoted string of a .po line, with its escapes undone; nullopt when the
// line holds none.
std::optional<std::string> quoted(std::string_view line) {
    const auto open = line.find('"');
    const auto close = line.rfind('"');
    // With a single quote mark both searches find the same place, so close <= open rejects the
    // line; "" passes and gives an empty string.
    if (open == std::string_view::npos || close <= open) return std::nullopt;
    std::string out;
    for (std::size_t i = open + 1; i < close; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < close) {
            c = line[++i];
            if (c == 'n')
                c = '\n';
            else if (c == 't')
                c = '\t';
        }
        out += c;
    }
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

struct Chosen {
    // The catalogs a text is looked up in, in order; none: the program's own
    // texts.
    std::vector<const Catalog*> catalogs;
};

Chosen& chosen() {
    static Chosen c;
    return c;
}

const Catalogs& builtInCatalogs() {
    // Parsed once, on first use, and then kept, since chosen() goes on pointing at these catalogs.
    static const auto catalogs = [] {
        Catalogs all;
        for (const res::NamedText& po : res::kCatalogs)
            all.emplace(po.name, Catalog::parse(po.text));
        return all;
    }();
    return catalogs;
}

}  // namespace

Catalog Catalog::parse(std::string_view po) {
    Catalog catalog;
    std::string id;
    std::string str;
    std::string* field = nullptr;  // the string a continued line adds to
    const auto finish = [&] {
        // The header has an empty msgid, so this test drops it along with untranslated entries.
        // When a msgid is repeated, the last translation wins.
        if (!id.empty() && !str.empty()) catalog.entries_[id] = str;
        id.clear();
        str.clear();
        field = nullptr;
    };
    while (!po.empty()) {
        const auto end = po.find('\n');
        const std::string_view line = trimmed(po.substr(0, end));
        // A last line without a newline has end == npos; npos + 1 would wrap to 0, remove nothing
        // and loop forever.
        po.remove_prefix(end == std::string_view::npos ? po.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        const auto text = quoted(line);
        if (line.rfind("msgid ", 0) == 0) {
            finish();
            field = &id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            field = &str;
        } else if (line.front() != '"') {
            field = nullptr;  // msgctxt, plurals: not used by this program
            continue;
        }
        // Serves the keyword's own line and bare quoted lines alike: msgid "" followed by "ab" and
        // "cd" gives abcd.
        if (field && text) *field += *text;
    }
    finish();
    return catalog;
}

std::string_view Catalog::translate(std::string_view text) const {
    return find(text).value_or(text);
}

std::optional<std::string_view> Catalog::find(std::string_view text) const {
    const auto it = entries_.find(text);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::string languageOf(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return {};
    std::string out(locale);
    for (char& c : out)
        if (c == '-') c = '_';
    return out;
}

void useLanguages(const std::vector<std::string>& preferred) {
    useLanguages(preferred, builtInCatalogs());
}

void useLanguages(const std::vector<std::string>& preferred, const Catalogs& catalogs) {
    std::vector<const Catalog*> chosenOnes;
    const auto add = [&](std::string_view lang) {
        const auto it = catalogs.find(lang);
        if (it == catalogs.end()) return;
        // For en_US and then en_GB, the shared en catalog keeps its first place and is not
        // searched twice.
        if (std::find(chosenOnes.begin(), chosenOnes.end(), &it->second) == chosenOnes.end())
            chosenOnes.push_back(&it->second);
    };
    // A lambda, so that the return on ja leaves both loops and also skips the English fallback: de
    // followed by ja never adds en.
    const auto choose = [&] {
        for (const std::string& locale : preferred) {
            // en_US, then en
            for (std::string lang = languageOf(locale); !lang.empty();) {
                // The program's own texts: nothing after them is needed.
                if (lang == "ja") return;
                add(lang);
                // Drops the last part each round: zh_Hant_TW, zh_Hant, zh, then the empty string
                // that ends the loop.
                const auto cut = lang.rfind('_');
                lang = cut == std::string::npos ? std::string() : lang.substr(0, cut);
            }
        }
        add("en");
    };
    choose();
    chosen().catalogs = std::move(chosenOnes);
}

std::string_view tr(std::string_view text) {
    for (const Catalog* catalog : chosen().catalogs)
        if (const auto translation = catalog->find(text)) return *translation;
    return text;
}

bool textsTranslated() { return !chosen().catalogs.empty(); }

std::string fill(std::string_view format, std::initializer_list<std::string_view> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t at = 0; at < format.size();) {
        const std::size_t mark = format.find("%s", at);
        // Once the values run out, the rest is copied with any %s still in it; surplus values are
        // ignored.
        if (mark == std::string_view::npos || next == values.end()) {
            out.append(format.substr(at));
            break;
        }
        out.append(format.substr(at, mark - at)).append(*next++);
        // Moves on within the format only, so a %s inside an inserted value is never replaced.
        at = mark + 2;
    }
    return out;
}

}  // namespace kw
