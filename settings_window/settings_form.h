// What the settings window does, whatever window shows it: speed and five
// switches, and whether the program starts at log-in. Four settings act on
// the running fish at once; the two application-level ones wait for the next
// start. OK and Apply save what was changed and make the system's autostart
// entry what the log-in box says; Cancel and the close box only hide the window.
//
// Its controls come from the declared form (ui/forms.h): each control that
// names a setting is a check box or a track bar bound to that setting. The
// log-in box names none: it shows the system's entry as it is each time the
// window opens.
#pragma once

#include <map>

#include "platform/platform.h"
#include "settings_file/settings.h"
#include "ui/controls.h"

namespace kw {

class SettingsForm {
public:
    // Edits `settings`, the program's live settings, in place.
    SettingsForm(Platform& platform, Settings& settings);
    SettingsForm(const SettingsForm&) = delete;
    SettingsForm& operator=(const SettingsForm&) = delete;

    // Creates the window hidden and fills in its controls, once: reopening it
    // shows the controls as they were left, not the file.
    void create();
    void show();  // a visible window stays as it is, unless minimised
    void hide();
    bool visible() const { return visible_; }

    // The user changed a control (the platform already shows the change).
    void userChecked(ControlId id, bool checked);
    void userMovedBar(ControlId id, int pos);
    void buttonClicked(ControlId id);
    void closeBoxClicked() { hide(); }

    bool checked(ControlId box) const;
    int position(ControlId bar) const;

private:
    void save();
    // Makes the system's entry what the log-in box says; false when the
    // system refused (the error box has said why).
    bool applyAutostart();

    Platform& platform_;
    Settings& settings_;
    // The settings as this copy read them from the file or last saved them:
    // a save writes only what differs, so that another copy's save is kept.
    Settings asInFile_;
    std::map<ControlId, CheckBox> boxes_;
    std::map<ControlId, TrackBar> bars_;
    bool visible_ = false;
};

}  // namespace kw
