#include "platform/linux/qt/qt_tray.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <utility>

#include "platform/linux/qt/qt_focus.h"
#include "platform/linux/qt/qt_icon.h"
#include "platform/linux/qt/qt_text.h"

namespace kw::qt {

Tray::Tray(Events& events, QMenu& menu, std::function<Point()> pointer)
    : events_(events), pointer_(std::move(pointer)) {
    icon_.setIcon(applicationIcon());
    // A StatusNotifier host shows this menu itself on a right click. Under
    // XEmbed Qt pops it on the right press as well, and then reports Context:
    // the core's own popupMenu finds it open and leaves it (one menu).
    icon_.setContextMenu(&menu);
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onActivated(reason); });
    qApp->installEventFilter(this);
}

void Tray::show(const std::string& tip) {
    icon_.setToolTip(text(tip));
    // hide() first: adding again (the tray host came back) must dock anew.
    icon_.hide();
    icon_.show();
}

void Tray::hide() { icon_.hide(); }

// A right press on the icon that Qt's XEmbed icon never sees as one: caught
// on its way to the window that gets it.
// - While a menu is open it holds the pointer, so the press goes to the menu,
//   which closes on it, and Qt does not hand it on to the icon (Qt 6.4 in
//   tint2). The press is taken here: the menu goes, and the core opens it
//   anew at the press, as on Windows.
// - Qt makes a right press that comes within the double-click time of the
//   one before it a double-click, for which the icon opens no menu and
//   reports nothing (a right press soon after a menu was dismissed).
// - Just after the settings window closed, Qt's own menu for the press
//   would be closed at once by the application going inactive: the press is
//   taken here too, and the core's menu opens once that is over (qt_focus.h).
bool Tray::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) ||
        !watched->isWindowType())
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton || !icon_.isVisible() ||
        !icon_.geometry().contains(mouse->globalPosition().toPoint()))
        return false;
    // Qt follows the press it makes a double-click of with that double-click.
    const bool afterTaken = std::exchange(pressTaken_, false);
    if (afterTaken && type == QEvent::MouseButtonDblClick) return true;
    QWidget* open = QApplication::activePopupWidget();
    if ((open || focusLeaving()) && type == QEvent::MouseButtonPress) {
        if (open) open->close();
        pressTaken_ = true;
        events_.onTrayContextMenu(pointer_());
        return true;
    }
    if (type == QEvent::MouseButtonDblClick) events_.onTrayContextMenu(pointer_());
    return false;
}

void Tray::onActivated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        // A StatusNotifier host reports every click as Trigger: two within
        // the double-click time are a double-click.
        if (lastTrigger_.isValid() &&
            lastTrigger_.elapsed() <= QApplication::doubleClickInterval()) {
            lastTrigger_.invalidate();
            events_.onTray(TrayInput::DoubleClick);
            return;
        }
        lastTrigger_.start();
        events_.onTray(TrayInput::Click);
        return;
    case QSystemTrayIcon::DoubleClick:  // XEmbed only
        lastTrigger_.invalidate();
        events_.onTray(TrayInput::DoubleClick);
        return;
    case QSystemTrayIcon::Context:  // XEmbed only, on the right press
        events_.onTrayContextMenu(pointer_());
        return;
    default: return;
    }
}

}  // namespace kw::qt
