#include "platform/linux/qt/qt_settings_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "platform/linux/qt/qt_text.h"
#include "platform/linux/qt/qt_x11.h"
#include "ui/tab_order.h"

namespace kw::qt {

namespace {

QFont formFont(const FontDesc& desc) {
    // The form names a Windows font; fontconfig finds the substitute.
    QFont::insertSubstitution(text(desc.face), text(desc.substitute));
    QFont font(text(desc.face));
    font.setPixelSize(desc.pixelHeight);
    return font;
}

}  // namespace

SettingsWindow::SettingsWindow(Events& events, const FormDesc& form, QWidget* owner)
    : events_(events), form_(form), owner_(owner) {}

SettingsWindow::~SettingsWindow() = default;

// The program's one taskbar entry, when it has one, is the owner window's.
void SettingsWindow::show() {
    if (!window_) {
        window_ = std::make_unique<Window>(events_, form_, owner_);
        for (const auto& [id, checked] : checked_) window_->setChecked(id, checked);
        for (const auto& [id, pos] : trackPos_) window_->setTrackPos(id, pos);
    }
    setSkipTaskbar(*window_);
    window_->showWindow();
}

// Qt takes the minimised state from the window manager (WM_STATE); leaving
// it maps the window again, and the activation brings it to this desktop.
void SettingsWindow::restore() {
    if (!window_ || !window_->isMinimized()) return;
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->showWindow();
}

void SettingsWindow::hide() {
    if (window_) window_->hide();
}

void SettingsWindow::setChecked(ControlId id, bool checked) {
    if (window_)
        window_->setChecked(id, checked);
    else
        checked_[id] = checked;
}

void SettingsWindow::setTrackPos(ControlId id, int pos) {
    if (window_)
        window_->setTrackPos(id, pos);
    else
        trackPos_[id] = pos;
}

// ---- the window -------------------------------------------------------------

// A fixed dialog border: a title bar with a close box and nothing else, and
// a fixed size, so no window manager offers to resize or maximise it.
SettingsWindow::Window::Window(Events& events, const FormDesc& form, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      events_(events) {
    setWindowTitle(text(form.caption));
    setFixedSize(form.clientWidth, form.clientHeight);
    setFont(formFont(form.font));

    QWidget* previousTabStop = nullptr;
    for (const ControlDesc* control : inTabOrder(form)) {
        QWidget* widget = createControl(*control, form.trackBar);
        widget->setGeometry(control->rect.x, control->rect.y, control->rect.w, control->rect.h);
        // A label is at least as wide as its text, as on Windows.
        if (control->kind == ControlKind::Label)
            widget->resize(std::max(control->rect.w, widget->sizeHint().width()), control->rect.h);
        if (control->tabOrder < 0) continue;
        if (previousTabStop)
            QWidget::setTabOrder(previousTabStop, widget);
        else
            firstTabStop_ = widget;
        previousTabStop = widget;
    }
}

QWidget* SettingsWindow::Window::createControl(const ControlDesc& control,
                                               const TrackBarDesc& trackBar) {
    const ControlId id = control.id;
    switch (control.kind) {
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text(control.text), this);
        // `clicked` comes from the user only, never from setChecked.
        connect(box, &QCheckBox::clicked, this,
                [this, id](bool checked) { events_.onSettingsChecked(id, checked); });
        checkBoxes_[id] = box;
        return box;
    }
    case ControlKind::TrackBar: {
        auto* bar = new QSlider(Qt::Horizontal, this);
        bar->setRange(trackBar.min, trackBar.max);
        bar->setTickInterval(trackBar.frequency);
        bar->setTickPosition(QSlider::TicksBelow);
        bar->setSingleStep(1);
        // A Windows track bar pages by a fifth of its range.
        bar->setPageStep(std::max(1, (trackBar.max - trackBar.min) / 5));
        // The program's own changes are made under a QSignalBlocker.
        connect(bar, &QSlider::valueChanged, this,
                [this, id](int pos) { events_.onSettingsTrackPos(id, pos); });
        trackBars_[id] = bar;
        return bar;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(text(control.text), this);
        connect(button, &QPushButton::clicked, this, [this, id] { events_.onSettingsButton(id); });
        return button;
    }
    case ControlKind::Label: break;
    }
    auto* label = new QLabel(text(control.text), this);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

void SettingsWindow::Window::showWindow() {
    if (!shownBefore_) {
        shownBefore_ = true;
        // Centred on the monitor the pointer is on.
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (screen == nullptr) screen = QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        if (firstTabStop_) firstTabStop_->setFocus();
    }
    show();
    raise();
    activateWindow();
}

void SettingsWindow::Window::setChecked(ControlId id, bool checked) {
    if (auto it = checkBoxes_.find(id); it != checkBoxes_.end()) {
        const QSignalBlocker quiet(it->second);
        it->second->setChecked(checked);
    }
}

void SettingsWindow::Window::setTrackPos(ControlId id, int pos) {
    if (auto it = trackBars_.find(id); it != trackBars_.end()) {
        const QSignalBlocker quiet(it->second);
        it->second->setValue(pos);
    }
}

// The close box hides the window through the program (like Cancel).
void SettingsWindow::Window::closeEvent(QCloseEvent* event) {
    event->ignore();
    events_.onSettingsCloseBox();
}

}  // namespace kw::qt
