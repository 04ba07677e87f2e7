// The program's own window, as the Windows build has its owner window: it
// owns the settings window and the boxes (they are transient for it), and
// is the program's one taskbar entry when it has one (NoTaskTray=1), titled
// with the application title and carrying the application icon. Without a
// taskbar entry it asks to be left out of the taskbar and pager. Nothing of
// it shows on the screen and it takes no input. The fish and the windows it
// owns are never in the taskbar, so the program has this one entry, or
// none, whichever of its windows are open.
//
// A real window to be transient for matters: a dialog transient for no
// managed window gets a taskbar button of its own from mutter, whatever it
// asks.
#pragma once

#include <QWidget>
#include <string>

#include "platform/events.h"

namespace kw::qt {

class OwnerWindow final : public QWidget {
public:
    OwnerWindow(Events& events, const std::string& title, bool taskbarEntry);

    // Maps it without taking the focus.
    void showEntry();

protected:
    // Closed from the taskbar: the program ends as on a quit.
    void closeEvent(QCloseEvent* event) override;

private:
    Events& events_;
    bool taskbarEntry_;
};

}  // namespace kw::qt
