// The settings window, made from the declared form: each control at its
// rectangle, tab order as declared. Changes the user makes are reported;
// changes the program makes are not.
#pragma once

#include <QWidget>
#include <map>

#include "platform/events.h"

class QCheckBox;
class QSlider;

namespace kw::qt {

class SettingsWindow final : public QWidget {
public:
    SettingsWindow(Events& events, const FormDesc& form);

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
