#include "platform/linux/qt/qt_screen_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

#include "platform/linux/x11/x11_desktop_scale.h"

#include <X11/Xlib.h>

namespace kw::qt {

// The resources as the server had them when Qt connected.
int desktopScale() {
    static const int scale = [] {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        const char* resources =
            x11 && x11->display() ? XResourceManagerString(x11->display()) : nullptr;
        return x11::desktopScaleFrom(resources ? resources : "", std::getenv("GDK_SCALE"),
                                     std::getenv("QT_SCALE_FACTOR"));
    }();
    return scale;
}

// Qt keeps each screen's top-left corner where the server has it and scales
// the rest of the screen from there.
Rect serverRect(const QScreen* screen) {
    const QRect g = screen->geometry();
    const QSize size = g.size() * screen->devicePixelRatio();
    return {g.x(), g.y(), size.width(), size.height()};
}

QScreen* screenAtServerPoint(Point p) {
    for (QScreen* screen : QGuiApplication::screens())
        if (serverRect(screen).contains(p.x, p.y)) return screen;
    return QGuiApplication::primaryScreen();
}

QPoint toQtPoint(Point p) {
    QScreen* screen = screenAtServerPoint(p);
    if (screen == nullptr) return {p.x, p.y};
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    return origin + QPoint(qRound((p.x - origin.x()) / ratio), qRound((p.y - origin.y()) / ratio));
}

}  // namespace kw::qt
