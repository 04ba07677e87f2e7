#include "platform/win32/win32_session.h"

#include <wtsapi32.h>

namespace kw::win32 {

namespace {
constexpr UINT kRetryMs = 2000;
}

SessionWatch::SessionWatch(HWND window, UINT_PTR retryTimer)
    : window_(window), retryTimer_(retryTimer) {
    tryRegister();
}

SessionWatch::~SessionWatch() {
    KillTimer(window_, retryTimer_);
    if (registered_) WTSUnRegisterSessionNotification(window_);
}

// Started at log-in before the Remote Desktop services run, the
// registration fails (RPC_S_INVALID_BINDING): it is tried again until they do.
void SessionWatch::tryRegister() {
    registered_ = WTSRegisterSessionNotification(window_, NOTIFY_FOR_THIS_SESSION) != FALSE;
    if (registered_)
        KillTimer(window_, retryTimer_);
    else
        SetTimer(window_, retryTimer_, kRetryMs, nullptr);
}

bool SessionWatch::OnTimer(UINT_PTR id) {
    if (id != retryTimer_) return false;
    if (!registered_) tryRegister();
    return true;
}

// A lock and a disconnect come apart and back apart (a session switched
// away is locked, then disconnected; back, connected, then unlocked): it is
// away until both are over.
bool SessionWatch::OnChange(WPARAM reason) {
    const bool wasAway = away();
    switch (reason) {
    case WTS_SESSION_LOCK: locked_ = true; break;
    case WTS_SESSION_UNLOCK: locked_ = false; break;
    case WTS_CONSOLE_DISCONNECT:
    case WTS_REMOTE_DISCONNECT: disconnected_ = true; break;
    case WTS_CONSOLE_CONNECT:
    case WTS_REMOTE_CONNECT: disconnected_ = false; break;
    default: break;
    }
    return away() != wasAway;
}

}  // namespace kw::win32
