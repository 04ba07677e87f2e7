// The order in which a picture control gets its mouse events:
//  - a click on the first release, when the release is over the control that
//    got the press;
//  - a double-click on the second press, and no click on the second release;
//  - no click from a release that ends a drag, nor from one a modal box
//    swallowed: nothing pending outlives a double-click or a cancel.
#pragma once

namespace kw {

enum class MouseButton { Left, Right, Middle };

template <typename Target>
class ClickOrder {
public:
    // A left press on `target`. True when it is the double-click's second press.
    bool press(Target target, bool isDouble) {
        pending_ = !isDouble;
        pressed_ = target;
        return isDouble;
    }

    // A left release over `target` (or over nothing). True when it is a click
    // on `target`.
    bool release(Target target) {
        const bool click = pending_ && pressed_ == target;
        pending_ = false;
        return click;
    }

    void cancel() { pending_ = false; }

private:
    bool pending_ = false;
    Target pressed_{};
};

}  // namespace kw
