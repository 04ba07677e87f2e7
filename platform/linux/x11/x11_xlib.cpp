#include "platform/linux/x11/x11_xlib.h"

#include <X11/Xatom.h>

namespace kw::x11 {

namespace {

// The trap in place: its display, the handler to hand others' errors to,
// and the first error code seen.
Display* g_trapped = nullptr;
XErrorHandler g_previous = nullptr;
int g_errorCode = Success;

int onTrappedError(Display* display, XErrorEvent* error) {
    if (display != g_trapped) return g_previous != nullptr ? g_previous(display, error) : 0;
    if (g_errorCode == Success) g_errorCode = error->error_code;
    return 0;
}

}  // namespace

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
    // Errors of requests sent before the trap are not ours to take.
    XSync(display_, False);
    g_trapped = display_;
    g_errorCode = Success;
    previous_ = XSetErrorHandler(onTrappedError);
    g_previous = previous_;
}

ErrorTrap::~ErrorTrap() { release(); }

bool ErrorTrap::release() {
    if (released_) return g_errorCode == Success;
    released_ = true;
    XSync(display_, False);
    XSetErrorHandler(previous_);
    g_trapped = nullptr;
    return g_errorCode == Success;
}

std::vector<unsigned long> readProperty(Display* display, Window window, Atom property, Atom type,
                                        long maxItems) {
    ErrorTrap trap(display);
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Xlib hands format-32 items over as longs, whatever their wire size.
    if (XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && actualType == type && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr) XFree(data);
    if (!trap.release()) items.clear();
    return items;
}

}  // namespace kw::x11
