#include "platform/linux/x11/x11_fish_window.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>

// Xlib after Qt: its macros (None, Bool, Status...) would break Qt's headers.
#include "platform/linux/x11/x11_fish_window_state.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

namespace kw::x11 {

namespace {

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

// A step of the window's creation failed: say which, as the error box will.
bool fail(std::string& failure, const std::string& what) {
    failure = "X11: " + what;
    return false;
}

}  // namespace

std::unique_ptr<FishWindow> FishWindow::create(Events& events, const char* displayName,
                                               const std::string& caption,
                                               const std::vector<Image>& frames,
                                               std::string& failure) {
    std::unique_ptr<FishWindow> fish(new FishWindow(events));
    X& x = *fish->x_;
    if (!x.connect(displayName) || !x.createWindow(frames) || !x.uploadFrames(frames)) {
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

bool FishWindow::X::connect(const char* displayName) {
    display = XOpenDisplay(displayName);
    if (display == nullptr)
        return fail(failure,
                    std::string("cannot open display \"") + XDisplayName(displayName) + "\"");
    const char* atomNames[AtomCount] = {"WM_DELETE_WINDOW",
                                        "UTF8_STRING",
                                        "_NET_WM_NAME",
                                        "_NET_WM_PID",
                                        "_MOTIF_WM_HINTS",
                                        "_NET_WM_WINDOW_TYPE",
                                        "_NET_WM_WINDOW_TYPE_NORMAL",
                                        "_NET_WM_STATE",
                                        "_NET_WM_STATE_ABOVE",
                                        "_NET_WM_STATE_SKIP_TASKBAR",
                                        "_NET_WM_STATE_SKIP_PAGER",
                                        "_NET_WM_MOVERESIZE",
                                        "_NET_SUPPORTED",
                                        "_NET_SUPPORTING_WM_CHECK",
                                        "_NET_WM_USER_TIME",
                                        "_COMPTON_SHADOW",
                                        "_GTK_FRAME_EXTENTS",
                                        "WM_TAKE_FOCUS"};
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
    if (!trap.release() || !uploaded)
        return fail(failure, "the server refused the fish's pictures");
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
        x.sendToRoot(x.atom(X::NetWmState), above ? 1 : 0,
                     static_cast<long>(x.atom(X::NetWmStateAbove)), 0, kSourceApplication, 0);
    }
    XSync(x.display, False);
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

// Raised, not activated. The fish is on a connection of its own, so to Qt
// the focus moving to it is the application losing the focus, and Qt then
// closes every menu it has open: the tray's right press opens the menu
// before the core brings the fish forward. The fish reads no keys, and an
// open menu holds the pointer and the keyboard by itself.
void FishWindow::foreground() {
    XRaiseWindow(x_->display, x_->window);
    XFlush(x_->display);
}

std::optional<Point> FishWindow::pointerPosition() {
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(x_->display, x_->root, &rootReturn, &child, &rootX, &rootY, &winX, &winY,
                       &mask))
        return std::nullopt;
    return Point{rootX, rootY};
}

Point FishWindow::position() {
    int x = 0, y = 0;
    x_->rootPosition(x, y);
    return {x, y};
}

void FishWindow::X::rootPosition(int& x, int& y) {
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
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

}  // namespace kw::x11
