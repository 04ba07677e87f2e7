// The desktop's scale on X11, and the way from the X server's pixels to Qt's.
//
// X11 has one scale for the whole desktop (x11_desktop_scale.h). Qt sizes its
// own windows by it in device-independent pixels; the fish window and the
// pointer stay in the server's pixels.
#pragma once

#include <QPoint>

#include "platform/platform.h"

class QScreen;

namespace kw::qt {

// The desktop's scale as this process sees it, read once.
int desktopScale();

// The screen's rectangle in server pixels.
Rect serverRect(const QScreen* screen);
// The screen holding `p` (server pixels), or the primary one.
QScreen* screenAtServerPoint(Point p);
// `p` in Qt's coordinates.
QPoint toQtPoint(Point p);

}  // namespace kw::qt
