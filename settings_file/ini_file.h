// The settings-file object: bound to one path, created for one burst of reads
// or writes. Every read reads the file; every write goes to disk at once.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kw {

// A write the system refused. Its text names the file: "<path> に書き込めません".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& path);
};

// The integer in a value text: optional sign, then decimal digits, or '$' and
// hexadecimal digits ("0x"/"0X" at the start of a longer text count as '$').
// Leading blanks are skipped. Nullopt when the text is not a 32-bit integer.
std::optional<std::int32_t> parseInteger(std::string_view text);

class IniFile {
public:
    IniFile(FileStore& store, std::string path) : store_(store), path_(std::move(path)) {}

    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def);
    // Throws IniWriteError when the file cannot be read or written.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

private:
    FileStore& store_;
    std::string path_;
};

// Settings values are held as their low 16 bits.
inline std::uint16_t low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

}  // namespace kw
