// Small Xlib helpers for the fish window's own connection. Include after
// every Qt header: Xlib's macros (None, Bool, Status...) break Qt's.
#pragma once

#include <climits>
#include <vector>

#include <X11/Xlib.h>

namespace kw::x11 {

// Traps the X errors of the calls made on `display` while it lives, the way
// a careful X client does: Xlib has one error handler for the whole process,
// so ours is put in place for those calls only, and the one before it
// (Qt's, say) gets back every error of other connections and the handler
// itself afterwards. Traps do not nest.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits until the server has answered every request sent so far, gives
    // the handler back, and tells whether none of them failed.
    bool release();

private:
    Display* display_;
    XErrorHandler previous_;
    bool released_ = false;
};

// The items of a window property of format 32 (CARDINAL, ATOM, WINDOW...):
// all of them, or the first `maxItems`; empty when the window or the
// property is missing or of another type. Errors are trapped: the window
// may be gone.
std::vector<unsigned long> readProperty(Display* display, Window window, Atom property, Atom type,
                                        long maxItems = LONG_MAX);

}  // namespace kw::x11
