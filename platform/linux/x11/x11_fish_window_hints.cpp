// What the fish window tells the window manager and the compositor: its
// names, its size, no focus, no decorations, no shadow.
#include "platform/linux/x11/x11_fish_window_state.h"

#include <unistd.h>
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace kw::x11 {

namespace {

bool isAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

// Placed exactly where the program says, never resized by the user: the
// window manager places it at 0,0 on map, not by its own policy.
void FishWindow::X::setSizeHints() {
    XSizeHints sizeHints{};
    sizeHints.flags = PPosition | USPosition | PMinSize | PMaxSize;
    sizeHints.min_width = sizeHints.max_width = width;
    sizeHints.min_height = sizeHints.max_height = height;
    XSetWMNormalHints(display, window, &sizeHints);
}

void FishWindow::X::setProperties(const std::string& caption) {
    const Atom utf8 = atom(Utf8String);
    const auto* text = reinterpret_cast<const unsigned char*>(caption.c_str());
    const int length = static_cast<int>(caption.size());
    // WM_NAME in Latin-1 when it can be (older tools read only that).
    XChangeProperty(display, window, XA_WM_NAME, isAscii(caption) ? XA_STRING : utf8, 8,
                    PropModeReplace, text, length);
    XChangeProperty(display, window, atom(NetWmName), utf8, 8, PropModeReplace, text, length);

    XClassHint classHint{const_cast<char*>("kettlewing"), const_cast<char*>("Kettlewing")};
    XSetClassHint(display, window, &classHint);

    // The fish never takes the keyboard: no input hint, so a window manager
    // never gives it the focus, on a map nor on a click. WM_TAKE_FOCUS makes
    // the window one that decides for itself (and it declines, by doing
    // nothing): i3 gives the focus to a window without the input hint
    // unless the window takes part in that protocol.
    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = False;
    wmHints.initial_state = NormalState;
    XSetWMHints(display, window, &wmHints);

    setSizeHints();

    Atom protocols[2] = {atom(WmDeleteWindow), atom(WmTakeFocus)};
    XSetWMProtocols(display, window, protocols, 2);

    const long pid = getpid();
    XChangeProperty(display, window, atom(NetWmPid), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<unsigned char*>(host), static_cast<int>(strlen(host)));

    // Motif hints: no decorations (flags = decorations only).
    const long motif[5] = {2, 0, 0, 0, 0};
    const Atom motifAtom = atom(MotifWmHints);
    XChangeProperty(display, window, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
    const Atom normal = atom(NetWmWindowTypeNormal);
    XChangeProperty(display, window, atom(NetWmWindowType), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&normal), 1);

    // Mapped without any user action: window managers that place the focus
    // by the user's last input time (most of them) leave it where it is.
    const long never = 0;
    XChangeProperty(display, window, atom(NetWmUserTime), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&never), 1);
    // No compositor's shadow: it would be a dark rectangle around the
    // see-through part, or a blur along the outline. A window that draws its
    // own frame (frame extents of its own, all 0 here) gets none from
    // mutter, xfwm4 or KWin, nor from picom with its usual configuration;
    // picom always honours _COMPTON_SHADOW, read on the window it paints
    // (also on the window manager's frame: onReparent).
    const long noExtents[4] = {0, 0, 0, 0};
    XChangeProperty(display, window, atom(GtkFrameExtents), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(noExtents), 4);
    markNoShadow(window);
}

void FishWindow::X::markNoShadow(Window target) {
    const long noShadow = 0;
    XChangeProperty(display, target, atom(CompositorShadow), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&noShadow), 1);
}

// The window manager's frame around the fish, once it has put it in one: a
// compositor paints the frame, and reads its properties there. Only this
// one notice is asked for: the moves of every tick would come back too.
void FishWindow::X::onReparent(const XReparentEvent& e) {
    if (e.window != window) return;
    if (drag != Drag::System) XSelectInput(display, window, kBaseMask);
    if (e.parent == root) return;
    // Managed now, and placed where the program put it: i3 centres a
    // floating window when it maps it, whatever position it asks for.
    int left = 0, top = 0;
    rootPosition(left, top);
    if (left != placedLeft || top != placedTop) XMoveWindow(display, window, placedLeft, placedTop);
    ErrorTrap trap(display);  // the frame may be gone again
    Window frame = e.parent;
    for (;;) {
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, frame, &rootReturn, &parent, &children, &count)) break;
        if (children != nullptr) XFree(children);
        if (parent == root || parent == 0) break;
        frame = parent;
    }
    markNoShadow(frame);
    trap.release();
}

}  // namespace kw::x11
