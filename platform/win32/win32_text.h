// UTF-8 (the program's text) to UTF-16 (the W API) and back, and the
// system's own words for a failure.
#pragma once

#include <string>
#include <string_view>

namespace kw::win32 {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);

// The system's message for `error`, in the user's language, without its
// full stop ("Access is denied"); "error 5" when it has none.
std::string systemMessage(unsigned long error);

// What went wrong in a call, GLFW-style, for the error box:
// "Win32: CreateWindowEx failed: <the system's message for `error`>".
std::string failureText(const char* call, unsigned long error);

}  // namespace kw::win32
