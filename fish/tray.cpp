// The notification-area icon: added at creation unless NoTaskTray is set,
// removed at destruction, added again when the taskbar comes back.
#include "fish/fish_window.h"
#include "platform/events.h"

namespace kw {

void TForm1::AddTrayIcon() {
    if (TrayIconShown) return;
    TrayIconData = kw::TrayIconData{};
    platform_.trayAdd(TrayIconData);
    TrayIconShown = true;
}

void TForm1::DeleteTrayIcon() {
    if (!TrayIconShown) return;
    platform_.trayDelete(TrayIconData);
    TrayIconShown = false;
}

void TForm1::WndProcTaskTray(int mouseMessage) {
    switch (mouseMessage) {
    case kWmLButtonDblClk:
        platform_.fishForeground();
        showSettings_();
        break;
    case kWmRButtonDown:
        platform_.fishForeground();
        platform_.popupMenu(platform_.cursorPos());
        break;
    default:
        break;
    }
}

// The shell forgets every icon when the taskbar restarts.
void TForm1::TaskbarCreated() {
    if (TrayIconShown) platform_.trayAdd(TrayIconData);
}

}  // namespace kw
