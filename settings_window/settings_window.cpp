#include "settings_window/settings_window.h"

#include "settings_file/ini_file.h"

namespace kw {

namespace {

CheckBox::Show showCheck(Platform& p, ControlId id) {
    return [&p, id](bool on) { p.settingsSetChecked(id, on); };
}

}  // namespace

TForm2::TForm2(Platform& platform, TForm1& form1)
    : ChkNoTaskTray(showCheck(platform, ControlId::ChkNoTaskTray), [this] { ChkNoTaskTrayClick(); }),
      ChkDoubleExe(showCheck(platform, ControlId::ChkDoubleExe), [this] { ChkDoubleExeClick(); }),
      ChkDblClickDead(showCheck(platform, ControlId::ChkDblClickDead),
                      [this] { ChkDblClickDeadClick(); }),
      ChkNotStop(showCheck(platform, ControlId::ChkNotStop), [this] { ChkNotStopClick(); }),
      TBarFishSpeed(kSettingsForm.trackBar.min, kSettingsForm.trackBar.max, kSettingsForm.trackBar.min,
                    [&platform](int pos) { platform.settingsSetTrackPos(ControlId::TBarFishSpeed, pos); },
                    [this] { TBarFishSpeedChange(); }),
      platform_(platform),
      form1_(form1) {}

void TForm2::FormCreate() {
    platform_.settingsCreate(kSettingsForm);
    {
        IniFile ini(platform_, platform_.settingsPath());
        NoTaskTray = low16(ini.ReadInteger("Unit", "NoTaskTray", 0));
        // The start-up's default: the box shows the guard that is in force.
        DoubleExe = low16(ini.ReadInteger("Unit", "DoubleExe", 0));
        form1_.DblClickDead = low16(ini.ReadInteger("Fish", "DblClickDead", 0));
        form1_.NotStop = low16(ini.ReadInteger("Fish", "NotStop", 0));
        form1_.Intvl = low16(ini.ReadInteger("Fish", "Intvl", 25));
    }
    if (NoTaskTray == 1) ChkNoTaskTray.setChecked(true);
    if (DoubleExe == 0) ChkDoubleExe.setChecked(true);
    if (form1_.DblClickDead == 1) ChkDblClickDead.setChecked(true);
    if (form1_.NotStop == 1) ChkNotStop.setChecked(true);
    TBarFishSpeed.setPosition(form1_.Intvl);
}

void TForm2::Show() {
    if (visible_) return;
    visible_ = true;
    platform_.settingsShow();
}

void TForm2::Hide() {
    if (!visible_) return;
    visible_ = false;
    platform_.settingsHide();
}

void TForm2::ChkNoTaskTrayClick() { NoTaskTray = ChkNoTaskTray.checked() ? 1 : 0; }
// The box forbids several copies, the setting allows them.
void TForm2::ChkDoubleExeClick() { DoubleExe = ChkDoubleExe.checked() ? 0 : 1; }
void TForm2::ChkDblClickDeadClick() { form1_.DblClickDead = ChkDblClickDead.checked() ? 1 : 0; }
void TForm2::ChkNotStopClick() { form1_.NotStop = ChkNotStop.checked() ? 1 : 0; }
void TForm2::TBarFishSpeedChange() { form1_.Intvl = low16(TBarFishSpeed.position()); }

void TForm2::save() {
    IniFile ini(platform_, platform_.settingsPath());
    ini.WriteInteger("Unit", "NoTaskTray", NoTaskTray);
    ini.WriteInteger("Unit", "DoubleExe", DoubleExe);
    ini.WriteInteger("Fish", "DblClickDead", form1_.DblClickDead);
    ini.WriteInteger("Fish", "NotStop", form1_.NotStop);
    ini.WriteInteger("Fish", "Intvl", form1_.Intvl);
}

void TForm2::OKClick() {
    save();
    Hide();
}

void TForm2::ApplyClick() { save(); }
void TForm2::CancelClick() { Hide(); }

CheckBox* TForm2::checkBox(ControlId id) {
    switch (id) {
    case ControlId::ChkNoTaskTray: return &ChkNoTaskTray;
    case ControlId::ChkDoubleExe: return &ChkDoubleExe;
    case ControlId::ChkDblClickDead: return &ChkDblClickDead;
    case ControlId::ChkNotStop: return &ChkNotStop;
    default: return nullptr;
    }
}

void TForm2::userChecked(ControlId id, bool checked) {
    if (CheckBox* box = checkBox(id)) box->userChecked(checked);
}

void TForm2::userTrackPos(ControlId id, int pos) {
    if (id == ControlId::TBarFishSpeed) TBarFishSpeed.userPosition(pos);
}

void TForm2::buttonClicked(ControlId id) {
    switch (id) {
    case ControlId::OK: OKClick(); break;
    case ControlId::Apply: ApplyClick(); break;
    case ControlId::Cancel: CancelClick(); break;
    default: break;
    }
}

}  // namespace kw
