// The INI text codec: reads a value the way the Windows profile functions do,
// and changes one value while keeping every other byte of the file.
//
// Reading rules:
//  - lines end at CR or LF; white space around a line is ignored;
//  - "[name]" (up to the last ']', name trimmed) opens a section; keys
//    before any section belong to none;
//  - "key=value": name and value trimmed; a line without '=' is a key with no
//    value, which reads as missing;
//  - section and key names match without regard to ASCII case; the first
//    matching section is the one searched, and its first matching key wins;
//  - a value in matching single or double quotes loses them;
//  - at most 2,047 characters of a value are returned.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kw::ini {

inline constexpr std::size_t kMaxValue = 2047;

std::optional<std::string> getValue(std::string_view text, std::string_view section,
                                    std::string_view key);

// `text` with `key` in `section` set to `value`. An existing key keeps its line
// and name, only the value changes; a new key goes after the last line of its
// section; a new section goes at the end. Line endings follow the file's own
// (`newline` for a file that has none).
std::string setValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value, std::string_view newline);

}  // namespace kw::ini
