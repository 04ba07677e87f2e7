// The D-Bus object the KWin script calls, under the program's own name.
#pragma once

#include <QObject>
#include <functional>

namespace kw::wayland {

class PointerSink final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kettlewing.PointerSink1")

public:
    std::function<void(double, double, double, double)> onUpdate;
    std::function<void()> onUnsupported;

public slots:
    // KWin 5.27 sends integers; newer ones may send doubles.
    Q_NOREPLY void Update(int x, int y, int width, int height) { onUpdate(x, y, width, height); }
    Q_NOREPLY void Update(double x, double y, double width, double height) {
        onUpdate(x, y, width, height);
    }
    Q_NOREPLY void Unsupported() { onUnsupported(); }
};

}  // namespace kw::wayland
