#include "platform/linux/wayland/wayland_pointer_compositor.h"

#include <QDBusPendingCallWatcher>
#include <QGuiApplication>

#include <X11/Xlib.h>

namespace kw::wayland {

namespace {

// Asked again only when the compositor's size changes: the root window
// follows the outputs.
Extent rootSize() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) return {};
    Display* display = x11->display();
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border,
                      &depth))
        return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

CompositorPointer::CompositorPointer(std::function<void()> moved)
    : bus_(QDBusConnection::sessionBus()), moved_(std::move(moved)) {}

// What arrives over the bus is checked: a position that is no number is
// dropped, one off the desktop is brought onto its edge.
void CompositorPointer::report(double x, double y, Extent compositor) {
    if (compositor.width != compositor_.width || compositor.height != compositor_.height) {
        compositor_ = compositor;
        root_ = rootSize();
    }
    const std::optional<Point> at = toRoot(x, y, compositor_, root_);
    if (!at) return;
    last_ = at;
    moved_();
}

void CompositorPointer::call(const QDBusMessage& message,
                             std::function<void(const QDBusMessage&)> then) {
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, kAnswerWithinMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, then] {
        then(watcher->reply());
        watcher->deleteLater();
    });
}

}  // namespace kw::wayland
