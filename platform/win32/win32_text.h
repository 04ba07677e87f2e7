// UTF-8 (the program's text) to UTF-16 (the W API) and back.
#pragma once

#include <string>
#include <string_view>

namespace kw::win32 {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);

}  // namespace kw::win32
