#include "platform/win32/win32_tray.h"

#include <algorithm>
#include <utility>

#include "platform/win32/win32_text.h"

namespace kw::win32 {

namespace {

// While the shell refuses the icon (it is still starting at log-in), the
// icon is tried again this often.
constexpr UINT_PTR kRetryTimer = 0x7472;
constexpr UINT kRetryMs = 1000;

NOTIFYICONDATAW iconData(HWND window) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = window;
    nid.uID = Tray::kIconId;
    return nid;
}

// Version 4 packs a point into the callback's wParam as signed words.
Point anchorOf(WPARAM wp) {
    return {static_cast<short>(LOWORD(wp)), static_cast<short>(HIWORD(wp))};
}

}  // namespace

Tray::Tray(Events& events, HICON icon, TrayShell shell)
    : events_(events), icon_(icon), shell_(shell),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

void Tray::show(HWND window, const std::string& tip) {
    stopRetry();
    window_ = window;
    seen_ = {};
    lastInput_ = 0;
    tip_ = wide(tip);
    // Windows keeps the taskbar's broadcast from an elevated copy unless it
    // lets the message in.
    if (taskbarCreated_) shell_.allowMessage(window_, taskbarCreated_, MSGFLT_ALLOW, nullptr);
    if (add()) return;
    retrying_ = SetTimer(window_, kRetryTimer, kRetryMs, nullptr) != 0;
}

// Windows refuses NIM_ADD while the shell starts, and a NIM_ADD that timed
// out on a busy shell may have added the icon all the same: then NIM_MODIFY
// finds it. Every add then asks for version 4's callbacks (keyboard events,
// the icon's place).
bool Tray::add() {
    NOTIFYICONDATAW nid = iconData(window_);
    // Version 4 hides the tip text unless asked to show it.
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    nid.uCallbackMessage = kCallbackMessage;
    nid.hIcon = icon_;
    lstrcpynW(nid.szTip, tip_.c_str(), ARRAYSIZE(nid.szTip));
    if (!shell_.notifyIcon(NIM_ADD, &nid) && !shell_.notifyIcon(NIM_MODIFY, &nid)) return false;
    nid.uVersion = NOTIFYICON_VERSION_4;
    shell_.notifyIcon(NIM_SETVERSION, &nid);
    return true;
}

void Tray::stopRetry() {
    if (retrying_) KillTimer(window_, kRetryTimer);
    retrying_ = false;
}

void Tray::hide() {
    stopRetry();
    if (!window_) return;
    NOTIFYICONDATAW nid = iconData(window_);
    shell_.notifyIcon(NIM_DELETE, &nid);
    window_ = nullptr;
}

// The shell's own rectangle for the icon where it gives one; otherwise (Wine
// answers E_NOTIMPL) the box of the points where the icon reported the pointer.
bool Tray::covers(POINT screen) const {
    if (!window_) return false;
    NOTIFYICONIDENTIFIER id{};
    id.cbSize = sizeof id;
    id.hWnd = window_;
    id.uID = kIconId;
    RECT r{};
    if (SUCCEEDED(shell_.iconRect(&id, &r))) return PtInRect(&r, screen);
    return PtInRect(&seen_, screen);
}

// A box no wider than an icon: a point outside it starts a new one (the
// icon moved).
void Tray::sawPointerAt(POINT p) {
    RECT grown{std::min(seen_.left, p.x), std::min(seen_.top, p.y), std::max(seen_.right, p.x + 1),
               std::max(seen_.bottom, p.y + 1)};
    const int most = GetSystemMetrics(SM_CXSMICON) * 2;
    if (IsRectEmpty(&seen_) || grown.right - grown.left > most || grown.bottom - grown.top > most)
        grown = {p.x, p.y, p.x + 1, p.y + 1};
    seen_ = grown;
}

bool Tray::OnWindowMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Version 4: the event in lParam's low word, the icon's place in wParam
    // (a shell that refused version 4 sends the mouse message alone).
    if (msg == kCallbackMessage) {
        OnIconInput(LOWORD(lp), anchorOf(wp));
        return true;
    }
    if (msg == WM_TIMER && wp == kRetryTimer) {
        OnRetryTimer();
        return true;
    }
    if (msg == taskbarCreated_ && msg != 0) {
        OnTaskbarCreated();
        return true;
    }
    return false;
}

// The event before this one is noted first: a menu opened here runs its
// loop inside the call, and the shell's next events come in there.
void Tray::OnIconInput(UINT event, Point anchor) {
    // The pointer passing over the icon changes nothing.
    if (event == WM_MOUSEMOVE || event == NIN_POPUPOPEN || event == NIN_POPUPCLOSE) return;
    const UINT before = std::exchange(lastInput_, event);
    switch (event) {
    case NIN_SELECT: OnSelect(before); break;
    case NIN_KEYSELECT: events_.onTray(TrayInput::DoubleClick); break;
    case WM_CONTEXTMENU: OnContextMenu(before, anchor); break;
    default: OnMouseButton(event); break;
    }
}

// Only what the program acts on is passed on.
void Tray::OnMouseButton(UINT mouseMessage) {
    // The pointer rests on the icon while a button goes down or up on it
    // (the place the events themselves carry has read 0, 0 under Wine).
    const Point pointer = shell_.pointer();
    sawPointerAt({pointer.x, pointer.y});
    switch (mouseMessage) {
    case WM_LBUTTONUP: events_.onTray(TrayInput::Click); break;
    case WM_LBUTTONDBLCLK: events_.onTray(TrayInput::DoubleClick); break;
    // A right press within the double-click time of the one before comes as
    // a double-click (the icon's window class takes double-clicks): it is
    // a right press all the same, and opens the menu there.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: events_.onTrayContextMenu(pointer); break;
    default: break;
    }
}

// Version 4 follows a left click's release with NIN_SELECT: that one is the
// click's. Otherwise the icon was picked with the mouse and Enter pressed:
// as from the keyboard, it opens what a double-click opens.
void Tray::OnSelect(UINT before) {
    if (before == WM_LBUTTONUP) return;
    events_.onTray(TrayInput::DoubleClick);
}

// Version 4 follows a right click's release with WM_CONTEXTMENU: the press
// has opened the menu already. Otherwise it is the keyboard's (Shift+F10, the
// menu key), and the menu opens at the icon.
void Tray::OnContextMenu(UINT before, Point anchor) {
    if (before == WM_RBUTTONUP) return;
    menuFromKeyboard_ = true;
    events_.onTrayContextMenu(anchor);
    menuFromKeyboard_ = false;
}

// A menu opened from the keyboard and dismissed hands the keyboard back to
// the notification area, where the user was.
bool Tray::OnMenuDismissed() {
    if (!menuFromKeyboard_ || !window_) return false;
    NOTIFYICONDATAW nid = iconData(window_);
    return shell_.notifyIcon(NIM_SETFOCUS, &nid) != FALSE;
}

void Tray::OnRetryTimer() {
    if (add()) stopRetry();
}

// The shell forgets every icon when the taskbar restarts.
void Tray::OnTaskbarCreated() { events_.onTaskbarCreated(); }

}  // namespace kw::win32
