/*
 * Reduces a display name to a key that can be compared as a plain string. A socket path is tried
 * first; otherwise the name is cut at its last slash into protocol and rest, and the rest at its
 * last colon into host and number. A name without a usable number comes back unchanged, letter
 * case included.
 */
#include "platform/qt/qt_display_key.h"

#include <cctype>
#include <optional>

namespace kw::qt {

namespace {

constexpr std::string_view kSocketFolder = "/tmp/.X11-unix/X";

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "1", "01", "1.0" → "1"; no number, or a screen that is not one → nothing.
std::optional<std::string> displayNumber(std::string_view s) {
    const auto dot = s.find('.');
    const std::string_view number = s.substr(0, dot);
    // At most nine digits, and at least one, so stoul below can neither overflow nor throw.
    if (!allDigits(number) || number.size() > 9) return std::nullopt;
    if (dot != std::string_view::npos && !allDigits(s.substr(dot + 1))) return std::nullopt;
    return std::to_string(std::stoul(std::string(number)));
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isLoopback(const std::string& host) {
    return host == "localhost" || host == "127.0.0.1" || host == "::1" || host == "[::1]";
}

}  // namespace

std::string displayKey(std::string_view name) {
    if (name.empty()) return "";
    if (name.substr(0, kSocketFolder.size()) == kSocketFolder)
        if (auto n = displayNumber(name.substr(kSocketFolder.size()))) return ":" + *n;
    const auto slash = name.rfind('/');
    const std::string protocol =
        slash == std::string_view::npos ? "" : lower(name.substr(0, slash));
    const std::string_view rest = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // The last colon, because an IPv6 host has colons of its own: "::1:0" splits into host "::1"
    // and number "0", giving "localhost:0".
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) return std::string(name);
    const auto number = displayNumber(rest.substr(colon + 1));
    if (!number) return std::string(name);
    std::string host = lower(rest.substr(0, colon));
    // Must come before the TCP case, which would turn the empty host of ":1" into "localhost".
    // With the protocol "unix" the host is ignored.
    if (protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix")))
        return ":" + *number;
    if (protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6") {
        if (host.empty() || isLoopback(host)) host = "localhost";
        return host + ":" + *number;
    }
    return protocol + "/" + host + ":" + *number;
}

}  // namespace kw::qt
