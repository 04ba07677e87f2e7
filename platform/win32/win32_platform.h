// The Win32 platform layer: one object holds every native handle the program
// uses; each concern lives in its own file (win32_fish_window.cpp, ...).
#pragma once

#include <windows.h>

#include <vector>

#include "platform/events.h"
#include "platform/platform.h"

namespace kw::win32 {

// Posted to the fish window to report a pointer move to the program.
inline constexpr UINT kPointerMovedMessage = WM_APP + 1;

class Win32Platform final : public Platform {
public:
    explicit Win32Platform(HINSTANCE instance);
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    void setEvents(Events* events) { events_ = events; }

    // ---- Platform ----------------------------------------------------------
    Point cursorPos() override;
    std::uint32_t clockSeed() override;
    std::string settingsPath() override;
    FileRead readFile(const std::string& path) override;
    bool replaceFile(const std::string& path, const std::string& bytes) override;
    const char* newline() const override { return "\r\n"; }
    bool guardHeldElsewhere(const std::string& name) override;
    GuardResult guardCreate(const std::string& name) override;
    void guardRelease() override;
    void setTaskbarButton(bool shown, const std::string& title) override;
    void runLoop() override;
    bool fishCreate(const std::string& caption, const std::vector<Image>& frames,
                    const MenuDesc& menu) override;
    void fishShow() override;
    void fishShowFrame(int frame) override;
    void fishMove(int left, int top) override;
    void fishClose() override;
    void fishForeground() override;
    void fishStartDrag() override;
    void popupMenu(Point screen) override;
    void timerStart(unsigned periodMs) override;
    void timerStop() override;
    void watchPointerOnce() override;
    bool ask(const QuestionDesc& question) override;
    void showError(const std::string& text, const std::string& caption) override;
    void trayShow(const std::string& tip) override;
    void trayHide() override;
    void settingsCreate(const FormDesc& form) override;
    void settingsShow() override;
    void settingsHide() override;
    void settingsSetChecked(ControlId id, bool checked) override;
    void settingsSetTrackPos(ControlId id, int pos) override;

private:
    // The platform a window of ours belongs to: handed over at creation
    // (CreateWindowExW's last argument), kept in the window's user data.
    static Win32Platform* platformOf(HWND hwnd, UINT msg, LPARAM lp);
    static LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK FishProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK SettingsProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    // fish window messages (win32_fish_window.cpp)
    LRESULT fishMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnFishPaint(HWND hwnd);
    void OnFishMouseDown(MouseButton button, LPARAM lp, bool isDouble);
    void OnFishMouseUp(MouseButton button, LPARAM lp);
    void OnFishContextMenu(HWND hwnd, LPARAM lp);
    void OnFishPosChanged(const WINDOWPOS* pos);
    void OnFishTimer();
    // The icon's callback message, or 0 for any other message.
    static UINT trayCallbackMessage();
    LRESULT OnTrayMessage(LPARAM lp);
    LRESULT OnQueryEndSession();
    void OnEndSession(WPARAM ending);
    void OnCloseRequest();

    // settings window messages (win32_settings_window.cpp)
    LRESULT settingsMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnSettingsCommand(WPARAM wp);
    void OnSettingsHScroll(HWND control);
    void OnSettingsClose();

    HFONT formFont(const FontDesc& font);
    HWND control(ControlId id) const;
    void registerClasses();

    HINSTANCE instance_;
    Events* events_ = nullptr;
    HICON icon_ = nullptr;       // large application icon
    HICON iconSmall_ = nullptr;  // 16×16, also the tray's
    UINT taskbarCreated_ = 0;

    HWND owner_ = nullptr;  // hidden; owns both windows, holds the taskbar button

    HWND fish_ = nullptr;
    HDC frameDc_ = nullptr;
    HGDIOBJ frameDcDefault_ = nullptr;
    std::vector<HBITMAP> frames_;
    int frameW_ = 0;
    int frameH_ = 0;
    HMENU menu_ = nullptr;
    bool movingFish_ = false;  // inside our own SetWindowPos
    bool timerOn_ = false;
    unsigned timerPeriod_ = 0;
    bool fineClock_ = false;  // a 1 ms system timer resolution is held

    HWND settings_ = nullptr;
    const FormDesc* form_ = nullptr;
    HFONT font_ = nullptr;
    bool settingsPlaced_ = false;
    int trackPos_ = 0;  // last position the program knows, to forward only changes

    HANDLE guard_ = nullptr;
};

// Control numbers of the settings window's children and menu command numbers.
inline int controlNumber(ControlId id) { return 1000 + static_cast<int>(id); }
inline int menuNumber(MenuCommand c) { return 1 + static_cast<int>(c); }

}  // namespace kw::win32
