// The program's texts in the user's language.
//
// The texts in the code are the program's own, in Japanese. A catalog per
// language (po/<lang>.po, gettext's format, built into the program) maps
// each of them to its translation. A Japanese user sees the texts as they
// stand; anyone else gets each text from the first of their languages whose
// catalog translates it, then from the English catalog, and otherwise as it
// stands. Adding a language is adding a catalog file.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class Catalog {
public:
    // Reads a .po file's entries (msgid "..." / msgstr "...", with continued
    // lines and the usual escapes). Entries with an empty translation, the
    // header and anything it cannot read are left out.
    static Catalog parse(std::string_view po);

    // The translation of `text`, or `text` itself when there is none.
    std::string_view translate(std::string_view text) const;
    std::optional<std::string_view> find(std::string_view text) const;
    bool empty() const { return entries_.empty(); }

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

// The language of a locale name: "en_US.UTF-8" → "en_US", "de_DE@euro" → "de_DE",
// "zh-Hant-TW" → "zh_Hant_TW". Empty for "C" and "POSIX".
std::string languageOf(std::string_view locale);

// Catalogs by language ("de", "pt_BR").
using Catalogs = std::map<std::string, Catalog, std::less<>>;

// Chooses the texts for the user's languages, most preferred first; the
// texts stay in force for the rest of the process. A language is looked up
// as it is, then without its region ("de_AT", then "de"); Japanese among
// them ends the list, with the program's own texts after it.
void useLanguages(const std::vector<std::string>& preferred);
// The same with other catalogs than the built-in ones; they must last as
// long as their texts are in use.
void useLanguages(const std::vector<std::string>& preferred, const Catalogs& catalogs);

// `text` in the chosen language.
std::string_view tr(std::string_view text);
// Whether the chosen texts are a translation, not the code's own.
bool textsTranslated();

// `format` with each "%s" replaced by the next of `values`, in order.
std::string fill(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace kw
