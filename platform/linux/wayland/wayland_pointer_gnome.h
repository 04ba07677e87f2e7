// GNOME 43 and later: the program's GNOME Shell extension owns a D-Bus name,
// answers GetPointer and signals Moved at most every 25 ms while the pointer
// moves. The Shell reads its extensions only when the session starts, so
// after installing, the user logs out and in once; the program then turns
// the extension on itself, unless the user turned it off.
#pragma once

#include <QDBusServiceWatcher>
#include <QTimer>

#include "platform/linux/wayland/wayland_pointer_compositor.h"

namespace kw::wayland {

class GnomePointer final : public CompositorPointer {
    Q_OBJECT

public:
    explicit GnomePointer(std::function<void()> moved);

private slots:
    void Moved(int x, int y, int width, int height);

private:
    void start();
    void enable(const QString& uuid);
    void ask();
    void giveUp(PointerNotice notice);

    QDBusServiceWatcher helper_;
    QTimer deadline_;  // the helper's name is due within it once enabled
    bool answered_ = false;
    bool gaveUp_ = false;
};

}  // namespace kw::wayland
