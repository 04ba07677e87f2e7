#include "platform/qt/qt_fish_window.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <optional>

#include "platform/qt/qt_text.h"

namespace kw::qt {

namespace {

QPixmap toPixmap(const Image& image) {
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width; ++x) row[x] = 0xff000000u | image.at(x, y);
    }
    return QPixmap::fromImage(out);
}

QRegion toShape(const Image& image) {
    QRegion shape;
    for (const Rect& r : opaqueRects(image)) shape += QRect(r.x, r.y, r.w, r.h);
    return shape;
}

std::optional<MouseButton> toButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

Point toPoint(QPoint p) { return {p.x(), p.y()}; }

}  // namespace

FishWindow::FishWindow(Events& events, const std::string& caption,
                       const std::vector<Image>& frames)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      events_(events) {
    setWindowTitle(text(caption));
    // Every frame covers the whole window: no background to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    pixmaps_.reserve(frames.size());
    shapes_.reserve(frames.size());
    for (const Image& frame : frames) {
        pixmaps_.push_back(toPixmap(frame));
        shapes_.push_back(toShape(frame));
    }
    if (!frames.empty()) setFixedSize(frames.front().width, frames.front().height);
}

void FishWindow::showFrame(int frame) {
    if (frame < 0 || frame >= static_cast<int>(pixmaps_.size())) return;
    frame_ = frame;
    // XShape: navy pixels are neither drawn nor hit; clicks there reach the
    // window below, with or without a compositor.
    setMask(shapes_[static_cast<std::size_t>(frame)]);
    update();
}

void FishWindow::moveTo(int left, int top) {
    drag_ = Drag::None;
    move(left, top);
}

void FishWindow::startDrag() {
    if (windowHandle() && windowHandle()->startSystemMove()) {
        drag_ = Drag::System;
        return;
    }
    // No window manager to ask: follow the mouse ourselves.
    drag_ = Drag::Manual;
    grabOffset_ = QCursor::pos() - pos();
    grabMouse();
}

void FishWindow::paintEvent(QPaintEvent*) {
    if (frame_ < 0) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmaps_[static_cast<std::size_t>(frame_)]);
}

void FishWindow::mousePressEvent(QMouseEvent* event) {
    if (auto button = toButton(event->button()))
        events_.onFishMouseDown(*button, toPoint(event->position().toPoint()), false);
}

void FishWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (auto button = toButton(event->button()))
        events_.onFishMouseDown(*button, toPoint(event->position().toPoint()), true);
}

void FishWindow::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ != Drag::Manual) return;
    const QPoint topLeft = event->globalPosition().toPoint() - grabOffset_;
    move(topLeft);
    events_.onFishDragged(toPoint(topLeft));
}

void FishWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_ == Drag::Manual && event->button() == Qt::LeftButton) {
        releaseMouse();
        drag_ = Drag::None;
    }
    if (auto button = toButton(event->button()))
        events_.onFishMouseUp(*button, toPoint(event->position().toPoint()));
}

void FishWindow::contextMenuEvent(QContextMenuEvent* event) {
    events_.onFishContextMenu(toPoint(event->globalPos()));
}

// Only moves the window manager made during a drag are news to the core; a
// late ConfigureNotify of our own earlier moveTo must not pull the fish back.
void FishWindow::moveEvent(QMoveEvent* event) {
    if (drag_ == Drag::System) events_.onFishDragged(toPoint(event->pos()));
}

}  // namespace kw::qt
