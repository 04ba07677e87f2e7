// Raw mouse input on the fish window, sorted into the picture controls'
// events. The mark lies over the fish and takes the mouse over its whole
// rectangle while it shows.
#include "fish/fish_window.h"

namespace kw {

TForm1::Target TForm1::hitTest(Point p) const {
    if (zzzVisible_ && zzzRect(pictures_).contains(p.x, p.y)) return Target::Zzz;
    if (kMoveFishRect.contains(p.x, p.y)) return Target::MoveFish;
    return Target::None;
}

void TForm1::mouseDown(MouseButton button, Point local, bool isDouble) {
    const Target target = hitTest(local);
    if (target == Target::None) return;
    if (button == MouseButton::Left && clicks_.press(target, isDouble)) {
        if (target == Target::Zzz)
            ZzzDblClick();
        else
            MoveFishDblClick();
        // The double-click's own press reaches the mark's mouse-down too,
        // if the mark is still there for it.
        if (target != Target::Zzz || !zzzVisible_ || closed_) return;
    }
    if (target == Target::Zzz) ZzzMouseDown(button);
}

void TForm1::mouseUp(MouseButton button, Point local) {
    if (button != MouseButton::Left) return;
    const Target target = hitTest(local);
    if (!clicks_.release(target)) return;
    if (target == Target::Zzz)
        ZzzClick();
    else
        MoveFishClick();
}

void TForm1::dragged(Point topLeft) {
    left_ = topLeft.x;
    top_ = topLeft.y;
}

}  // namespace kw
