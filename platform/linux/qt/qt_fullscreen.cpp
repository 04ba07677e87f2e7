#include "platform/linux/qt/qt_fullscreen.h"

#include <QGuiApplication>
#include <QWindow>

#include "platform/linux/x11/x11_fish_window.h"

// Xlib after Qt: its macros would break Qt's headers.
#include "platform/linux/x11/x11_fullscreen_watch.h"

namespace kw::qt {

namespace {

// A window Qt made, as the window manager names it (the client window).
bool isQtWindow(Window window) {
    for (const QWindow* w : QGuiApplication::allWindows())
        if (w->handle() != nullptr && static_cast<Window>(w->winId()) == window) return true;
    return false;
}

}  // namespace

FullScreenFollow::FullScreenFollow(x11::FishWindow& fish, Events& events)
    : fish_(fish), events_(events) {}

FullScreenFollow::~FullScreenFollow() { fish_.setEventFilter(nullptr); }

void FullScreenFollow::start() {
    if (watch_) return;
    const Window fishWindow = fish_.window();
    watch_ = std::make_unique<x11::FullScreenWatch>(
        fish_.display(), [this](bool fullScreen) { events_.onFullScreenChanged(fullScreen); },
        [fishWindow](Window w) { return w == fishWindow || isQtWindow(w); });
    fish_.setEventFilter(
        [watch = watch_.get()](const XEvent& event) { return watch->handle(event); });
    watch_->start();
}

}  // namespace kw::qt
