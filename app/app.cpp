/*
 * Brings the program up, feeds the platform's events to the fish and the settings window, and
 * takes it down after the loop. Each event handler passes through guarded(), which drops events
 * unless running_ is set: start() sets it last and finish() clears it first. The fish reads
 * settings_ by reference, so a changed value counts from its next read. finish() runs only after a
 * successful start, so a failing start() has to undo its own work.
 */
#include "app/app.h"

#include <exception>

#include "settings_file/ini_file.h"
#include "ui/messages.h"

namespace kw {

App::App(Platform& platform)
    : platform_(platform), fish_(platform, settings_, [this] { settingsForm_.show(); }),
      settingsForm_(platform, settings_) {}

int App::run() {
    if (!start()) return exitCode_;
    platform_.fishShow();
    // Watching starts after the show: a full-screen report that comes at once can then hide the
    // fish, and no later show here undoes it.
    platform_.watchFullScreen();
    platform_.runLoop();
    finish();
    return 0;
}

bool App::start() {
    useLanguages(platform_.preferredLanguages());
    // Assigned into the existing member, because fish_ has held a reference to it since
    // construction.
    settings_ = Settings::load(platform_, platform_.settingsPath());
    // A running guarded copy keeps every later one out, whatever this one's
    // own setting says.
    if (platform_.guardHeldElsewhere(kGuardName)) return false;
    if (settings_.doubleExe == 0) {
        const GuardResult guard = platform_.guardCreate(kGuardName);
        // Another copy created it between the probe and now: it runs, we leave.
        if (guard == GuardResult::LostRace) return false;
        // Any other result leaves guarded_ false: this copy runs on without a guard and later
        // releases none.
        guarded_ = guard == GuardResult::Created;
    }
    platform_.setTaskbarButton(settings_.noTaskTray != 0, std::string(kAppTitle));

    // The fish window first: it is the main window, and without it there is
    // no program.
    if (const std::string failure = fish_.create(); !failure.empty()) {
        platform_.showError(withReason(tr(kNoFishWindow), failure), std::string(kAppTitle));
        // run() skips finish() when start() fails, so the guard is released here.
        if (guarded_) platform_.guardRelease();
        exitCode_ = 1;
        return false;
    }
    settingsForm_.create();
    running_ = true;
    return true;
}

void App::finish() {
    running_ = false;
    if (guarded_) platform_.guardRelease();
    fish_.destroy();
}

void App::guarded(const std::function<void()>& handler) {
    if (!running_) return;
    try {
        handler();
    } catch (const IniWriteError& e) {
        platform_.showError(cannotWriteText(e.path(), e.why()).append(tr(kFullStop)),
                            std::string(kAppTitle));
    } catch (const std::exception& e) {
        platform_.showError(std::string(e.what()).append(tr(kFullStop)), std::string(kAppTitle));
    }
}

void App::onTick(Point pointer) {
    guarded([&] {
        if (fish_.timer.ticking()) fish_.tick(pointer);
    });
}

void App::onPointerMoved() {
    guarded([&] { fish_.pointerMoved(); });
}

void App::onFishMouseDown(MouseButton button, Point local, bool isDouble) {
    guarded([&] { fish_.mouseDown(button, local, isDouble); });
}

void App::onFishMouseUp(MouseButton button, Point local) {
    guarded([&] { fish_.mouseUp(button, local); });
}

void App::onFishContextMenu(Point screen) {
    guarded([&] { platform_.popupMenu(screen); });
}

void App::onFishDragged(Point topLeft) {
    guarded([&] { fish_.dragged(topLeft); });
}

void App::onMenu(MenuCommand command) {
    guarded([&] {
        switch (command) {
        case MenuCommand::ToggleSleep: fish_.toggleSleep(); break;
        case MenuCommand::OpenSettings: fish_.openSettings(); break;
        case MenuCommand::Quit: fish_.quitFromMenu(); break;
        }
    });
}

void App::onTray(TrayInput input) {
    guarded([&] { fish_.trayInput(input); });
}

void App::onTrayContextMenu(Point screen) {
    guarded([&] { fish_.trayContextMenu(screen); });
}

void App::onTaskbarCreated() {
    guarded([&] { fish_.taskbarCreated(); });
}

void App::onSettingsChecked(ControlId id, bool checked) {
    guarded([&] {
        settingsForm_.userChecked(id, checked);
        // The box may have changed fullScreenHide; with a full-screen window already in front, the
        // fish must follow now, not at the next report. For other boxes setOutOfTheWay() sees no
        // change and returns.
        followFullScreen();
    });
}

void App::onSettingsTrackPos(ControlId id, int pos) {
    guarded([&] { settingsForm_.userMovedBar(id, pos); });
}

void App::onSettingsButton(ControlId id) {
    guarded([&] { settingsForm_.buttonClicked(id); });
}

void App::onSettingsCloseBox() {
    guarded([&] { settingsForm_.closeBoxClicked(); });
}

void App::onFullScreenChanged(bool fullScreen) {
    guarded([&] {
        // Kept even while the setting is off, so that switching it on later acts on the current
        // state.
        fullScreenInFront_ = fullScreen;
        followFullScreen();
    });
}

void App::onMonitorsChanged(const std::vector<Rect>& monitors) {
    guarded([&] { fish_.monitorsChanged(monitors); });
}

void App::followFullScreen() {
    fish_.setOutOfTheWay(fullScreenInFront_ && isOn(settings_.fullScreenHide));
}

void App::onEndSession() {
    guarded([&] { fish_.close(); });
}

}  // namespace kw
