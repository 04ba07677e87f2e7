// The notification-area icon. It reports the user's input on it to a window
// of ours, which hands those messages back here; the icon's data stays in
// win32_tray.cpp.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "platform/events.h"
#include "platform/win32/win32_pointer.h"

namespace kw::win32 {

// What the tray asks of the shell and the system: their own functions, unless
// a test hands in others.
struct TrayShell {
    decltype(&Shell_NotifyIconW) notifyIcon = Shell_NotifyIconW;
    decltype(&Shell_NotifyIconGetRect) iconRect = Shell_NotifyIconGetRect;
    decltype(&ChangeWindowMessageFilterEx) allowMessage = ChangeWindowMessageFilterEx;
    decltype(&pointerPosition) pointer = pointerPosition;
};

class Tray final {
public:
    // The message the icon reports with, and the icon's number: the shell
    // sends them to the window given to show().
    static constexpr UINT kCallbackMessage = WM_USER + 100;
    static constexpr UINT kIconId = 1;

    Tray(Events& events, HICON icon, TrayShell shell = {});
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // Shows the icon, reporting to `window`; showing it again (the taskbar
    // came back) adds it anew. While the shell refuses it, it is tried again
    // on a timer of that window.
    void show(HWND window, const std::string& tip);
    void hide();
    // True when the icon is shown and covers this screen point.
    bool covers(POINT screen) const;

    // A message the window it reports to received: true when it was the
    // icon's input, the retry timer or the taskbar's return.
    bool OnWindowMessage(UINT msg, WPARAM wp, LPARAM lp);
    // A menu closed without a command: true when it was opened from the
    // keyboard on the icon and the keyboard went back to the notification area.
    bool OnMenuDismissed();

private:
    bool add();
    void OnIconInput(UINT event, Point anchor);
    void OnMouseButton(UINT mouseMessage);
    void OnSelect(UINT before);
    void OnContextMenu(UINT before, Point anchor);
    void OnRetryTimer();
    void OnTaskbarCreated();
    void stopRetry();
    void sawPointerAt(POINT screen);

    Events& events_;
    HICON icon_;
    TrayShell shell_;
    HWND window_ = nullptr;
    std::wstring tip_;
    UINT taskbarCreated_;
    bool retrying_ = false;
    UINT lastInput_ = 0;             // the icon's last event other than a move
    bool menuFromKeyboard_ = false;  // while a menu asked for from the keyboard is open
    RECT seen_{};                    // where the icon last reported the pointer
};

}  // namespace kw::win32
