// The notification-area icon. Qt speaks XEmbed to a tray host such as tint2,
// or StatusNotifier over D-Bus when a watcher runs; the two report different
// signals, translated here into the Windows mouse messages the core expects.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSystemTrayIcon>

#include "platform/events.h"

class QMenu;

namespace kw::qt {

class Tray final : public QObject {
public:
    Tray(Events& events, QMenu& menu);

    void add(const TrayIconData& data);
    void remove();

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    Events& events_;
    QSystemTrayIcon icon_;
    QElapsedTimer lastTrigger_;
};

}  // namespace kw::qt
