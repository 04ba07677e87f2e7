// The fish window's connection in Qt's loop: its events read as they come
// and handed to the handler of each.
#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QSocketNotifier>

#include "platform/linux/posix/posix_signals.h"

// Xlib after Qt: its macros (None, Bool, Status...) would break Qt's headers.
#include "platform/linux/x11/x11_fish_window_state.h"

namespace kw::x11 {

void FishWindow::X::watchConnection() {
    notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [this] { drain(); });
    // A round trip (a property, the pointer) may read events into Xlib's
    // queue, where the descriptor no longer shows them: look before the loop
    // sleeps. Reading the queue's length costs no system call.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     notifier.get(), [this] {
                         if (QLength(display) > 0) postDrain();
                     });
}

void FishWindow::X::postDrain() {
    if (drainPosted) return;
    drainPosted = true;
    QMetaObject::invokeMethod(
        notifier.get(),
        [this] {
            drainPosted = false;
            drain();
        },
        Qt::QueuedConnection);
}

// An end signal goes before whatever input is still queued: the drain
// stops, and the loop gets to the signal's pipe.
void FishWindow::X::drain() {
    while (!posix::endSignalCame() && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        dispatch(event);
    }
}

void FishWindow::X::dispatch(XEvent& event) {
    if (filter && filter(event)) return;
    switch (event.type) {
    case ButtonPress: onButtonPress(event.xbutton); break;
    case ButtonRelease: onButtonRelease(event.xbutton); break;
    case MotionNotify: onMotion(event.xmotion); break;
    case ConfigureNotify: onConfigure(event.xconfigure); break;
    case ReparentNotify: onReparent(event.xreparent); break;
    case ClientMessage: onClientMessage(event.xclient); break;
    case GenericEvent: onGenericEvent(event.xcookie); break;
    default: break;
    }
}

}  // namespace kw::x11
