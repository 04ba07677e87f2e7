// Where the tick finds the pointer when the X server cannot say.
//
// Under XWayland the X server knows the pointer only while it is over an X
// window; over a native Wayland window it keeps the last place it saw. On
// KDE Plasma and GNOME the compositor itself tells the program where the
// pointer is (a KWin script, a GNOME Shell extension of the program's own),
// pushing each change over D-Bus: the tick reads the last value and never
// waits for the bus, and a resting fish still wakes on the pointer's first
// move and not before. Where the compositor cannot answer, the X server's
// pointer stays, and the user is told once why and what to do.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/platform.h"

namespace kw::wayland {

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // The pointer on the X root window, as last reported; nothing while the
    // compositor has not answered (or stopped answering): ask the X server.
    virtual std::optional<Point> position() const = 0;
};

// The source this desktop offers; null on X11, or where the X server is all
// there is. `moved` is called at each reported move of the pointer.
std::unique_ptr<PointerSource> openPointerSource(std::function<void()> moved);

}  // namespace kw::wayland
