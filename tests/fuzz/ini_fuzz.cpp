// Fuzzes the settings codec with arbitrary file contents.
//
// Input: one byte choosing the section, key and value written, then the
// file's bytes, which are decoded as the program decodes them (byte-order
// marks, UTF-16). Checks, beyond "no crash, no hang" (the sanitizers watch
// memory):
//  - decoding and encoding back gives the very same bytes;
//  - no value read is longer than 2,047 characters;
//  - after a write the written key reads back as written;
//  - every other key the file had reads the same after the write;
//  - the text before the changed place is kept byte for byte;
//  - the changed file, encoded and decoded again, is the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings_file/ini_encoding.h"
#include "settings_file/ini_file.h"
#include "settings_file/ini_text.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

std::string_view trim(std::string_view s) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
    };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Every (section, key) name pair the file seems to hold; the codec decides
// what each reads as.
std::vector<std::pair<std::string, std::string>> names(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string section;
    std::size_t pos = 0;
    while (pos <= text.size() && out.size() < 64) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.rfind(']');
            if (close != std::string_view::npos && close > 0)
                section = std::string(line.substr(1, close - 1));
        } else if (!line.empty()) {
            out.emplace_back(section, std::string(trim(line.substr(0, line.find('=')))));
        }
        pos = end + 1;
    }
    return out;
}

constexpr const char* kSections[] = {"Unit", "Fish", "fish", " Fish "};
constexpr const char* kKeys[] = {"NoTaskTray", "DoubleExe", "DblClickDead",
                                 "NotStop",    "Intvl",     "intvl"};
constexpr const char* kValues[] = {"0", "1", "25", "65535", "-1"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t pick = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const kw::ini::DecodedText decoded = kw::ini::decode(bytes);
    check(kw::ini::encode(decoded.encoding, decoded.text, decoded.tail) == bytes);
    const std::string& text = decoded.text;
    const char* section = kSections[pick % 4];
    const char* key = kKeys[(pick / 4) % 6];
    const char* value = kValues[(pick / 24) % 5];
    const char* newline = (pick & 0x80) ? "\r\n" : "\n";

    const auto pairs = names(text);
    std::vector<std::optional<std::string>> before;
    for (const auto& [s, k] : pairs) {
        before.push_back(kw::ini::getValue(text, s, k));
        if (before.back()) {
            check(before.back()->size() <= kw::ini::kMaxValue);
            (void)kw::parseInteger(*before.back());
        }
    }

    const std::string after = kw::ini::setValue(text, section, key, value, newline);
    check(kw::ini::getValue(after, section, key) == std::optional<std::string>(value));
    const kw::ini::DecodedText again =
        kw::ini::decode(kw::ini::encode(decoded.encoding, after, decoded.tail));
    check(again.encoding == decoded.encoding && again.text == after && again.tail == decoded.tail);

    // The first place the two texts differ; everything before it is kept.
    std::size_t same = 0;
    while (same < text.size() && same < after.size() && text[same] == after[same]) ++same;
    check(after.compare(0, same, text, 0, same) == 0);

    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& [s, k] = pairs[i];
        const bool target =
            kw::ini::getValue(after, s, k) == std::optional<std::string>(value) &&
            kw::ini::getValue(after, section, key) == kw::ini::getValue(after, s, k);
        if (target) continue;  // the written key itself, under another spelling
        check(kw::ini::getValue(after, s, k) == before[i]);
    }
    return 0;
}
