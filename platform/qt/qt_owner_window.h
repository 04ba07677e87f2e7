// The program's taskbar entry when it has one (NoTaskTray=1): a window of its
// own, titled with the application title and carrying the application icon,
// as the taskbar button of the Windows build belongs to its owner window.
// Nothing of it shows on the screen and it takes no input; the fish, the
// settings window and the boxes are left out of the taskbar, so the program
// has this one entry whichever of its windows are open.
#pragma once

#include <QWidget>
#include <string>

#include "platform/events.h"

namespace kw::qt {

class OwnerWindow final : public QWidget {
public:
    OwnerWindow(Events& events, const std::string& title);

    // Maps it without taking the focus.
    void showEntry();

protected:
    // Closed from the taskbar: the program ends as on a quit.
    void closeEvent(QCloseEvent* event) override;

private:
    Events& events_;
};

}  // namespace kw::qt
