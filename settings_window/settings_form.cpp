#include "settings_window/settings_form.h"

namespace kw {

namespace {

std::uint16_t writtenWhenChecked(const ControlDesc& control) {
    return control.checked == Checked::WritesOne ? 1 : 0;
}

}  // namespace

SettingsForm::SettingsForm(Platform& platform, Settings& settings)
    : platform_(platform), settings_(settings) {
    const TrackBarDesc& range = kSettingsForm.trackBar;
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
    const Settings loaded = settings_;
    for (const ControlDesc& control : kSettingsForm.controls) {
        if (control.setting == nullptr) continue;
        const std::uint16_t value = loaded.*control.setting;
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
    platform_.settingsShow();
}

void SettingsForm::hide() {
    if (!visible_) return;
    visible_ = false;
    platform_.settingsHide();
}

void SettingsForm::save() { settings_.save(platform_, platform_.settingsPath()); }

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

// OK saves, then closes; a refused save leaves the window open.
void SettingsForm::buttonClicked(ControlId id) {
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
