// Which compositor can tell where the pointer is, from the session's
// variables, and how its positions map to the X server's root window.
// Plain C++: no Qt, no D-Bus, so it can be tested alone.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace kw::wayland {

// Where the pointer position comes from. X11 is the X server's own answer:
// right on an X11 desktop; under XWayland it only follows the pointer while
// it is over an X window.
enum class PointerFrom {
    X11,
    KWin,         // KDE Plasma: a KWin script pushes the position
    GnomeShell,   // GNOME: the program's Shell extension signals it
    Unsupported,  // a Wayland desktop with no way to ask (Sway, unknown ones)
};

// What the variables say; `hasOwner` tells whether a D-Bus name has an owner
// on the session bus (asked only for desktops that name it). The variable
// KETTLEWING_POINTER_SOURCE=x11|kwin|gnome forces a choice.
PointerFrom choosePointerFrom(const std::function<const char*(const char*)>& env,
                              const std::function<bool(const char*)>& hasOwner);

struct Extent {
    int width = 0;
    int height = 0;
};

// A size the compositor reported: nothing ({0, 0}) unless both sides are
// finite, positive and no larger than an X screen can be.
Extent extentOf(double width, double height);

// A position in the compositor's logical space (of size `from`) on the X
// server's root window (of size `root`): XWayland may count in device pixels
// where the compositor counts in logical ones. One factor for the whole
// screen, so it holds while every output has the same scale. The result lies
// on the root window (on the X screen's coordinates while its size is not
// known); nothing when x or y is not a finite number.
std::optional<Point> toRoot(double x, double y, Extent from, Extent root);

}  // namespace kw::wayland
