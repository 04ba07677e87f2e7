// Keeps a top-most window above the others that are top-most too. Another
// program's always-on-top window, or the taskbar when it is clicked, goes
// above every top-most window as it comes to the front; the window is put
// back above it at each change of the foreground window, which the system
// reports as it happens: nothing is polled.
#pragma once

#include <windows.h>

#include <functional>

namespace kw::win32 {

class OnTopKeeper final {
public:
    // `raise` puts the window back on top, without activating it.
    explicit OnTopKeeper(std::function<void()> raise);
    ~OnTopKeeper();
    OnTopKeeper(const OnTopKeeper&) = delete;
    OnTopKeeper& operator=(const OnTopKeeper&) = delete;

    // Watching the foreground or not; watching twice changes nothing.
    void keep(bool on);

private:
    static void CALLBACK OnForeground(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                      LONG child, DWORD thread, DWORD time);

    std::function<void()> raise_;
    HWINEVENTHOOK hook_ = nullptr;
};

}  // namespace kw::win32
