#include "settings_window/settings_window.h"

namespace kw {

namespace {

CheckBox::Show showCheck(Platform& p, ControlId id) {
    return [&p, id](bool on) { p.settingsSetChecked(id, on); };
}

// A box's handler stores 1 or 0 into its setting whenever its state changes,
// also when the program checks it; an unchecked box leaves any other value
// (a 2 from the file) as it was until the user clicks it.
CheckBox::Handler store(std::uint16_t& value, const CheckBox& box, bool checkedMeans) {
    return [&value, &box, checkedMeans] { value = box.checked() == checkedMeans ? 1 : 0; };
}

}  // namespace

SettingsWindow::SettingsWindow(Platform& platform, Settings& settings)
    : platform_(platform),
      settings_(settings),
      noTrayIcon_(showCheck(platform, ControlId::NoTrayIconBox),
                  store(settings.noTaskTray, noTrayIcon_, true)),
      // The box keeps later copies out; the setting lets several run.
      singleCopy_(showCheck(platform, ControlId::SingleCopyBox),
                  store(settings.doubleExe, singleCopy_, false)),
      quickQuit_(showCheck(platform, ControlId::QuickQuitBox),
                 store(settings.dblClickDead, quickQuit_, true)),
      neverStop_(showCheck(platform, ControlId::NeverStopBox),
                 store(settings.notStop, neverStop_, true)),
      speedBar_(kFastestInterval, kSlowestInterval, kFastestInterval,
                [&platform](int pos) { platform.settingsSetTrackPos(ControlId::SpeedBar, pos); },
                [this] { settings_.interval = static_cast<std::uint16_t>(speedBar_.position()); }) {}

void SettingsWindow::create() {
    platform_.settingsCreate(translated(kSettingsForm));
    const Settings loaded = settings_;
    if (isOn(loaded.noTaskTray)) noTrayIcon_.setChecked(true);
    if (loaded.doubleExe == 0) singleCopy_.setChecked(true);
    if (isOn(loaded.dblClickDead)) quickQuit_.setChecked(true);
    if (isOn(loaded.notStop)) neverStop_.setChecked(true);
    // The bar starts at its fastest end: a period outside its range is shown
    // at the nearest end, and one faster than it stays in force until the
    // bar is moved.
    speedBar_.setPosition(loaded.interval);
}

void SettingsWindow::show() {
    if (visible_) {
        platform_.settingsRestore();
        return;
    }
    visible_ = true;
    platform_.settingsShow();
}

void SettingsWindow::hide() {
    if (!visible_) return;
    visible_ = false;
    platform_.settingsHide();
}

void SettingsWindow::save() { settings_.save(platform_, platform_.settingsPath()); }

template <typename Self>
auto* SettingsWindow::checkBox(Self& self, ControlId id) {
    switch (id) {
    case ControlId::NoTrayIconBox: return &self.noTrayIcon_;
    case ControlId::SingleCopyBox: return &self.singleCopy_;
    case ControlId::QuickQuitBox: return &self.quickQuit_;
    case ControlId::NeverStopBox: return &self.neverStop_;
    default: return decltype(&self.noTrayIcon_){nullptr};
    }
}

bool SettingsWindow::checked(ControlId id) const {
    const auto* box = checkBox(*this, id);
    return box && box->checked();
}

void SettingsWindow::userChecked(ControlId id, bool checked) {
    if (auto* box = checkBox(*this, id)) box->userChecked(checked);
}

void SettingsWindow::userMovedBar(ControlId id, int pos) {
    if (id == ControlId::SpeedBar) speedBar_.userPosition(pos);
}

// OK saves, then closes; a refused save leaves the window open.
void SettingsWindow::buttonClicked(ControlId id) {
    switch (id) {
    case ControlId::Ok:
        save();
        hide();
        return;
    case ControlId::Apply: save(); return;
    case ControlId::Cancel: hide(); return;
    default: return;
    }
}

}  // namespace kw
