#include "platform/qt/qt_tray.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include "platform/qt/qt_text.h"
#include "res/embedded.h"

namespace kw::qt {

namespace {

QIcon applicationIcon() {
    QIcon icon;
    for (const std::string_view& png : res::kIconPng) {
        QPixmap pixmap;
        if (pixmap.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                static_cast<uint>(png.size()), "PNG"))
            icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

Tray::Tray(Events& events, QMenu& menu) : events_(events) {
    icon_.setIcon(applicationIcon());
    // A StatusNotifier host shows this menu itself on a right click. Under
    // XEmbed Qt pops it on the right press as well, and then reports Context:
    // the core's own popupMenu finds it open and leaves it (one menu).
    icon_.setContextMenu(&menu);
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onActivated(reason); });
}

void Tray::show(const std::string& tip) {
    icon_.setToolTip(text(tip));
    // hide() first: adding again (the tray host came back) must dock anew.
    icon_.hide();
    icon_.show();
}

void Tray::hide() { icon_.hide(); }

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
        events_.onTray(TrayInput::ContextRequest);
        return;
    default:
        return;
    }
}

}  // namespace kw::qt
