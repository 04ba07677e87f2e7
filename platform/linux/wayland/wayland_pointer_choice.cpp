/*
 * Picks the source of the pointer position from the environment, and converts positions a
 * compositor reports to root window pixels. choosePointerFrom tries a forced choice first, then
 * the session type, then the desktop together with its bus name. extentOf reduces an unusable size
 * to {0, 0}, which toRoot takes as unknown and then leaves the position unscaled.
 */
#include "platform/linux/wayland/wayland_pointer_choice.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kw::wayland {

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
        // Any other non-empty value, a misspelt one too, means X11.
        return PointerFrom::X11;
    }
    const char* type = env("XDG_SESSION_TYPE");
    const bool wayland = nonEmpty(env("WAYLAND_DISPLAY")) || (type && sameText(type, "wayland"));
    if (!wayland) return PointerFrom::X11;
    const char* desktop = env("XDG_CURRENT_DESKTOP");
    // The desktop's name is not enough: with no owner on the bus the choice falls through to
    // Unsupported.
    if (desktopIs(desktop, "KDE") && hasOwner("org.kde.KWin")) return PointerFrom::KWin;
    if (desktopIs(desktop, "GNOME") && hasOwner("org.gnome.Shell")) return PointerFrom::GnomeShell;
    return PointerFrom::Unsupported;
}

namespace {

// X coordinates are 16-bit.
constexpr double kLargestScreen = 32767;

bool known(Extent e) { return e.width > 0 && e.height > 0; }

}  // namespace

Extent extentOf(double width, double height) {
    const auto side = [](double v) { return std::isfinite(v) && v >= 1 && v <= kLargestScreen; };
    if (!side(width) || !side(height)) return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Point> toRoot(double x, double y, Extent from, Extent root) {
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    if (known(from) && known(root)) {
        // From a width of 1920 to a root of 3840, x = 960 becomes 960 * 3840 / 1920 = 1920.
        x = x * root.width / from.width;
        y = y * root.height / from.height;
    }
    const double right = known(root) ? root.width - 1 : kLargestScreen;
    const double bottom = known(root) ? root.height - 1 : kLargestScreen;
    const double left = known(root) ? 0 : -kLargestScreen - 1;
    // Clamped before rounding, so that a huge finite value still fits an int. `left` is the lower
    // bound of y as well: 0, or -32768 while the root's size is unknown.
    return Point{static_cast<int>(std::lround(std::clamp(x, left, right))),
                 static_cast<int>(std::lround(std::clamp(y, left, bottom)))};
}

}  // namespace kw::wayland
