// The notification-area icon, reporting to the fish window.
#include "win32_platform.h"

#include <shellapi.h>

#include "win32_text.h"

namespace kw::win32 {

namespace {

// The icon reports its mouse input to the fish window with this message.
constexpr UINT kTrayCallback = WM_USER + 100;
constexpr UINT kTrayIconId = 1;

NOTIFYICONDATAW iconData(HWND hwnd) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = hwnd;
    nid.uID = kTrayIconId;
    return nid;
}

}  // namespace

UINT Win32Platform::trayCallbackMessage() { return kTrayCallback; }

void Win32Platform::trayShow(const std::string& tip) {
    NOTIFYICONDATAW nid = iconData(fish_);
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = kTrayCallback;
    nid.hIcon = iconSmall_;
    lstrcpynW(nid.szTip, wide(tip).c_str(), ARRAYSIZE(nid.szTip));
    Shell_NotifyIconW(NIM_ADD, &nid);
}

void Win32Platform::trayHide() {
    NOTIFYICONDATAW nid = iconData(fish_);
    Shell_NotifyIconW(NIM_DELETE, &nid);
}

// The icon's mouse message comes in the low word (the classic version 0
// protocol). Only what the program acts on is passed on.
LRESULT Win32Platform::OnTrayMessage(LPARAM lp) {
    switch (LOWORD(lp)) {
    case WM_LBUTTONUP: events_->onTray(TrayInput::Click); break;
    case WM_LBUTTONDBLCLK: events_->onTray(TrayInput::DoubleClick); break;
    case WM_RBUTTONDOWN: events_->onTray(TrayInput::ContextRequest); break;
    default: break;
    }
    return 0;
}

}  // namespace kw::win32
