// The fish window: frameless, always on top, shaped to the opaque pixels of
// the frame it shows. It reports raw mouse input; the core decides the rest.
#pragma once

#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/events.h"

namespace kw::qt {

class FishWindow final : public QWidget {
public:
    FishWindow(Events& events, const std::string& caption, const std::vector<Image>& frames);

    void showFrame(int frame);
    void moveTo(int left, int top);
    void startDrag();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // None: every move is our own. System: the window manager moves the
    // window (from startSystemMove until the next moveTo). Manual: no window
    // manager; we follow the mouse until the button is released.
    enum class Drag { None, System, Manual };

    Events& events_;
    std::vector<QPixmap> pixmaps_;
    std::vector<QRegion> shapes_;
    int frame_ = -1;
    Drag drag_ = Drag::None;
    QPoint grabOffset_;
};

}  // namespace kw::qt
