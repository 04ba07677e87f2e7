/*
 * Converts text between UTF-8 and UTF-16 by measuring first, then filling a string of that size;
 * error texts take the system's UTF-16 message through the same conversion.
 */
#include "platform/win32/win32_text.h"

#include <windows.h>

namespace kw::win32 {

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    // The explicit length means the view needs no terminator and n counts none: the two bytes of
    // "é" give n = 1.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

// FormatMessage in the user's language; its line break and full stop at the
// end go, for the box puts its own.
std::string systemMessage(unsigned long error) {
    wchar_t* message = nullptr;
    // With ALLOCATE_BUFFER the call stores a buffer's address in message, hence the cast;
    // IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are passed.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&message), 0, nullptr);
    std::wstring_view said(message, n);
    while (!said.empty() &&
           std::wstring_view(L"\r\n .\u3002").find(said.back()) != std::wstring_view::npos)
        said.remove_suffix(1);
    // The text is copied out before LocalFree, because said only points into message; n = 0 ends
    // here as "error 5".
    const std::string text = said.empty() ? "error " + std::to_string(error) : utf8(said);
    if (message) LocalFree(message);
    return text;
}

std::string failureText(const char* call, unsigned long error) {
    return std::string("Win32: ") + call + " failed: " + systemMessage(error);
}

}  // namespace kw::win32
