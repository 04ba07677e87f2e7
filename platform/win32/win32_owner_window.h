// The owner window, which shows nothing: it owns the fish and settings
// windows, so neither gets a taskbar button of its own, and it carries the one
// button the program shows when the settings ask for it. It is the window made
// foreground for the menus and the owner of the boxes, so that the fish itself
// is never activated.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/events.h"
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

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnClose();

    void OnDesktopChange(UINT msg, WPARAM wp);

    Events& events_;
    HWND hwnd_ = nullptr;
    std::function<void()> onDesktopChange_;
};

}  // namespace kw::win32
