// The settings window: speed and four switches. Three settings act on the
// running fish at once; the two application-level ones wait for the next
// start. OK and Apply save all five; Cancel and the close box only hide it.
#pragma once

#include <cstdint>

#include "fish/fish_window.h"
#include "platform/platform.h"
#include "ui/controls.h"

namespace kw {

class TForm2 {
public:
    TForm2(Platform& platform, TForm1& form1);

    void FormCreate();  // creates the window hidden and loads it, once
    void Show();        // a visible window stays as it is
    void Hide();

    void ChkNoTaskTrayClick();
    void ChkDoubleExeClick();
    void ChkDblClickDeadClick();
    void ChkNotStopClick();
    void TBarFishSpeedChange();
    void OKClick();
    void ApplyClick();
    void CancelClick();

    // The user changed a control (the platform already shows the change).
    void userChecked(ControlId id, bool checked);
    void userTrackPos(ControlId id, int pos);
    void buttonClicked(ControlId id);

    bool visible() const { return visible_; }

    // ---- fields, in the program's order ----------------------------------
    std::uint16_t NoTaskTray = 0;
    std::uint16_t DoubleExe = 0;

    // ---- components ------------------------------------------------------
    CheckBox ChkNoTaskTray;
    CheckBox ChkDoubleExe;
    CheckBox ChkDblClickDead;
    CheckBox ChkNotStop;
    TrackBar TBarFishSpeed;

private:
    CheckBox* checkBox(ControlId id);
    void save();

    Platform& platform_;
    TForm1& form1_;
    bool visible_ = false;
};

}  // namespace kw
