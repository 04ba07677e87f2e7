#include "platform/linux/x11/x11_xlib.h"

#include <algorithm>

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
    std::vector<unsigned long> items;
    // In pieces, each asked from where the last ended, until the server says
    // nothing is left: a list has no length of its own to trust.
    constexpr long kPiece = 1024;
    for (;;) {
        const long have = static_cast<long>(items.size());
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool read =
            XGetWindowProperty(display, window, property, have, std::min(kPiece, maxItems - have),
                               False, type, &actualType, &format, &count, &after,
                               &data) == Success &&
            data != nullptr && actualType == type && format == 32;
        // Xlib hands format-32 items over as longs, whatever their wire size.
        if (read) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.insert(items.end(), values, values + count);
        }
        if (data != nullptr) XFree(data);
        if (!read) {
            items.clear();
            break;
        }
        if (after == 0 || count == 0 || static_cast<long>(items.size()) >= maxItems) break;
    }
    if (!trap.release()) items.clear();
    return items;
}

}  // namespace kw::x11
