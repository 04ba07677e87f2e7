// Tells the program where the monitors are each time Qt hears that one was
// added, removed, moved or resized.
#pragma once

#include <QObject>
#include <QTimer>

#include "platform/events.h"

class QScreen;

namespace kw::qt {

class MonitorsFollow final : public QObject {
public:
    explicit MonitorsFollow(Events& events);

private:
    void follow(QScreen* screen);
    void tell();

    Events& events_;
    // One change of the desktop comes as several of Qt's signals (a screen
    // removed, another resized): told once, when they are all in.
    QTimer settle_;
};

}  // namespace kw::qt
