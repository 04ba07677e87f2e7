/*
 * Picks the source of the pointer position and scales positions into root coordinates. The
 * environment and the service lookup come in as functions, so the choice rests on their answers
 * alone. A forced source wins over everything, a session without signs of Wayland gets X11, and a
 * compositor is chosen when the desktop names it and its service has an owner.
 */
#include "platform/qt/qt_pointer_choice.h"

#include <cmath>
#include <string_view>

namespace kw::qt {

namespace {

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// XDG_CURRENT_DESKTOP is a colon-separated list ("ubuntu:GNOME").
bool desktopIs(const char* list, std::string_view name) {
    if (list == nullptr) return false;
    std::string_view rest(list);
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        // Without a colon, substr takes all that is left, so the last name is compared too.
        if (sameText(rest.substr(0, colon), name)) return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

bool nonEmpty(const char* s) { return s != nullptr && *s != '\0'; }

}  // namespace

PointerFrom choosePointerFrom(const std::function<const char*(const char*)>& env,
                              const std::function<bool(const char*)>& hasOwner) {
    if (const char* forced = env("KETTLEWING_POINTER_SOURCE"); nonEmpty(forced)) {
        if (sameText(forced, "kwin")) return PointerFrom::KWin;
        if (sameText(forced, "gnome")) return PointerFrom::GnomeShell;
        // Any other non-empty value, a misspelling included, means X11.
        return PointerFrom::X11;
    }
    const char* type = env("XDG_SESSION_TYPE");
    const bool wayland = nonEmpty(env("WAYLAND_DISPLAY")) || (type && sameText(type, "wayland"));
    if (!wayland) return PointerFrom::X11;
    const char* desktop = env("XDG_CURRENT_DESKTOP");
    if (desktopIs(desktop, "KDE") && hasOwner("org.kde.KWin")) return PointerFrom::KWin;
    if (desktopIs(desktop, "GNOME") && hasOwner("org.gnome.Shell")) return PointerFrom::GnomeShell;
    return PointerFrom::Unsupported;
}

Point toRoot(double x, double y, Extent from, Extent root) {
    // An empty size gives no scale, so the position is only rounded.
    if (from.width <= 0 || from.height <= 0 || root.width <= 0 || root.height <= 0)
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    // From 1920 wide to a 3840 wide root, x = 100.4 becomes 200.8 and rounds to 201.
    return {static_cast<int>(std::lround(x * root.width / from.width)),
            static_cast<int>(std::lround(y * root.height / from.height))};
}

}  // namespace kw::qt
