// The order in which a picture control gets its mouse events:
//  - the control that takes a left press keeps the mouse until the release;
//    a release inside that control's own rectangle is its click;
//  - a double-click on the second press, and no click on the second release;
//  - no click from a release that ends a drag, nor from one a modal box
//    swallowed: nothing pending outlives a double-click or a cancel.
#pragma once

namespace kw {

template <typename Target>
class ClickOrder {
public:
    // A left press on `target`. True when it is the double-click's second press.
    bool press(Target target, bool isDouble) {
        pending_ = !isDouble;
        pressed_ = target;
        return isDouble;
    }

    // The control that took the last left press.
    Target pressed() const { return pressed_; }

    // The left release; `insidePressed`: it lies within the pressed control's
    // rectangle. True when it is a click on that control.
    bool release(bool insidePressed) {
        const bool click = pending_ && insidePressed;
        pending_ = false;
        return click;
    }

    void cancel() { pending_ = false; }

private:
    bool pending_ = false;
    Target pressed_{};
};

}  // namespace kw
