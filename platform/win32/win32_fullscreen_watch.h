// Whether the foreground window is a full-screen one, on Windows: its client
// area covers its whole monitor, as the shell itself decides it for the
// taskbar. A maximised window with a caption is not full-screen, even with
// an auto-hidden taskbar; a borderless window at the monitor's rectangle (a
// video player, a slide show, a game) is.
//
// The shell's own word counts too, read whenever the watch looks: busy (a
// full-screen application), an exclusive Direct3D game, presentation mode.
//
// Driven by events: out-of-context WinEvent hooks, delivered through the
// message loop of the thread that starts the watch. No thread, and no
// polling while nothing is full-screen; only while the shell says
// full-screen, whose end comes with no event, a timer of that thread reads
// it again.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <string>

namespace kw::win32 {

// The rule for one window, as the foreground: false for none, for the
// desktop and the shell's own windows (they cover the monitor), for this
// process's windows, for hidden and minimised ones, for one that declares
// itself no full-screen window (the NonRudeHWND property), and for one
// maximised with a caption; otherwise whether its client area covers its
// monitor's rectangle (not only the work area).
bool isFullScreenWindow(HWND window);

// The system calls behind the shell's word; tests put others in their place.
struct FullScreenCalls {
    HRESULT(WINAPI* queryUserState)
    (QUERY_USER_NOTIFICATION_STATE* state) = SHQueryUserNotificationState;
};

class FullScreenWatch {
public:
    // Called with the new answer each time it changes (the first answer
    // counts as a change only when it is true).
    using Callback = std::function<void(bool fullScreen)>;

    explicit FullScreenWatch(Callback onChange, FullScreenCalls calls = {});
    ~FullScreenWatch();
    FullScreenWatch(const FullScreenWatch&) = delete;
    FullScreenWatch& operator=(const FullScreenWatch&) = delete;

    // Sets the hooks on the calling thread, which must run a message loop,
    // and looks once. Empty when watching; otherwise why not. One watch per
    // process. The callback must not destroy the watch.
    std::string start();

    // Looks again. For what moves monitors rather than windows:
    // WM_DISPLAYCHANGE, WM_DPICHANGED, WM_SETTINGCHANGE with SPI_SETWORKAREA.
    void recheck();

    bool fullScreen() const { return told_; }

private:
    static void CALLBACK onEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                 LONG child, DWORD thread, DWORD time);
    static void CALLBACK onShellTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
    static bool threadScopeWorks();
    void pollShell(bool on);
    void followForeground(HWND foreground);
    void hookEverywhere();  // LOCATIONCHANGE and DESTROY of every window
    void unhookWindowEvents();
    void tell(bool fullScreen);

    Callback onChange_;
    FullScreenCalls calls_;
    bool started_ = false;
    UINT_PTR shellTimer_ = 0;
    HWINEVENTHOOK foregroundHook_ = nullptr;
    // LOCATIONCHANGE and DESTROY of the foreground window: scoped to its
    // thread, or for every window when the system refuses that scope.
    HWINEVENTHOOK locationHook_ = nullptr;
    HWINEVENTHOOK destroyHook_ = nullptr;
    DWORD hookedThread_ = 0;
    bool hookedEverywhere_ = false;
    HWND foreground_ = nullptr;
    bool told_ = false;
};

}  // namespace kw::win32
