/*
 * Talks to the X server through Xlib. Window properties and shapes go over the display connection
 * Qt already holds, and the functions that need it return null or do nothing when Qt does not run
 * on X11. The check for a reachable display opens a connection of its own and closes it at once.
 */
#include "platform/qt/qt_x11.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace kw::qt {

const char* displayName() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) return nullptr;
    // The string belongs to the Display: callers must not free it.
    return DisplayString(x11->display());
}

bool canOpenDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

void setSkipTaskbar(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) return;
    Display* display = x11->display();
    const auto id = static_cast<Window>(window.winId());  // creates the X window
    Atom states[2] = {XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                      XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)};
    // Format 32 data is handed to Xlib as an array of longs, which Atom matches even where a long
    // has 64 bits.
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(states), 2);
    // Xlib buffers its requests apart from Qt's XCB queue: send ours before
    // Qt reads the property back and maps the window.
    XFlush(display);
}

void clearOutline(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) return;
    Display* display = x11->display();
    const auto id = static_cast<Window>(window.winId());
    // Zero rectangles with ShapeSet make an empty region; a None mask would instead give the
    // window its full rectangle back.
    XShapeCombineRectangles(display, id, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XShapeCombineRectangles(display, id, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XFlush(display);
}

}  // namespace kw::qt
