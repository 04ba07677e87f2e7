#include "platform/qt/qt_fish_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QStyleHints>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

// Xlib after Qt: its macros (None, Bool, Status...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace kw::qt {

namespace {

constexpr long kBaseMask = ButtonPressMask | ButtonReleaseMask;

// _NET_WM_MOVERESIZE: move with the keyboard-less pointer, started by an
// application.
constexpr long kMoveResizeMove = 8;
constexpr long kSourceApplication = 1;

// Errors on our connection (a window manager's check window that is already
// gone, say) are answered by the status of the call that made them; any
// other connection's go to whoever handled them before.
XErrorHandler g_previousHandler = nullptr;
Display* g_display = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    if (display == g_display || g_previousHandler == nullptr) return 0;
    return g_previousHandler(display, error);
}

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
        NetSupportingWmCheck, AtomCount
    };
    Atom atoms[AtomCount] = {};

    // The last press, for the double-click and for the drag.
    XButtonEvent lastPress{};
    bool lastPressCounts = false;  // could be the first of a double-click

    Atom atom(AtomName name) const { return atoms[name]; }

    explicit X(Events& e) : events(e) {}
    void create(const std::string& caption, const std::vector<Image>& frames);
    void setProperties(const std::string& caption);
    void setState(bool taskbarButton);
    bool windowManagerMoves();
    void sendToRoot(Atom type, long l0, long l1, long l2, long l3, long l4);
    void rootPosition(int& x, int& y);

    void drain();
    void postDrain();
    void dispatch(XEvent& event);
    void onButtonPress(const XButtonEvent& e);
    void onButtonRelease(const XButtonEvent& e);
    void onMotion(const XMotionEvent& e);
    void onConfigure(const XConfigureEvent& e);
    void onClientMessage(const XClientMessageEvent& e);
};

FishWindow::FishWindow(Events& events, const std::string& caption,
                       const std::vector<Image>& frames)
    : x_(std::make_unique<X>(events)) {
    x_->create(caption, frames);
}

FishWindow::~FishWindow() {
    if (x_->display == nullptr) return;
    x_->notifier.reset();  // before its descriptor goes
    for (Pixmap p : x_->pixmaps) XFreePixmap(x_->display, p);
    XDestroyWindow(x_->display, x_->window);
    XCloseDisplay(x_->display);
    g_display = nullptr;
}

void FishWindow::X::create(const std::string& caption, const std::vector<Image>& frames) {
    // The display Qt opened (it may come from -display), on a connection of
    // our own.
    const char* name = nullptr;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        x11 && x11->display())
        name = DisplayString(x11->display());
    display = XOpenDisplay(name);
    if (display == nullptr) {
        std::fprintf(stderr, "kettlewing: cannot open the X display for the fish window\n");
        std::exit(1);
    }
    g_display = display;
    g_previousHandler = XSetErrorHandler(onXError);
    const char* atomNames[AtomCount] = {
        "WM_DELETE_WINDOW", "UTF8_STRING", "_NET_WM_NAME", "_NET_WM_PID", "_MOTIF_WM_HINTS",
        "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
        "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
        "_NET_WM_MOVERESIZE", "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK"};
    XInternAtoms(display, const_cast<char**>(atomNames), AtomCount, False, atoms);
    root = DefaultRootWindow(display);
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (!frames.empty()) {
        width = frames.front().width;
        height = frames.front().height;
    }

    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.event_mask = kBaseMask;
    window = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(std::max(width, 1)),
                           static_cast<unsigned>(std::max(height, 1)), 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);

    // Each frame once: its pixels into a server-side pixmap, its opaque
    // pixels as the rectangles of its shape. Showing a frame later sends no
    // pixels.
    GC gc = XCreateGC(display, window, 0, nullptr);
    for (const Image& frame : frames) {
        auto* data = static_cast<char*>(std::malloc(static_cast<std::size_t>(frame.width) *
                                                    frame.height * 4));
        XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                     data, static_cast<unsigned>(frame.width),
                                     static_cast<unsigned>(frame.height), 32, 0);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                XPutPixel(image, x, y, toPixel(visual, frame.at(x, y)));
        const Pixmap pixmap =
            XCreatePixmap(display, window, static_cast<unsigned>(frame.width),
                          static_cast<unsigned>(frame.height), static_cast<unsigned>(depth));
        XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(frame.width),
                  static_cast<unsigned>(frame.height));
        XDestroyImage(image);  // frees data
        pixmaps.push_back(pixmap);

        std::vector<XRectangle> shape;
        for (const Rect& r : opaqueRects(frame))
            shape.push_back({static_cast<short>(r.x), static_cast<short>(r.y),
                             static_cast<unsigned short>(r.w), static_cast<unsigned short>(r.h)});
        shapes.push_back(std::move(shape));
    }
    XFreeGC(display, gc);
    setProperties(caption);
    XFlush(display);

    notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [this] { drain(); });
    // A round trip (the pointer, a property) may read events into Xlib's
    // queue, where the descriptor no longer shows them: look before the loop
    // sleeps. Reading the queue's length costs no system call.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     notifier.get(), [this] {
                         if (QLength(display) > 0) postDrain();
                     });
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

    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    XSetWMHints(display, window, &wmHints);

    // Placed exactly where the program says, never resized: the window
    // manager places it at 0,0 on map, not by its own policy.
    XSizeHints sizeHints{};
    sizeHints.flags = PPosition | USPosition | PMinSize | PMaxSize;
    sizeHints.min_width = sizeHints.max_width = width;
    sizeHints.min_height = sizeHints.max_height = height;
    XSetWMNormalHints(display, window, &sizeHints);

    Atom deleteWindow = atom(WmDeleteWindow);
    XSetWMProtocols(display, window, &deleteWindow, 1);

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
}

void FishWindow::X::setState(bool taskbarButton) {
    Atom states[3] = {atom(NetWmStateAbove), atom(NetWmStateSkipTaskbar),
                      atom(NetWmStateSkipPager)};
    XChangeProperty(display, window, atom(NetWmState), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), taskbarButton ? 1 : 3);
}

void FishWindow::show(bool taskbarButton) {
    x_->setState(taskbarButton);
    XMapWindow(x_->display, x_->window);
    XFlush(x_->display);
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
    if (x_->drag != X::Drag::Off) {
        x_->drag = X::Drag::Off;
        XSelectInput(x_->display, x_->window, kBaseMask);
    }
    XMoveWindow(x_->display, x_->window, left, top);
    XFlush(x_->display);
}

Point FishWindow::cursorPos() {
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    XQueryPointer(x_->display, x_->root, &rootReturn, &child, &rootX, &rootY, &winX, &winY,
                  &mask);
    return {rootX, rootY};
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
    auto readWindow = [this](Window w) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        if (XGetWindowProperty(display, w, atom(NetSupportingWmCheck), 0, 1, False,
                               XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data != nullptr && count == 1 && format == 32)
            found = *reinterpret_cast<Window*>(data);
        if (data) XFree(data);
        return found;
    };
    const Window check = readWindow(root);
    if (check == 0 || readWindow(check) != check) return false;

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool supported = false;
    if (XGetWindowProperty(display, root, atom(NetSupported), 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const Atom wanted = atom(NetWmMoveResize);
        const auto* listed = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !supported; ++i) supported = listed[i] == wanted;
    }
    if (data) XFree(data);
    return supported;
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
    switch (event.type) {
    case ButtonPress: onButtonPress(event.xbutton); break;
    case ButtonRelease: onButtonRelease(event.xbutton); break;
    case MotionNotify: onMotion(event.xmotion); break;
    case ConfigureNotify: onConfigure(event.xconfigure); break;
    case ClientMessage: onClientMessage(event.xclient); break;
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
        // our press's own grab would refuse it.
        XUngrabPointer(display, e.time);
        XFlush(display);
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

void FishWindow::X::onClientMessage(const XClientMessageEvent& e) {
    if (e.format == 32 && static_cast<Atom>(e.data.l[0]) == atom(WmDeleteWindow))
        events.onEndSession();
}

}  // namespace kw::qt
