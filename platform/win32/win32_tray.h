// The notification-area icon. It reports the user's input on it to a window
// of ours, which hands those messages back here; the shell's message numbers
// and the icon's data stay in win32_tray.cpp.
#pragma once

#include <windows.h>

#include <string>

#include "platform/events.h"

namespace kw::win32 {

class Tray final {
public:
    Tray(Events& events, HICON icon);
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // Shows the icon, reporting to `window`; showing it again (the taskbar
    // came back) adds it anew.
    void show(HWND window, const std::string& tip);
    void hide();
    // True when the icon is shown and covers this screen point.
    bool covers(POINT screen) const;

    // A message the window it reports to received: true when it was the
    // icon's input or the taskbar's return.
    bool OnWindowMessage(UINT msg, LPARAM lp);
    // A menu closed without a command: true when the icon took the keyboard
    // back itself.
    bool OnMenuDismissed() { return false; }

private:
    void OnIconInput(UINT mouseMessage);
    void OnTaskbarCreated();
    void sawPointerAt(POINT screen);

    Events& events_;
    HICON icon_;
    HWND window_ = nullptr;
    UINT taskbarCreated_;
    RECT seen_{};  // where the icon last reported the pointer
};

}  // namespace kw::win32
