#include "settings_window/settings_form.h"

#include "ui/messages.h"

namespace kw {

namespace {

std::uint16_t writtenWhenChecked(const ControlDesc& control) {
    return control.checked == Checked::WritesOne ? 1 : 0;
}

}  // namespace

SettingsForm::SettingsForm(Platform& platform, Settings& settings)
    : platform_(platform), settings_(settings) {
    const TrackBarDesc& range = kSettingsForm.trackBar;
    boxes_.try_emplace(
        ControlId::AutostartBox,
        [&platform](bool on) { platform.settingsSetChecked(ControlId::AutostartBox, on); }, [] {});
    for (const ControlDesc& control : kSettingsForm.controls) {
        if (control.setting == nullptr) continue;
        const ControlId id = control.id;
        std::uint16_t Settings::*field = control.setting;
        if (control.kind == ControlKind::CheckBox) {
            // The box's handler stores its value whenever its state changes,
            // also when the program checks it; an unchecked box leaves any
            // other value (a 2 from the file) as it was until the user clicks it.
            const std::uint16_t checkedValue = writtenWhenChecked(control);
            boxes_.try_emplace(
                id, [&platform, id](bool on) { platform.settingsSetChecked(id, on); },
                [this, id, field, checkedValue] {
                    settings_.*field = static_cast<std::uint16_t>(
                        boxes_.at(id).checked() ? checkedValue : 1 - checkedValue);
                });
        } else if (control.kind == ControlKind::TrackBar) {
            bars_.try_emplace(
                id, range.min, range.max, range.min,
                [&platform, id](int pos) { platform.settingsSetTrackPos(id, pos); },
                [this, id, field] {
                    settings_.*field = static_cast<std::uint16_t>(bars_.at(id).position());
                });
        }
    }
}

void SettingsForm::create() {
    platform_.settingsCreate(translated(kSettingsForm));
    asInFile_ = settings_;
    for (const ControlDesc& control : kSettingsForm.controls) {
        if (control.setting == nullptr) continue;
        const std::uint16_t value = asInFile_.*control.setting;
        if (auto box = boxes_.find(control.id); box != boxes_.end()) {
            if (value == writtenWhenChecked(control)) box->second.setChecked(true);
        } else if (auto bar = bars_.find(control.id); bar != bars_.end()) {
            // The bar starts at its fastest end: a period outside its range is
            // shown at the nearest end, and one faster than it stays in force
            // until the bar is moved.
            bar->second.setPosition(value);
        }
    }
}

void SettingsForm::show() {
    if (visible_) {
        platform_.settingsRestore();
        return;
    }
    visible_ = true;
    boxes_.at(ControlId::AutostartBox).setChecked(platform_.autostartEnabled());
    platform_.settingsShow();
}

void SettingsForm::hide() {
    if (!visible_) return;
    visible_ = false;
    platform_.settingsHide();
}

void SettingsForm::save() {
    settings_.save(platform_, platform_.settingsPath(), asInFile_);
    asInFile_ = settings_;
}

// Only a change is written: an entry the box already shows is left as the
// system has it. A refused change is said with the system's reason, and the
// box then shows the entry as it stands.
bool SettingsForm::applyAutostart() {
    CheckBox& box = boxes_.at(ControlId::AutostartBox);
    const bool wanted = box.checked();
    if (wanted == platform_.autostartEnabled()) return true;
    const std::string why = platform_.setAutostart(wanted);
    if (why.empty()) return true;
    platform_.showError(withReason(tr(kNoAutostart), why + std::string(tr(kFullStop))),
                        std::string(kAppTitle));
    box.setChecked(platform_.autostartEnabled());
    return false;
}

bool SettingsForm::checked(ControlId id) const {
    const auto box = boxes_.find(id);
    return box != boxes_.end() && box->second.checked();
}

int SettingsForm::position(ControlId id) const {
    const auto bar = bars_.find(id);
    return bar != bars_.end() ? bar->second.position() : 0;
}

void SettingsForm::userChecked(ControlId id, bool checked) {
    if (auto box = boxes_.find(id); box != boxes_.end()) box->second.userChecked(checked);
}

void SettingsForm::userMovedBar(ControlId id, int pos) {
    if (auto bar = bars_.find(id); bar != bars_.end()) bar->second.userPosition(pos);
}

// OK saves, then closes; a refused save or autostart change leaves the
// window open.
void SettingsForm::buttonClicked(ControlId id) {
    switch (id) {
    case ControlId::Ok:
        save();
        if (applyAutostart()) hide();
        return;
    case ControlId::Apply:
        save();
        applyAutostart();
        return;
    case ControlId::Cancel: hide(); return;
    default: return;
    }
}

}  // namespace kw
