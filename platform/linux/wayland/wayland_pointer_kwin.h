// KDE Plasma 5.27 and later: a small KWin script, loaded over D-Bus at
// start, reads workspace.cursorPos every 25 ms and calls Update on this
// program's D-Bus object when it changed, and only then.
#pragma once

#include <QDBusServiceWatcher>
#include <QTimer>

#include "platform/linux/wayland/wayland_pointer_compositor.h"

namespace kw::wayland {

class PointerSink;

class KWinPointer final : public CompositorPointer {
public:
    explicit KWinPointer(std::function<void()> moved);
    ~KWinPointer() override;

private:
    void load();
    void run(int id);
    void onUpdate(double x, double y, double width, double height);
    void giveUp();

    PointerSink* sink_ = nullptr;
    QDBusServiceWatcher kwin_;
    QTimer deadline_;  // the script's first answer is due within it
    bool gaveUp_ = false;
};

}  // namespace kw::wayland
