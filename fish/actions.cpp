// Sleep and wake, quit, drag and the menu items of the fish window.
// Asleep means the movement timer is disabled; the mark shows exactly then.
#include "fish/fish_window.h"

namespace kw {

void TForm1::sleepToggle() {
    if (Timer1.enabled()) {
        Timer1.setEnabled(false);
        show(Pose::FishLS, true);
    } else {
        Timer1.setEnabled(true);
        MoveRight = 0;
        show(Pose::FishL, false);
    }
}

void TForm1::MoveFishClick() { sleepToggle(); }
void TForm1::ZzzClick() { MoveFishClick(); }
void TForm1::S1Click() { MoveFishClick(); }
void TForm1::C1Click() { showSettings_(); }

// The click of the double-click's first release has already toggled sleep, so
// the toggle at the end puts the fish back as it was when the question is
// declined.
void TForm1::MoveFishDblClick() {
    if (DblClickDead == 1) {
        Close();
        return;
    }
    if (platform_.ask(kQuitQuestion)) Close();
    sleepToggle();
}

void TForm1::ZzzDblClick() { MoveFishDblClick(); }

void TForm1::ZzzMouseDown(MouseButton button) {
    if (button != MouseButton::Left) return;
    // The window system owns the mouse until the button is released; that
    // release is no click.
    clicks_.cancel();
    platform_.fishStartDrag();
}

void TForm1::Exit1Click() {
    if (platform_.ask(kQuitQuestion)) Close();
}

void TForm1::Close() {
    if (closed_) return;
    closed_ = true;
    platform_.fishClose();
}

}  // namespace kw
