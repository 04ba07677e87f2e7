#include "platform/linux/qt/qt_focus.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace kw::qt {

bool focusLeaving() {
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus != nullptr && !focus->isVisible();
}

void whenFocusSettled(QObject* context, std::function<void()> then) {
    if (!focusLeaving()) {
        then();
        return;
    }
    // The plugin waits 100 ms; the second is a bound should it never decide.
    auto* guard = new QTimer(context);
    guard->setSingleShot(true);
    auto once = [guard, then = std::move(then)] {
        if (!guard->isActive()) return;  // ran already
        guard->stop();
        guard->deleteLater();
        then();
    };
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, guard, once);
    QObject::connect(guard, &QTimer::timeout, guard, [guard, once] {
        guard->start();  // once() runs only while the guard is active
        once();
    });
    guard->start(1000);
}

}  // namespace kw::qt
