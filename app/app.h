// Start-up and the program's event entry points.
//
// `App::run` loads the settings, keeps a second copy out, sets the
// taskbar-button policy, creates the fish window and then the settings
// window, runs the loop and releases the guard. A platform layer's main
// creates its platform, an App on it, hands the App to the platform as its
// `Events`, and returns `run()`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fish/fish.h"
#include "platform/events.h"
#include "settings_file/settings.h"
#include "settings_window/settings_form.h"

namespace kw {

// The name of the single-copy guard shared between processes.
inline constexpr const char* kGuardName = "MutexKettlewing";

class App : public Events {
public:
    explicit App(Platform& platform);

    int run();
    // Start-up up to the loop: false when this copy must leave at once (run()
    // then returns 0), or when the fish window cannot be made (the error box
    // says so, with the platform's reason, and run() returns 1).
    bool start();
    // After the loop: release the guard, destroy the fish window.
    void finish();

    Fish& fish() { return fish_; }
    SettingsForm& settingsForm() { return settingsForm_; }
    Settings& settings() { return settings_; }

    // ---- Events ----------------------------------------------------------
    void onTick(Point pointer) override;
    void onPointerMoved() override;
    void onFishMouseDown(MouseButton button, Point local, bool isDouble) override;
    void onFishMouseUp(MouseButton button, Point local) override;
    void onFishContextMenu(Point screen) override;
    void onFishDragged(Point topLeft) override;
    void onMenu(MenuCommand command) override;
    void onTray(TrayInput input) override;
    void onTrayContextMenu(Point screen) override;
    void onTaskbarCreated() override;
    void onSettingsChecked(ControlId id, bool checked) override;
    void onSettingsTrackPos(ControlId id, int pos) override;
    void onSettingsButton(ControlId id) override;
    void onSettingsCloseBox() override;
    void onFullScreenChanged(bool fullScreen) override;
    void onMonitorsChanged(const std::vector<Rect>& monitors) override;
    void onEndSession() override;

private:
    // Runs one event's handler; an error that escapes it is shown in the
    // error box (a refused write of the settings file says which file and
    // why) and the program carries on.
    void guarded(const std::function<void()>& handler);
    // The fish out of the way exactly while a full-screen window has the
    // focus and the setting asks for it.
    void followFullScreen();

    Platform& platform_;
    Settings settings_;
    Fish fish_;
    SettingsForm settingsForm_;
    bool fullScreenInFront_ = false;  // as the platform last said
    bool running_ = false;
    bool guarded_ = false;
    int exitCode_ = 0;
};

}  // namespace kw
