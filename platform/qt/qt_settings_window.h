// The settings window, made from the declared form: each control at its
// rectangle, tab order as declared. Changes the user makes are reported;
// changes the program makes are not.
//
// Its widgets and fonts are made at the first show: until then it is the form
// and the states the program gave its controls, and a fish that never opens
// it never pays for it.
#pragma once

#include <QWidget>
#include <map>
#include <memory>

#include "platform/events.h"

class QCheckBox;
class QSlider;

namespace kw::qt {

class SettingsWindow final {
public:
    // Owned by `owner` (the program's own window): no taskbar entry of its own.
    SettingsWindow(Events& events, const FormDesc& form, QWidget* owner);
    ~SettingsWindow();

    // Centred on the screen the first time, afterwards where it was; out of
    // the taskbar and pager.
    void show();
    // A minimised window back, with the focus; any other left as it is.
    void restore();
    void hide();
    void setChecked(ControlId id, bool checked);
    void setTrackPos(ControlId id, int pos);

private:
    class Window;

    Events& events_;
    FormDesc form_;
    QWidget* owner_;
    // The program's settings of the controls before the widgets exist.
    std::map<ControlId, bool> checked_;
    std::map<ControlId, int> trackPos_;
    std::unique_ptr<Window> window_;
};

// The window itself, made from the form at the first show.
class SettingsWindow::Window final : public QWidget {
public:
    Window(Events& events, const FormDesc& form, QWidget* owner);

    void showWindow();
    void setChecked(ControlId id, bool checked);
    void setTrackPos(ControlId id, int pos);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createControl(const ControlDesc& control, const TrackBarDesc& trackBar);

    Events& events_;
    std::map<ControlId, QCheckBox*> checkBoxes_;
    std::map<ControlId, QSlider*> trackBars_;
    QWidget* firstTabStop_ = nullptr;
    bool shownBefore_ = false;
};

}  // namespace kw::qt
