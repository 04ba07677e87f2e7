#include "win32_tray.h"

#include <shellapi.h>

#include <algorithm>

#include "win32_text.h"

namespace kw::win32 {

namespace {

// The icon reports its mouse input with this message.
constexpr UINT kTrayCallback = WM_USER + 100;
constexpr UINT kTrayIconId = 1;

NOTIFYICONDATAW iconData(HWND window) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = window;
    nid.uID = kTrayIconId;
    return nid;
}

}  // namespace

Tray::Tray(Events& events, HICON icon)
    : events_(events), icon_(icon), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

void Tray::show(HWND window, const std::string& tip) {
    window_ = window;
    seen_ = {};
    NOTIFYICONDATAW nid = iconData(window_);
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = kTrayCallback;
    nid.hIcon = icon_;
    lstrcpynW(nid.szTip, wide(tip).c_str(), ARRAYSIZE(nid.szTip));
    Shell_NotifyIconW(NIM_ADD, &nid);
}

void Tray::hide() {
    if (!window_) return;
    NOTIFYICONDATAW nid = iconData(window_);
    Shell_NotifyIconW(NIM_DELETE, &nid);
}

// The shell's own rectangle for the icon where it gives one; otherwise (Wine
// answers E_NOTIMPL) the box of the points where the icon reported the pointer.
bool Tray::covers(POINT screen) const {
    if (!window_) return false;
    NOTIFYICONIDENTIFIER id{};
    id.cbSize = sizeof id;
    id.hWnd = window_;
    id.uID = kTrayIconId;
    RECT r{};
    if (SUCCEEDED(Shell_NotifyIconGetRect(&id, &r))) return PtInRect(&r, screen);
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

bool Tray::OnWindowMessage(UINT msg, LPARAM lp) {
    // The icon's mouse message comes in the low word (the classic version 0
    // protocol).
    if (msg == kTrayCallback) {
        OnIconInput(LOWORD(lp));
        return true;
    }
    if (msg == taskbarCreated_ && msg != 0) {
        OnTaskbarCreated();
        return true;
    }
    return false;
}

// Only what the program acts on is passed on.
void Tray::OnIconInput(UINT mouseMessage) {
    if (mouseMessage == WM_MOUSEMOVE) return;
    // The pointer rests on the icon while a button goes down or up on it
    // (the message's own position reads 0, 0 under Wine).
    POINT at{};
    GetCursorPos(&at);
    sawPointerAt(at);
    switch (mouseMessage) {
    case WM_LBUTTONUP: events_.onTray(TrayInput::Click); break;
    case WM_LBUTTONDBLCLK: events_.onTray(TrayInput::DoubleClick); break;
    // A right press within the double-click time of the one before comes as
    // a double-click (the icon's window class takes double-clicks): it is
    // a right press all the same, and opens the menu there.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: events_.onTrayContextMenu({at.x, at.y}); break;
    default: break;
    }
}

// The shell forgets every icon when the taskbar restarts.
void Tray::OnTaskbarCreated() { events_.onTaskbarCreated(); }

}  // namespace kw::win32
