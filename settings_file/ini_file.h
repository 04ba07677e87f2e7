// Integers in an INI file: bound to one path. Every read reads the file; a
// write of several values reads it once and replaces it once.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "settings_file/file_store.h"

namespace kw {

// A write that was refused: the file, and why. What the user is told is the
// program's to say (ui/messages.h); what() only names the file.
class IniWriteError : public std::runtime_error {
public:
    IniWriteError(const std::string& path, FileProblem why);
    const std::string& path() const { return path_; }
    FileProblem why() const { return why_; }

private:
    std::string path_;
    FileProblem why_;
};

// The integer in a value text: optional sign, then decimal digits, or '$' and
// hexadecimal digits ("0x"/"0X" at the start of a longer text count as '$').
// Leading blanks are skipped. Nullopt when the text is not a 32-bit integer.
std::optional<std::int32_t> parseInteger(std::string_view text);

// The integer of `key` in `section` of an INI text; nullopt when the key is
// missing or its value is not an integer.
std::optional<std::int32_t> findInteger(std::string_view text, std::string_view section,
                                        std::string_view key);

// The integer of `key` in `section` of an INI text, or `def` when there is
// none.
std::int32_t readInteger(std::string_view text, std::string_view section, std::string_view key,
                         std::int32_t def);

struct IniInteger {
    std::string_view section;
    std::string_view key;
    std::int32_t value;
    bool onlyWhereMissing = false;  // an integer the file holds there is kept
};

class IniFile {
public:
    IniFile(FileStore& store, std::string path) : store_(store), path_(std::move(path)) {}

    // `def` also when the file is missing or unreadable.
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t def) const;
    // Sets every value, in order, as decimal text (one marked
    // onlyWhereMissing only where the file holds no integer for its key),
    // and replaces the file once: all or nothing, in the file's own encoding
    // (ini_encoding.h). Throws IniWriteError when the file cannot be read or
    // replaced; it is then left as it was.
    void writeIntegers(const std::vector<IniInteger>& values) const;

private:
    FileStore& store_;
    std::string path_;
};

// The text of a file as read, its byte-order mark taken off (UTF-16 as
// UTF-8); empty when the file could not be read.
std::string iniText(const FileRead& file);

// Settings values are held as their low 16 bits.
inline std::uint16_t low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

}  // namespace kw
