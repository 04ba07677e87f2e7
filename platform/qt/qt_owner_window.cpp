#include "platform/qt/qt_owner_window.h"

#include <QCloseEvent>

#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_x11.h"

namespace kw::qt {

// One pixel at the screen's corner, borderless, never focused (no input
// hint), with an empty outline: a window manager lists it like any window
// and nothing of it is drawn or hit. A fixed size keeps tiling window
// managers from giving it a tile.
OwnerWindow::OwnerWindow(Events& events, const std::string& title)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      events_(events) {
    setWindowTitle(text(title));
    setWindowIcon(applicationIcon());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(1, 1);
    move(0, 0);
}

void OwnerWindow::showEntry() {
    clearOutline(*this);
    show();
}

void OwnerWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    events_.onEndSession();
}

}  // namespace kw::qt
