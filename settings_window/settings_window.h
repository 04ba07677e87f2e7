// The settings window: speed and four switches. Three settings act on the
// running fish at once; the two application-level ones wait for the next
// start. OK and Apply save all five; Cancel and the close box only hide it.
#pragma once

#include "platform/platform.h"
#include "settings_file/settings.h"
#include "ui/controls.h"

namespace kw {

class SettingsWindow {
public:
    // Edits `settings`, the program's live settings, in place.
    SettingsWindow(Platform& platform, Settings& settings);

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
    int speedBarPosition() const { return speedBar_.position(); }

private:
    // The check box of `id`, or null for another control.
    template <typename Self>
    static auto* checkBox(Self& self, ControlId id);
    void save();

    Platform& platform_;
    Settings& settings_;
    CheckBox noTrayIcon_;
    CheckBox singleCopy_;
    CheckBox quickQuit_;
    CheckBox neverStop_;
    TrackBar speedBar_;
    bool visible_ = false;
};

}  // namespace kw
