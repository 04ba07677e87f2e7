// The Win32 platform layer: the verbs of kw::Platform on the Windows API.
// Each verb is a one- or two-line dispatch to the piece that owns it.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/events.h"
#include "platform/platform.h"
#include "platform/win32/win32_guard.h"
#include "platform/win32/win32_question.h"
#include "platform/win32/win32_window.h"

namespace kw::win32 {

class FishWindow;
class FullScreenWatch;
class OwnerWindow;
class PointerWatch;
class SettingsWindow;
class TickClock;
class Tray;

class Win32Platform final : public Platform {
public:
    explicit Win32Platform(HINSTANCE instance);
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    void setEvents(Events* events);

    // ---- FileStore ---------------------------------------------------------
    FileRead readFile(const std::string& path) override;
    FileProblem replaceFile(const std::string& path, const std::string& bytes) override;
    const char* newline() const override { return "\r\n"; }

    // ---- Platform ----------------------------------------------------------
    int screenScaleAt(Point p) override;
    std::uint32_t clockSeed() override;
    std::vector<std::string> preferredLanguages() override;
    std::string settingsPath() override;
    bool guardHeldElsewhere(const std::string& name) override;
    GuardResult guardCreate(const std::string& name) override;
    void guardRelease() override;
    void setTaskbarButton(bool shown, const std::string& title) override;
    void runLoop() override;

    std::string fishCreate(const std::string& caption, const std::vector<Image>& frames,
                           const MenuDesc& menu) override;
    void fishShow() override;
    void fishHide() override;
    void fishShowFrame(int frame) override;
    void fishSetFrames(const std::vector<Image>& frames) override;
    void fishMove(int left, int top) override;
    void fishClose() override;
    void fishForeground() override;
    void fishStartDrag() override;
    void popupMenu(Point screen) override;

    void timerStart(unsigned periodMs) override;
    void timerStop() override;
    void watchPointerOnce() override;

    void watchFullScreen() override;
    bool autostartEnabled() override;
    std::string setAutostart(bool on) override;

    bool ask(const QuestionDesc& question) override;
    void showError(const std::string& text, const std::string& caption) override;

    void trayShow(const std::string& tip) override;
    void trayHide() override;

    void settingsCreate(const FormDesc& form) override;
    void settingsShow() override;
    void settingsRestore() override;
    void settingsHide() override;
    void settingsSetChecked(ControlId id, bool checked) override;
    void settingsSetTrackPos(ControlId id, int pos) override;

private:
    // The boxes belong to the owner window (before it exists, to nobody);
    // the fish takes no clicks while one is open.
    HWND boxOwner() const;

    HINSTANCE instance_;
    Events* events_ = nullptr;
    AppIcons icons_;
    Guard guard_;
    QuestionBox question_;
    // Declared in the order they are made; they go in reverse, the windows
    // before the owner window that owns them.
    std::unique_ptr<TickClock> clock_;
    std::unique_ptr<PointerWatch> pointerWatch_;
    std::unique_ptr<OwnerWindow> owner_;
    std::unique_ptr<Tray> tray_;
    std::unique_ptr<FishWindow> fish_;
    std::unique_ptr<SettingsWindow> settings_;
    std::unique_ptr<FullScreenWatch> fullScreen_;
};

}  // namespace kw::win32
