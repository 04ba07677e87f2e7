// The artwork of res/, built into the program (the build turns each file into
// bytes; see cmake/embed.cmake).
#pragma once

#include <string_view>

namespace kw::res {

extern const std::string_view kFishL;
extern const std::string_view kFishR;
extern const std::string_view kFishLS;
extern const std::string_view kFishRS;
extern const std::string_view kZzz;

// The application icon as PNG, at 16, 32, 48, 64, 128 and 256 pixels.
extern const std::string_view kIconPng[6];
inline constexpr int kIconSizes[6] = {16, 32, 48, 64, 128, 256};

}  // namespace kw::res
