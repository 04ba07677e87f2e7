// The notification-area icon, reporting to the fish window.
#include "win32_platform.h"

#include <shellapi.h>

#include "win32_text.h"

namespace kw::win32 {

namespace {

NOTIFYICONDATAW iconData(HWND hwnd, const TrayIconData& data) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = hwnd;
    nid.uID = data.uID;
    nid.uFlags = data.uFlags;
    nid.uCallbackMessage = data.uCallbackMessage;
    const std::wstring tip = wide(data.szTip);
    lstrcpynW(nid.szTip, tip.c_str(), ARRAYSIZE(nid.szTip));
    return nid;
}

}  // namespace

void Win32Platform::trayAdd(const TrayIconData& data) {
    NOTIFYICONDATAW nid = iconData(fish_, data);
    nid.hIcon = iconSmall_;
    Shell_NotifyIconW(NIM_ADD, &nid);
}

void Win32Platform::trayDelete(const TrayIconData& data) {
    NOTIFYICONDATAW nid = iconData(fish_, data);
    Shell_NotifyIconW(NIM_DELETE, &nid);
}

// The icon's mouse message comes in the low word (the classic version 0
// protocol).
LRESULT Win32Platform::OnTrayMessage(LPARAM lp) {
    events_->onTray(static_cast<int>(LOWORD(lp)));
    return 0;
}

}  // namespace kw::win32
