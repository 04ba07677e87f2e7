#include "platform/win32/win32_on_top.h"

#include <utility>

namespace kw::win32 {

namespace {
// The keeper whose hook is set: WinEvent callbacks carry no pointer of their own.
OnTopKeeper* g_keeper = nullptr;
}  // namespace

OnTopKeeper::OnTopKeeper(std::function<void()> raise) : raise_(std::move(raise)) {}

OnTopKeeper::~OnTopKeeper() { keep(false); }

// Out of context: the notices come through this thread's message loop, modal
// loops included. Our own windows coming to the front are left out: the
// owner window made foreground for a menu would raise the fish over that menu.
void OnTopKeeper::keep(bool on) {
    if (on == (hook_ != nullptr)) return;
    if (on) {
        hook_ =
            SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, OnForeground,
                            0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
        if (hook_) g_keeper = this;
        return;
    }
    UnhookWinEvent(hook_);
    hook_ = nullptr;
    g_keeper = nullptr;
}

void CALLBACK OnTopKeeper::OnForeground(HWINEVENTHOOK hook, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
    if (g_keeper && g_keeper->hook_ == hook) g_keeper->raise_();
}

}  // namespace kw::win32
