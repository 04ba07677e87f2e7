#include "platform/qt/qt_fish_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QStyleHints>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

#include "platform/qt/qt_x11.h"

// Xlib after Qt: its macros (None, Bool, Status...) would break Qt's headers.
#include "platform/qt/qt_xlib.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/shape.h>

namespace kw::qt {

namespace {

constexpr long kBaseMask = ButtonPressMask | ButtonReleaseMask;

// _NET_WM_MOVERESIZE: move with the keyboard-less pointer, started by an
// application.
constexpr long kMoveResizeMove = 8;
constexpr long kSourceApplication = 1;

// One 8-bit channel into the bits of a TrueColor mask.
unsigned long channel(std::uint32_t value8, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = __builtin_ctzl(mask);
    const int bits = __builtin_popcountl(mask);
    const unsigned long v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return (v << shift) & mask;
}

unsigned long toPixel(const Visual* visual, std::uint32_t rgb) {
    return channel((rgb >> 16) & 0xff, visual->red_mask) |
           channel((rgb >> 8) & 0xff, visual->green_mask) | channel(rgb & 0xff, visual->blue_mask);
}

std::optional<MouseButton> toButton(unsigned button) {
    switch (button) {
    case Button1: return MouseButton::Left;
    case Button3: return MouseButton::Right;
    case Button2: return MouseButton::Middle;
    default: return std::nullopt;  // the wheel and the side buttons
    }
}

// A step of the window's creation failed: say which, as the error box will.
bool fail(std::string& failure, const std::string& what) {
    failure = "X11: " + what;
    return false;
}

bool isAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

struct FishWindow::X {
    Events& events;
    Display* display = nullptr;
    Window root = 0;
    Window window = 0;
    int width = 0;
    int height = 0;
    std::vector<Pixmap> pixmaps;
    std::vector<std::vector<XRectangle>> shapes;
    std::unique_ptr<QSocketNotifier> notifier;
    bool drainPosted = false;
    std::function<bool(const XEvent&)> filter;  // sees every event first
    std::string failure;  // why the creation failed

    // XInput2's major opcode; 0 when the server has no XInput 2.
    int xinputOpcode = 0;
    bool watchingPointer = false;
    bool above = true;  // always on top, but while a box is shown
    // Where the program last put the window's corner.
    int placedLeft = 0;
    int placedTop = 0;

    // Off: every move is our own. System: the window manager moves the
    // window (from startDrag until the next moveTo). Manual: no window
    // manager; we follow the mouse until the button is released.
    enum class Drag { Off, System, Manual };
    Drag drag = Drag::Off;
    int grabOffsetX = 0;
    int grabOffsetY = 0;

    // Every atom we use, interned in one round trip.
    enum AtomName {
        WmDeleteWindow, Utf8String, NetWmName, NetWmPid, MotifWmHints, NetWmWindowType,
        NetWmWindowTypeNormal, NetWmState, NetWmStateAbove, NetWmStateSkipTaskbar,
        NetWmStateSkipPager, NetWmMoveResize, NetSupported,
        NetSupportingWmCheck, NetWmUserTime, CompositorShadow, GtkFrameExtents, WmTakeFocus,
        AtomCount
    };
    Atom atoms[AtomCount] = {};

    // The last press, for the double-click and for the drag.
    XButtonEvent lastPress{};
    bool lastPressCounts = false;  // could be the first of a double-click

    Atom atom(AtomName name) const { return atoms[name]; }

    explicit X(Events& e) : events(e) {}
    ~X();

    // Creation, step by step; each false step ends it.
    bool connect();
    bool createWindow(const std::vector<Image>& frames);
    bool uploadFrames(const std::vector<Image>& frames);
    bool upload(const Image& frame, GC gc);
    void setProperties(const std::string& caption);
    void setSizeHints();
    void freeFrames();
    void findXInput();
    void watchConnection();

    void setState();
    bool windowManagerMoves();
    void sendToRoot(Atom type, long l0, long l1, long l2, long l3, long l4);
    void rootPosition(int& x, int& y);
    void selectRawMotion(bool on);
    void reportPointerMoved();

    void drain();
    void postDrain();
    void dispatch(XEvent& event);
    void onButtonPress(const XButtonEvent& e);
    void onButtonRelease(const XButtonEvent& e);
    void onMotion(const XMotionEvent& e);
    void onConfigure(const XConfigureEvent& e);
    void onReparent(const XReparentEvent& e);
    void markNoShadow(Window target);
    void onClientMessage(const XClientMessageEvent& e);
    void onGenericEvent(const XGenericEventCookie& e);
};

std::unique_ptr<FishWindow> FishWindow::create(Events& events, const std::string& caption,
                                               const std::vector<Image>& frames,
                                               std::string& failure) {
    std::unique_ptr<FishWindow> fish(new FishWindow(events));
    X& x = *fish->x_;
    if (!x.connect() || !x.createWindow(frames) || !x.uploadFrames(frames)) {
        failure = x.failure;
        return nullptr;
    }
    x.setProperties(caption);
    x.findXInput();
    x.watchConnection();
    XFlush(x.display);
    return fish;
}

FishWindow::FishWindow(Events& events) : x_(std::make_unique<X>(events)) {}

FishWindow::~FishWindow() = default;

FishWindow::X::~X() {
    if (display == nullptr) return;
    notifier.reset();  // before its descriptor goes
    freeFrames();
    if (window != 0) XDestroyWindow(display, window);
    XCloseDisplay(display);
}

bool FishWindow::X::connect() {
    display = XOpenDisplay(displayName());
    if (display == nullptr)
        return fail(failure, std::string("cannot open display \"") + XDisplayName(displayName()) + "\"");
    const char* atomNames[AtomCount] = {
        "WM_DELETE_WINDOW", "UTF8_STRING", "_NET_WM_NAME", "_NET_WM_PID", "_MOTIF_WM_HINTS",
        "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
        "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
        "_NET_WM_MOVERESIZE", "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_USER_TIME",
        "_COMPTON_SHADOW", "_GTK_FRAME_EXTENTS", "WM_TAKE_FOCUS"};
    XInternAtoms(display, const_cast<char**>(atomNames), AtomCount, False, atoms);
    root = DefaultRootWindow(display);
    return true;
}

bool FishWindow::X::createWindow(const std::vector<Image>& frames) {
    if (!frames.empty()) {
        width = frames.front().width;
        height = frames.front().height;
    }
    ErrorTrap trap(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.event_mask = kBaseMask;
    window = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(std::max(width, 1)),
                           static_cast<unsigned>(std::max(height, 1)), 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    if (!trap.release()) return fail(failure, "the server refused the fish window");
    return true;
}

// Every frame once: showing a frame later sends no pixels.
bool FishWindow::X::uploadFrames(const std::vector<Image>& frames) {
    ErrorTrap trap(display);
    GC gc = XCreateGC(display, window, 0, nullptr);
    bool uploaded = true;
    for (const Image& frame : frames) uploaded = uploaded && upload(frame, gc);
    XFreeGC(display, gc);
    if (!trap.release() || !uploaded) return fail(failure, "the server refused the fish's pictures");
    return true;
}

void FishWindow::X::freeFrames() {
    for (Pixmap p : pixmaps) XFreePixmap(display, p);
    pixmaps.clear();
    shapes.clear();
}

// The window keeps its old background pixmap until the next frame is shown;
// freeing a pixmap that is still a window's background is allowed.
bool FishWindow::replaceFrames(const std::vector<Image>& frames) {
    X& x = *x_;
    if (frames.empty()) return false;
    x.freeFrames();
    x.width = frames.front().width;
    x.height = frames.front().height;
    x.setSizeHints();
    XResizeWindow(x.display, x.window, static_cast<unsigned>(x.width),
                  static_cast<unsigned>(x.height));
    return x.uploadFrames(frames);
}

// One frame: its pixels into a server-side pixmap, its opaque pixels as the
// rectangles of its shape.
bool FishWindow::X::upload(const Image& frame, GC gc) {
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const auto depth = static_cast<unsigned>(DefaultDepth(display, screen));
    const auto w = static_cast<unsigned>(frame.width);
    const auto h = static_cast<unsigned>(frame.height);
    auto* data = static_cast<char*>(std::malloc(std::size_t{w} * h * 4));
    if (data == nullptr) return false;
    XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, data, w, h, 32, 0);
    if (image == nullptr) {
        std::free(data);
        return false;
    }
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            XPutPixel(image, x, y, toPixel(visual, frame.at(x, y)));
    const Pixmap pixmap = XCreatePixmap(display, window, w, h, depth);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, w, h);
    XDestroyImage(image);  // frees data
    pixmaps.push_back(pixmap);

    std::vector<XRectangle> shape;
    for (const Rect& r : opaqueRects(frame))
        shape.push_back({static_cast<short>(r.x), static_cast<short>(r.y),
                         static_cast<unsigned short>(r.w), static_cast<unsigned short>(r.h)});
    shapes.push_back(std::move(shape));
    return true;
}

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
    XChangeProperty(display, window, atom(NetWmName), utf8, 8, PropModeReplace, text,
                    length);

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

// Raw motion needs XInput 2. Asking for 2.2: from 2.1 on raw events reach us
// even while another client grabs the pointer (a menu, a drag).
void FishWindow::X::findXInput() {
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return;
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) == Success && major >= 2) xinputOpcode = opcode;
}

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

// The program's taskbar entry, when it has one, is a window of its own
// (qt_owner_window.h): the fish is never in a task list or pager.
void FishWindow::X::setState() {
    Atom states[3] = {atom(NetWmStateSkipTaskbar), atom(NetWmStateSkipPager),
                      atom(NetWmStateAbove)};
    XChangeProperty(display, window, atom(NetWmState), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), above ? 3 : 2);
}

void FishWindow::show() {
    x_->setState();
    XSelectInput(x_->display, x_->window, kBaseMask | StructureNotifyMask);  // until reparented
    XMapWindow(x_->display, x_->window);
    XFlush(x_->display);
}

void FishWindow::hide() {
    XWithdrawWindow(x_->display, x_->window, DefaultScreen(x_->display));
    XFlush(x_->display);
}

Display* FishWindow::display() { return x_->display; }
unsigned long FishWindow::window() const { return x_->window; }

void FishWindow::setEventFilter(std::function<bool(const XEvent&)> filter) {
    x_->filter = std::move(filter);
}

// A mapped window's state is the window manager's: it is asked to change it
// (_NET_WM_STATE, 1 adds, 0 removes, from an application). The request has
// reached the server when this returns, before anything the caller maps next.
void FishWindow::setAbove(bool above) {
    X& x = *x_;
    if (x.above == above) return;
    x.above = above;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x.display, x.window, &attributes) == 0 ||
        attributes.map_state == IsUnmapped) {
        x.setState();
    } else {
        x.sendToRoot(x.atom(X::NetWmState), above ? 1 : 0, static_cast<long>(x.atom(X::NetWmStateAbove)),
                     0, kSourceApplication, 0);
    }
    XSync(x.display, False);
}

// The frame's pixmap is the window's background: the server repaints every
// exposed part by itself, with no Expose for us to answer. The background
// goes first, so what a wider shape uncovers is painted with the new frame.
void FishWindow::showFrame(int frame) {
    if (frame < 0 || frame >= static_cast<int>(x_->pixmaps.size())) return;
    const auto i = static_cast<std::size_t>(frame);
    XSetWindowBackgroundPixmap(x_->display, x_->window, x_->pixmaps[i]);
    // XShape: navy pixels are neither drawn nor hit; clicks there reach the
    // window below, with or without a compositor.
    auto& shape = x_->shapes[i];
    XShapeCombineRectangles(x_->display, x_->window, ShapeBounding, 0, 0, shape.data(),
                            static_cast<int>(shape.size()), ShapeSet, Unsorted);
    XClearWindow(x_->display, x_->window);
    XFlush(x_->display);
}

void FishWindow::moveTo(int left, int top) {
    x_->placedLeft = left;
    x_->placedTop = top;
    if (x_->drag != X::Drag::Off) {
        x_->drag = X::Drag::Off;
        XSelectInput(x_->display, x_->window, kBaseMask);
    }
    XMoveWindow(x_->display, x_->window, left, top);
    XFlush(x_->display);
}

Point FishWindow::pointerPosition() {
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    XQueryPointer(x_->display, x_->root, &rootReturn, &child, &rootX, &rootY, &winX, &winY,
                  &mask);
    return {rootX, rootY};
}

Point FishWindow::position() {
    int x = 0, y = 0;
    x_->rootPosition(x, y);
    return {x, y};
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
        QMetaObject::invokeMethod(x.notifier.get(), [&x] { x.reportPointerMoved(); },
                                  Qt::QueuedConnection);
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

// Raised, not activated. The fish is on a connection of its own, so to Qt
// the focus moving to it is the application losing the focus, and Qt then
// closes every menu it has open: the tray's right press opens the menu
// before the core brings the fish forward. The fish reads no keys, and an
// open menu holds the pointer and the keyboard by itself.
void FishWindow::foreground() {
    XRaiseWindow(x_->display, x_->window);
    XFlush(x_->display);
}

// Called from the left press on the mark, while our press still holds the
// pointer.
void FishWindow::startDrag() {
    X& x = *x_;
    const XButtonEvent& press = x.lastPress;
    if (x.windowManagerMoves()) {
        // The window manager must be able to grab the pointer: let go of the
        // press's own grab first.
        x.drag = X::Drag::System;
        XSelectInput(x.display, x.window, kBaseMask | StructureNotifyMask);
        XUngrabPointer(x.display, press.time);
        x.sendToRoot(x.atom(X::NetWmMoveResize), press.x_root, press.y_root, kMoveResizeMove,
                     Button1, kSourceApplication);
        XFlush(x.display);
        return;
    }
    // No window manager to ask: follow the mouse ourselves.
    x.drag = X::Drag::Manual;
    x.grabOffsetX = press.x;
    x.grabOffsetY = press.y;
    XGrabPointer(x.display, x.window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, press.time);
    XFlush(x.display);
}

// A window manager that says it moves windows for their clients: its check
// window names itself, and _NET_SUPPORTED lists _NET_WM_MOVERESIZE.
bool FishWindow::X::windowManagerMoves() {
    auto checkWindow = [this](Window w) -> Window {
        const auto found = readProperty(display, w, atom(NetSupportingWmCheck), XA_WINDOW, 1);
        return found.empty() ? 0 : found.front();
    };
    const Window check = checkWindow(root);
    if (check == 0 || checkWindow(check) != check) return false;
    const auto supported = readProperty(display, root, atom(NetSupported), XA_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), atom(NetWmMoveResize)) !=
           supported.end();
}

void FishWindow::X::sendToRoot(Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void FishWindow::X::rootPosition(int& x, int& y) {
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
}

// ---- events -------------------------------------------------------------------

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

void FishWindow::X::drain() {
    while (XPending(display) > 0) {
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

void FishWindow::X::onButtonPress(const XButtonEvent& e) {
    // A modal box disables the program's other windows: a click here does
    // nothing while one is open (ticks go on).
    if (QApplication::activeModalWidget() != nullptr) return;
    const auto button = toButton(e.button);
    if (!button) return;

    // The second left press close in time and place is the double-click's;
    // the third is a plain press again.
    bool isDouble = false;
    if (*button == MouseButton::Left) {
        const QStyleHints* hints = QGuiApplication::styleHints();
        const int distance = hints->mouseDoubleClickDistance();
        isDouble = lastPressCounts &&
                   e.time - lastPress.time < static_cast<Time>(hints->mouseDoubleClickInterval()) &&
                   std::abs(e.x_root - lastPress.x_root) <= distance &&
                   std::abs(e.y_root - lastPress.y_root) <= distance;
        lastPressCounts = !isDouble;
        lastPress = e;
    } else {
        lastPressCounts = false;
    }

    if (*button == MouseButton::Right) {
        // The menu opens on Qt's connection and must grab the pointer there:
        // our press's own grab would refuse it. Synced, not only sent: the
        // server takes the requests of two connections in no set order, and
        // on a busy machine Qt's grab could come first and fail.
        XUngrabPointer(display, e.time);
        XSync(display, False);
    }
    events.onFishMouseDown(*button, {e.x, e.y}, isDouble);
    if (*button == MouseButton::Right) events.onFishContextMenu({e.x_root, e.y_root});
}

void FishWindow::X::onButtonRelease(const XButtonEvent& e) {
    if (drag == Drag::Manual && e.button == Button1) {
        XUngrabPointer(display, e.time);
        XFlush(display);
        drag = Drag::Off;
    }
    if (QApplication::activeModalWidget() != nullptr) return;
    if (auto button = toButton(e.button)) events.onFishMouseUp(*button, {e.x, e.y});
}

void FishWindow::X::onMotion(const XMotionEvent& e) {
    if (drag != Drag::Manual) return;
    // Only the latest place matters.
    XEvent next;
    XMotionEvent last = e;
    while (XCheckTypedWindowEvent(display, window, MotionNotify, &next)) last = next.xmotion;
    const int left = last.x_root - grabOffsetX;
    const int top = last.y_root - grabOffsetY;
    XMoveWindow(display, window, left, top);
    XFlush(display);
    events.onFishDragged({left, top});
}

// Only moves the window manager made during a drag are news to the core; a
// late ConfigureNotify of our own earlier moveTo must not pull the fish back.
void FishWindow::X::onConfigure(const XConfigureEvent& e) {
    if (drag != Drag::System) return;
    // The window manager's own (synthetic) notices are in root coordinates;
    // the server's are relative to the frame it put us in.
    int x = e.x, y = e.y;
    if (!e.send_event) rootPosition(x, y);
    events.onFishDragged({x, y});
}

// WM_TAKE_FOCUS is declined by leaving it unanswered.
void FishWindow::X::onClientMessage(const XClientMessageEvent& e) {
    if (e.format == 32 && static_cast<Atom>(e.data.l[0]) == atom(WmDeleteWindow))
        events.onEndSession();
}

// The first raw motion ends the watch; more of the same burst find it over.
void FishWindow::X::onGenericEvent(const XGenericEventCookie& e) {
    if (e.extension != xinputOpcode || e.evtype != XI_RawMotion || !watchingPointer) return;
    selectRawMotion(false);
    reportPointerMoved();
}

}  // namespace kw::qt
