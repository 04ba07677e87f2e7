// Mouse input on the fish window, sorted into the events of its two parts:
// the body (the whole window) and the sleep mark, which lies over it and takes
// the mouse over its whole rectangle while it shows.
#include "fish/fish.h"

namespace kw {

Rect Fish::rectOf(Target target) const {
    switch (target) {
    case Target::SleepMark: return sleepMarkRect(pictures_).scaled(scale_);
    case Target::Body: return kBodyRect.scaled(scale_);
    case Target::None: break;
    }
    return {};
}

Fish::Target Fish::hitTest(Point p) const {
    if (sleepMarkShown_ && rectOf(Target::SleepMark).contains(p.x, p.y)) return Target::SleepMark;
    if (rectOf(Target::Body).contains(p.x, p.y)) return Target::Body;
    return Target::None;
}

void Fish::mouseDown(MouseButton button, Point local, bool isDouble) {
    const Target target = hitTest(local);
    if (target == Target::None) return;
    if (button == MouseButton::Left) {
        const bool clickToggled = lastClickToggled_;
        lastClickToggled_ = false;
        if (clicks_.press(target, isDouble)) {
            quitByDoubleClick(clickToggled);
            // The double-click's own press reaches the mark's mouse-down too,
            // if the mark is still there for it.
            if (target != Target::SleepMark || !sleepMarkShown_ || closed_) return;
        }
    }
    if (target == Target::SleepMark) startDrag(button);
}

void Fish::mouseUp(MouseButton button, Point local) {
    if (button != MouseButton::Left) return;
    const Target pressed = clicks_.pressed();
    if (!clicks_.release(rectOf(pressed).contains(local.x, local.y))) return;
    // A click on the body or on the mark: both toggle sleep.
    toggleSleep();
    lastClickToggled_ = true;
}

void Fish::dragged(Point topLeft) { flight_.placeAt(topLeft); }

}  // namespace kw
