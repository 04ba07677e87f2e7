// The owner window, which shows nothing: it owns the fish and settings
// windows, so neither gets a taskbar button of its own, and it carries the one
// button the program shows when the settings ask for it. It is the window made
// foreground for the menus and the owner of the boxes, so that the fish itself
// is never activated.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/events.h"
#include "platform/win32/win32_session.h"
#include "platform/win32/win32_window.h"

namespace kw::win32 {

class OwnerWindow final {
public:
    // `taskbarButton`: listed in the taskbar under `title` and the icon.
    OwnerWindow(HINSTANCE instance, Events& events, const AppIcons& icons, bool taskbarButton,
                const std::string& title);
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    HWND handle() const { return hwnd_; }
    // Called when monitors, their scales or the work area change.
    void setOnDesktopChange(std::function<void()> handler) {
        onDesktopChange_ = std::move(handler);
    }
    // Called with true when the session is locked or disconnected, with
    // false when the user is back.
    void setOnSessionAway(std::function<void(bool)> handler) {
        onSessionAway_ = std::move(handler);
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnClose();

    void OnDesktopChange(UINT msg, WPARAM wp);
    void OnDisplayChange();
    void OnSessionChange(WPARAM reason);
    void OnTimer(UINT_PTR id);

    Events& events_;
    HWND hwnd_ = nullptr;
    std::function<void()> onDesktopChange_;
    std::unique_ptr<SessionWatch> session_;
    std::function<void(bool)> onSessionAway_;
};

}  // namespace kw::win32
