#include "app/app.h"

#include <exception>

#include "settings_file/ini_file.h"

namespace kw {

App::App(Platform& platform)
    : Form1(platform, [this] { Form2.Show(); }), Form2(platform, Form1), platform_(platform) {}

int App::run() {
    if (!start()) return 0;
    platform_.fishShow();
    platform_.runLoop();
    finish();
    return 0;
}

bool App::start() {
    std::uint16_t noTaskTray = 0;
    std::uint16_t doubleExe = 0;
    {
        IniFile ini(platform_, platform_.settingsPath());
        noTaskTray = low16(ini.ReadInteger("Unit", "NoTaskTray", 0));
        doubleExe = low16(ini.ReadInteger("Unit", "DoubleExe", 0));
    }
    // A running guarded copy keeps every later one out, whatever this one's
    // own setting says.
    if (platform_.guardHeldElsewhere(kMutexName)) return false;
    if (doubleExe == 0) {
        const GuardResult guard = platform_.guardCreate(kMutexName);
        // Another copy created it between the probe and now: it runs, we leave.
        if (guard == GuardResult::LostRace) return false;
        guarded_ = guard == GuardResult::Created;
    }
    platform_.setTaskbarButton(noTaskTray != 0, std::string(kAppTitle));

    Form1.FormCreate();
    Form2.FormCreate();
    running_ = true;
    return true;
}

void App::finish() {
    running_ = false;
    if (guarded_) platform_.guardRelease();
    Form1.FormDestroy();
}

void App::guarded(const std::function<void()>& handler) {
    if (!running_) return;
    try {
        handler();
    } catch (const std::exception& e) {
        platform_.showError(std::string(e.what()) + ".", std::string(kAppTitle));
    }
}

void App::onTick() {
    guarded([&] {
        if (Form1.Timer1.ticking()) Form1.Timer1Timer();
    });
}

void App::onFishMouseDown(MouseButton button, Point local, bool isDouble) {
    guarded([&] { Form1.mouseDown(button, local, isDouble); });
}

void App::onFishMouseUp(MouseButton button, Point local) {
    guarded([&] { Form1.mouseUp(button, local); });
}

void App::onFishContextMenu(Point screen) {
    guarded([&] { platform_.popupMenu(screen); });
}

void App::onFishDragged(Point topLeft) {
    guarded([&] { Form1.dragged(topLeft); });
}

void App::onMenu(MenuCommand command) {
    guarded([&] {
        switch (command) {
        case MenuCommand::S1: Form1.S1Click(); break;
        case MenuCommand::C1: Form1.C1Click(); break;
        case MenuCommand::Exit1: Form1.Exit1Click(); break;
        }
    });
}

void App::onTray(int mouseMessage) {
    guarded([&] { Form1.WndProcTaskTray(mouseMessage); });
}

void App::onTaskbarCreated() {
    guarded([&] { Form1.TaskbarCreated(); });
}

void App::onSettingsChecked(ControlId id, bool checked) {
    guarded([&] { Form2.userChecked(id, checked); });
}

void App::onSettingsTrackPos(ControlId id, int pos) {
    guarded([&] { Form2.userTrackPos(id, pos); });
}

void App::onSettingsButton(ControlId id) {
    guarded([&] { Form2.buttonClicked(id); });
}

void App::onSettingsCloseBox() {
    guarded([&] { Form2.CancelClick(); });
}

void App::onEndSession() {
    guarded([&] { Form1.Close(); });
}

}  // namespace kw
