// The artwork of res/ and the text catalogs of po/, built into the program
// (the build turns each file into bytes; see cmake/embed.cmake).
#pragma once

#include <span>
#include <string_view>

namespace kw::res {

extern const std::string_view kFishLeft;
extern const std::string_view kFishRight;
extern const std::string_view kFishEyesClosed;
extern const std::string_view kFishPunching;
extern const std::string_view kSleepMark;

// The application icon as PNG, at 16, 32, 48, 64, 128 and 256 pixels.
extern const std::string_view kIconPng[6];
inline constexpr int kIconSizes[6] = {16, 32, 48, 64, 128, 256};

struct NamedText {
    std::string_view name;  // the language: "en" for po/en.po
    std::string_view text;
};
// Every catalog of po/.
extern const std::span<const NamedText> kCatalogs;

}  // namespace kw::res
