// The session as the user has it: while it is locked or disconnected from
// its screen (fast user switching, a remote session left), nobody sees the
// desktop and the program rests, as a suspended process would.
#pragma once

#include <windows.h>

namespace kw::win32 {

class SessionWatch final {
public:
    // Reports to `window` (WM_WTSSESSION_CHANGE, and WM_TIMER `retryTimer`
    // while the registration waits for the service).
    SessionWatch(HWND window, UINT_PTR retryTimer);
    ~SessionWatch();
    SessionWatch(const SessionWatch&) = delete;
    SessionWatch& operator=(const SessionWatch&) = delete;

    // The window's WM_TIMER: true when it was the registration's retry.
    bool OnTimer(UINT_PTR id);
    // A WM_WTSSESSION_CHANGE: true when whether the session is away changed.
    bool OnChange(WPARAM reason);
    bool away() const { return locked_ || disconnected_; }

private:
    void tryRegister();

    HWND window_;
    UINT_PTR retryTimer_;
    bool registered_ = false;
    bool locked_ = false;
    bool disconnected_ = false;
};

}  // namespace kw::win32
