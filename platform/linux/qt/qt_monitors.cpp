#include "platform/linux/qt/qt_monitors.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/linux/qt/qt_screen_scale.h"

namespace kw::qt {

MonitorsFollow::MonitorsFollow(Events& events) : events_(events) {
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    connect(&settle_, &QTimer::timeout, this, &MonitorsFollow::tell);
    for (QScreen* screen : QGuiApplication::screens()) follow(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        follow(screen);
        settle_.start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { settle_.start(); });
}

void MonitorsFollow::follow(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { settle_.start(); });
}

// In the X server's pixels, as the fish window is placed. With no output
// left Qt keeps a stand-in screen that may have no size: no monitor.
void MonitorsFollow::tell() {
    std::vector<Rect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        if (const Rect r = serverRect(screen); r.w > 0 && r.h > 0) monitors.push_back(r);
    events_.onMonitorsChanged(monitors);
}

}  // namespace kw::qt
