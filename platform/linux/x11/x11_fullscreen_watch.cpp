#include "platform/linux/x11/x11_fullscreen_watch.h"

#include <algorithm>
#include <utility>

#include <X11/Xatom.h>

#include "platform/linux/x11/x11_xlib.h"

namespace kw::x11 {

FullScreenWatch::FullScreenWatch(Display* display, Callback onChange, IsOwnWindow isOwn)
    : display_(display), root_(DefaultRootWindow(display)), onChange_(std::move(onChange)),
      isOwn_(std::move(isOwn)) {}

// On the root window only what the watch added is taken back: the owner may
// have changed its own selection there since.
FullScreenWatch::~FullScreenWatch() {
    if (!started_) return;
    selectOnActive(0);
    ErrorTrap trap(display_);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, root_, &attributes))
        XSelectInput(display_, root_,
                     attributes.your_event_mask & ~(PropertyChangeMask & ~rootMaskBefore_));
    trap.release();
}

void FullScreenWatch::start() {
    if (started_) return;
    started_ = true;
    const char* names[AtomCount] = {"_NET_ACTIVE_WINDOW", "_NET_WM_STATE",
                                    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN"};
    XInternAtoms(display_, const_cast<char**>(names), AtomCount, False, atoms_);
    // An X client has one event mask per window: the owner's own selection
    // on the root window is kept, ours added to it.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, root_, &attributes))
        rootMaskBefore_ = attributes.your_event_mask;
    XSelectInput(display_, root_, rootMaskBefore_ | PropertyChangeMask);
    update(true);
}

bool FullScreenWatch::handle(const XEvent& event) {
    if (!started_) return false;
    // Before anything changes: whether the event came only because we asked.
    const bool ours = askedOnlyByUs(event);
    switch (event.type) {
    case PropertyNotify: {
        const XPropertyEvent& e = event.xproperty;
        const bool activeChanged = e.window == root_ && e.atom == atoms_[NetActiveWindow];
        const bool stateChanged =
            e.window == active_ && active_ != 0 && e.atom == atoms_[NetWmState];
        if (activeChanged || stateChanged) update(activeChanged);
        break;
    }
    case DestroyNotify:
        // Selected only while the active window is full-screen: its closing
        // is then an answer of its own, whenever the window manager names
        // the next active window.
        if (active_ == 0 || event.xdestroywindow.window != active_) break;
        activeMask_ = 0;  // a window that is gone selects nothing
        active_ = 0;
        update(false);
        break;
    default: break;
    }
    return ours;
}

// The root window's property changes, unless the owner asked for them too,
// and every event of a window that is not the owner's: the owner selects
// nothing on other windows, so those came from our selection, on the active
// window (its moves and resizes come with its closing) or on one that was
// active until a moment ago (its unmap and end, queued before we let go).
bool FullScreenWatch::askedOnlyByUs(const XEvent& event) const {
    // Only the kinds the watch selects: a generic event (XInput 2's) names
    // no window where xany has one.
    switch (event.type) {
    case PropertyNotify:
    case ConfigureNotify:
    case DestroyNotify:
    case UnmapNotify:
    case MapNotify:
    case ReparentNotify:
    case GravityNotify:
    case CirculateNotify: break;
    default: return false;
    }
    const Window window = event.xany.window;  // the window the event was selected on
    if (window == root_)
        return event.type == PropertyNotify && (rootMaskBefore_ & PropertyChangeMask) == 0;
    if (window == 0) return false;
    if (window == active_ && activeMask_ != 0) return true;
    return isOwn_ && !isOwn_(window);
}

// The whole answer again, from the server's present state. Every change of
// the active window and of its state leads here.
void FullScreenWatch::update(bool activeChanged) {
    const Window active = readActiveWindow();
    if (active != active_) {
        selectOnActive(0);
        active_ = active;
    } else if (activeChanged) {
        // The same id again may name another window: a window manager can
        // leave a closed window's id as the active one (openbox does), and
        // the X server gives ids out anew. Selected again, to be sure.
        activeMask_ = 0;
    }
    if (active_ == 0 || (isOwn_ && isOwn_(active_))) {
        tell(false);
        return;
    }
    // Its state is read after its changes are selected, so that a change
    // made in between is reported, not lost. Its closing matters only while
    // it is full-screen: the moves and resizes that come with DestroyNotify's
    // selection are not asked for otherwise.
    bool full = selectOnActive(activeMask_ | PropertyChangeMask) && hasFullScreenState(active_);
    full = selectOnActive(full ? PropertyChangeMask | StructureNotifyMask : PropertyChangeMask) &&
           full;
    tell(full);
}

// The root window is no window to watch: a desktop names it when nothing
// has the focus, and a selection on it would replace the one on the root
// that the watch itself lives by.
Window FullScreenWatch::readActiveWindow() const {
    const auto items = readProperty(display_, root_, atoms_[NetActiveWindow], XA_WINDOW, 1);
    const Window active = items.empty() ? 0 : static_cast<Window>(items.front());
    return active == root_ ? 0 : active;
}

bool FullScreenWatch::hasFullScreenState(Window window) const {
    const auto states = readProperty(display_, window, atoms_[NetWmState], XA_ATOM);
    const auto has = [&states](Atom a) {
        return std::find(states.begin(), states.end(), a) != states.end();
    };
    return has(atoms_[NetWmStateFullscreen]) && !has(atoms_[NetWmStateHidden]);
}

// Our selection on the active window; false when the window is gone, and
// then nothing is selected.
bool FullScreenWatch::selectOnActive(long mask) {
    if (active_ == 0 || mask == activeMask_) return true;
    ErrorTrap trap(display_);
    XSelectInput(display_, active_, mask);
    const bool done = trap.release();
    activeMask_ = done ? mask : 0;
    return done;
}

void FullScreenWatch::tell(bool fullScreen) {
    if (fullScreen == told_) return;
    told_ = fullScreen;
    if (onChange_) onChange_(fullScreen);
}

}  // namespace kw::x11
