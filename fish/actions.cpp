// Sleep and wake, quit, drag and the menu items of the fish.
// Asleep means the movement timer is disabled; the mark shows exactly then.
#include "fish/fish.h"

namespace kw {

void Fish::toggleSleep() {
    if (timer.enabled()) {
        timer.setEnabled(false);
        show(Pose::EyesClosed, true);
    } else {
        // The period is kept: the next tick comes one period later and goes on
        // where the fish stopped, facing left until it re-aims.
        timer.setEnabled(true);
        flight_.faceLeft();
        show(Pose::FacingLeft, false);
    }
}

void Fish::openSettings() { showSettings_(); }

// `undoClick`: the click of the double-click's first release toggled sleep;
// toggling again puts the fish back as it was when the question is declined.
void Fish::quitByDoubleClick(bool undoClick) {
    if (isOn(settings_.dblClickDead)) {
        close();
        return;
    }
    if (platform_.ask(translated(kQuitQuestion))) close();
    if (undoClick) toggleSleep();
}

void Fish::quitFromMenu() {
    if (platform_.ask(translated(kQuitQuestion))) close();
}

void Fish::startDrag(MouseButton button) {
    if (button != MouseButton::Left) return;
    // The window system owns the mouse until the button is released; that
    // release is no click.
    clicks_.cancel();
    platform_.fishStartDrag();
}

// A press under way when the fish goes is forgotten: its release may never
// come (the window system moves no hidden window and drops its grab).
void Fish::setOutOfTheWay(bool out) {
    if (out == outOfTheWay_ || closed_) return;
    outOfTheWay_ = out;
    if (out) {
        clicks_.cancel();
        timer.setSuspended(true);
        platform_.fishHide();
    } else {
        platform_.fishShow();
        timer.setSuspended(false);
    }
}

void Fish::close() {
    if (closed_) return;
    closed_ = true;
    platform_.fishClose();
}

}  // namespace kw
