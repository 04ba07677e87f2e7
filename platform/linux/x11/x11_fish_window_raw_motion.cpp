// The watch for the pointer's next move, by XInput 2's raw motion.
#include <QMetaObject>
#include <QSocketNotifier>

// Xlib after Qt: its macros (None, Bool, Status...) would break Qt's headers.
#include "platform/linux/x11/x11_fish_window_state.h"

#include <X11/extensions/XInput2.h>

namespace kw::x11 {

// Raw motion needs XInput 2. Asking for 2.2: from 2.1 on raw events reach us
// even while another client grabs the pointer (a menu, a drag).
void FishWindow::X::findXInput() {
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return;
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) == Success && major >= 2) xinputOpcode = opcode;
}

// Raw motion reports every move of a pointing device, wherever the pointer
// is, to a client that selects it on the root window. It is selected only
// while the program waits for a move, so that a resting fish gets no events
// at all. A pointer that a program warps is no device's move: it is seen at
// the next real one. Without XInput 2 the move is reported at once, and the
// fish ticks on as if the pointer never rested.
void FishWindow::watchPointerOnce() {
    X& x = *x_;
    if (x.watchingPointer) return;
    x.watchingPointer = true;
    if (x.xinputOpcode == 0) {
        QMetaObject::invokeMethod(
            x.notifier.get(), [&x] { x.reportPointerMoved(); }, Qt::QueuedConnection);
        return;
    }
    x.selectRawMotion(true);
}

void FishWindow::X::selectRawMotion(bool on) {
    unsigned char mask[XIMaskLen(XI_RawMotion)] = {};
    if (on) XISetMask(mask, XI_RawMotion);
    XIEventMask selection{XIAllMasterDevices, static_cast<int>(sizeof mask), mask};
    XISelectEvents(display, root, &selection, 1);
    XFlush(display);
}

void FishWindow::X::reportPointerMoved() {
    if (!watchingPointer) return;
    watchingPointer = false;
    events.onPointerMoved();
}

// The first raw motion ends the watch; more of the same burst find it over.
void FishWindow::X::onGenericEvent(const XGenericEventCookie& e) {
    if (e.extension != xinputOpcode || e.evtype != XI_RawMotion || !watchingPointer) return;
    selectRawMotion(false);
    reportPointerMoved();
}

}  // namespace kw::x11
