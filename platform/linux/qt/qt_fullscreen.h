// The Linux build's full-screen watch: the X11 watch on the fish window's
// own connection, fed from its event pump, telling the program each change.
// The program's own windows never count: the fish, and every window Qt made
// for it (the settings window, the boxes, the menus).
#pragma once

#include <memory>

#include "platform/events.h"

namespace kw::x11 {
class FishWindow;
class FullScreenWatch;
}  // namespace kw::x11

namespace kw::qt {

class FullScreenFollow final {
public:
    // `fish` must outlive this.
    FullScreenFollow(x11::FishWindow& fish, Events& events);
    ~FullScreenFollow();
    FullScreenFollow(const FullScreenFollow&) = delete;
    FullScreenFollow& operator=(const FullScreenFollow&) = delete;

    // Starts watching; Events::onFullScreenChanged at once when a full-screen
    // window has the focus already.
    void start();

private:
    x11::FishWindow& fish_;
    Events& events_;
    std::unique_ptr<x11::FullScreenWatch> watch_;
};

}  // namespace kw::qt
