// The notification-area icon: what the user's input on it does, and its
// return after the taskbar restarts.
#include "fish/fish.h"

namespace kw {

void Fish::trayInput(TrayInput input) {
    switch (input) {
    case TrayInput::DoubleClick:
        platform_.fishForeground();
        // A settings window that is already open is neither raised nor reloaded.
        showSettings_();
        return;
    case TrayInput::Click: return;
    }
}

// The menu opens at the pointer, with the fish brought forward.
void Fish::trayContextMenu(Point screen) {
    platform_.fishForeground();
    platform_.popupMenu(screen);
}

// The shell forgets every icon when the taskbar restarts.
void Fish::taskbarCreated() {
    if (trayIconShown_) platform_.trayShow(std::string(kAppName));
}

}  // namespace kw
