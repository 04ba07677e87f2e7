#include "platform/linux/qt/qt_owner_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "platform/linux/qt/qt_icon.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/linux/qt/qt_x11.h"

namespace kw::qt {

// One pixel in the middle of the main screen (where a window manager that
// keeps dialogs on their owner puts them), borderless, never focused (no
// input hint), with an empty outline: a window manager lists it like any
// window and nothing of it is drawn or hit. A fixed size keeps tiling
// window managers from giving it a tile.
OwnerWindow::OwnerWindow(Events& events, const std::string& title, bool taskbarEntry)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      events_(events), taskbarEntry_(taskbarEntry) {
    setWindowTitle(text(title));
    setWindowIcon(applicationIcon());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(1, 1);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center());
}

void OwnerWindow::showEntry() {
    clearOutline(*this);
    if (!taskbarEntry_) setSkipTaskbar(*this);
    show();
}

void OwnerWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    events_.onEndSession();
}

}  // namespace kw::qt
