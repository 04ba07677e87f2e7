// The notification-area icon: what the user's input on it does, and its
// return after the taskbar restarts.
#include "fish/fish_window.h"

namespace kw {

void FishWindow::trayInput(TrayInput input) {
    switch (input) {
    case TrayInput::DoubleClick:
        platform_.fishForeground();
        // A settings window that is already open is neither raised nor reloaded.
        showSettings_();
        return;
    case TrayInput::ContextRequest:
        platform_.fishForeground();
        platform_.popupMenu(platform_.cursorPos());
        return;
    case TrayInput::Click:
        return;
    }
}

// The shell forgets every icon when the taskbar restarts.
void FishWindow::taskbarCreated() {
    if (trayIconShown_) platform_.trayShow(std::string(kAppName));
}

}  // namespace kw
