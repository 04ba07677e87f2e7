// The notification-area icon. Qt speaks XEmbed to a tray host such as tint2,
// or StatusNotifier over D-Bus when a watcher runs; the two report different
// signals, translated here into the program's own tray input.
// When the XEmbed tray host restarts, Qt's xcb plugin sees the new owner of
// _NET_SYSTEM_TRAY_S<n> and docks the icon again by itself (checked with
// tint2 killed and restarted), so onTaskbarCreated is never needed here.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

#include "platform/events.h"

class QMenu;

namespace kw::qt {

class Tray final : public QObject {
public:
    // `pointer` tells where the pointer is, in the X server's pixels: the
    // menu opens there.
    Tray(Events& events, QMenu& menu, std::function<Point()> pointer);

    void show(const std::string& tip);
    void hide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    Events& events_;
    std::function<Point()> pointer_;
    QSystemTrayIcon icon_;
    QElapsedTimer lastTrigger_;
    bool pressTaken_ = false;  // the last right press on the icon was taken by eventFilter
};

}  // namespace kw::qt
