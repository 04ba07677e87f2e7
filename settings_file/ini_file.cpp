/*
 * Reads and writes 32-bit integers in an INI file held by a FileStore. A read passes the bytes
 * through ini::decode, ini::getValue and parseInteger, and any failure along the way ends in the
 * caller's default. A write applies all its values to the decoded text in memory and touches the
 * file only in the last step, so an earlier throw leaves it as it was.
 */
#include "settings_file/ini_file.h"

#include "settings_file/ini_encoding.h"
#include "settings_file/ini_text.h"

namespace kw {

IniWriteError::IniWriteError(const std::string& path, FileProblem why)
    : std::runtime_error("cannot write " + path), path_(path), why_(why) {}

std::string iniText(const FileRead& file) {
    if (file.status != FileRead::Status::Ok) return {};
    return ini::decode(file.bytes).text;
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    std::string_view s = text;
    bool hex = false;
    // The prefix is tested before blanks and sign, so " 0x10" and "-0x10" are refused, while
    // "-$10" gives -16. A bare "0x" is too short to count and fails at the 'x'.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        hex = true;
    }
    if (!hex) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    }
    bool negative = false;
    if (!hex && !s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (!hex && !s.empty() && s.front() == '$') {
        s.remove_prefix(1);
        hex = true;
    }
    if (s.empty()) return std::nullopt;

    std::uint64_t v = 0;
    // Hexadecimal may fill all 32 bits, so "$FFFFFFFF" reads as -1. Decimal is held to the signed
    // range, which reaches one further below zero than above.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    for (char c : s) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Checking after each digit keeps v small enough that the next multiplication cannot
        // overflow 64 bits, however long the text.
        if (v > limit) return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(negative ? (0 - v) : v);
    return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> findInteger(std::string_view text, std::string_view section,
                                        std::string_view key) {
    const auto value = ini::getValue(text, section, key);
    if (!value) return std::nullopt;
    return parseInteger(*value);
}

std::int32_t readInteger(std::string_view text, std::string_view section, std::string_view key,
                         std::int32_t def) {
    return findInteger(text, section, key).value_or(def);
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t def) const {
    return kw::readInteger(iniText(store_.readFile(path_)), section, key, def);
}

void IniFile::writeIntegers(const std::vector<IniInteger>& values) const {
    const FileRead file = store_.readFile(path_);
    // Only Unreadable stops the write; a Missing file goes on, so that it gets created.
    if (file.status == FileRead::Status::Unreadable) throw IniWriteError(path_, file.problem);
    ini::DecodedText decoded = ini::decode(file.bytes);
    for (const IniInteger& v : values) {
        // The lookup sees values set earlier in this loop. A key whose text is not an integer
        // counts as missing and is overwritten.
        if (v.onlyWhereMissing && findInteger(decoded.text, v.section, v.key)) continue;
        decoded.text = ini::setValue(decoded.text, v.section, v.key, std::to_string(v.value),
                                     store_.newline());
    }
    const std::string bytes = ini::encode(decoded.encoding, decoded.text, decoded.tail);
    // A file just under the bound must not grow past it: it would not be read.
    if (bytes.size() > kMaxFileBytes) throw IniWriteError(path_, FileProblem::TooLarge);
    if (const FileProblem why = store_.replaceFile(path_, bytes); why != FileProblem::None)
        throw IniWriteError(path_, why);
}

}  // namespace kw
