// The few things Qt does not do for us on X11, done with Xlib. Xlib's macros
// (None, Status, Bool...) stay inside qt_x11.cpp.
#pragma once

class QWidget;

namespace kw::qt {

// The name of the X display Qt opened (it may come from -display), for the
// program's own connections to the same server; null for the default.
const char* displayName();

// True when an X display can be opened (DISPLAY set and the server answers).
bool canOpenDisplay();

// Asks the window manager to leave `window` out of the taskbar and pager.
// Must be called while the window is unmapped, right before each show: the
// window manager removes _NET_WM_STATE when a window is unmapped, and Qt
// keeps what it finds there when it adds its own states at show.
void setSkipTaskbar(QWidget& window);

// Gives `window` an empty outline: nothing of it is drawn and the pointer
// passes through it.
void clearOutline(QWidget& window);

}  // namespace kw::qt
