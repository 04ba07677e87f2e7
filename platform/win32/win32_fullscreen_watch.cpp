#include "platform/win32/win32_fullscreen_watch.h"

#include <shellapi.h>

#include <cwchar>
#include <utility>

namespace kw::win32 {

namespace {

// The watch the hooks report to: WinEvent callbacks carry no pointer of
// their own.
FullScreenWatch* g_watch = nullptr;

// The desktop and the shell's own windows: made foreground by a click on the
// bare desktop or by showing the desktop, and as large as the monitor.
bool isShellWindow(HWND window) {
    if (window == GetDesktopWindow() || window == GetShellWindow()) return true;
    wchar_t name[64] = {};
    GetClassNameW(window, name, ARRAYSIZE(name));
    for (const wchar_t* shell :
         {L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"})
        if (std::wcscmp(name, shell) == 0) return true;
    return false;
}

bool isOurs(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// The shell's own word: a full-screen application (busy), an exclusive
// Direct3D game, or presentation mode. It has no event of its own; read only
// when an event asks anyway, or by the timer while it says full-screen.
bool shellSaysFullScreen(const FullScreenCalls& calls) {
    QUERY_USER_NOTIFICATION_STATE state{};
    if (FAILED(calls.queryUserState(&state))) return false;
    return state == QUNS_BUSY || state == QUNS_RUNNING_D3D_FULL_SCREEN ||
           state == QUNS_PRESENTATION_MODE;
}

constexpr DWORD kHookFlags = WINEVENT_OUTOFCONTEXT;
constexpr UINT kShellPollMs = 1000;

}  // namespace

bool isFullScreenWindow(HWND window) {
    if (window == nullptr || isShellWindow(window) || isOurs(window)) return false;
    if (!IsWindowVisible(window) || IsIconic(window)) return false;
    if (GetPropW(window, L"NonRudeHWND") != nullptr) return false;
    // A window can keep WS_MAXIMIZE when it goes full-screen: only one with
    // a caption is a plain maximised window. Its frame may overhang the
    // monitor; its client area stays below the caption.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    if (IsZoomed(window) && (style & WS_CAPTION) == WS_CAPTION) return false;

    RECT client{};
    if (!GetClientRect(window, &client)) return false;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return false;
    const RECT& m = monitor.rcMonitor;
    return client.left <= m.left && client.top <= m.top && client.right >= m.right &&
           client.bottom >= m.bottom;
}

FullScreenWatch::FullScreenWatch(Callback onChange, FullScreenCalls calls)
    : onChange_(std::move(onChange)), calls_(calls) {}

FullScreenWatch::~FullScreenWatch() {
    if (!started_) return;
    pollShell(false);
    unhookWindowEvents();
    UnhookWinEvent(foregroundHook_);
    g_watch = nullptr;
}

std::string FullScreenWatch::start() {
    if (started_) return "";
    if (g_watch != nullptr) return "another full-screen watch is running in this process";
    // Every process's foreground changes, ours too: our own window in front
    // is an answer (no), not something to skip.
    foregroundHook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                      onEvent, 0, 0, kHookFlags);
    if (foregroundHook_ == nullptr)
        return "the system refused the foreground hook (error " + std::to_string(GetLastError()) +
               ")";
    g_watch = this;
    started_ = true;
    // A system that refuses hooks on one thread (Wine 8) also makes windows
    // foreground without a foreground event now and then: the window hooks
    // go on every window from the start, so that the moves of a window in
    // front that no event named are heard all the same.
    if (!threadScopeWorks()) hookEverywhere();
    recheck();
    return "";
}

// Asked with a hook on this very thread, taken back at once.
bool FullScreenWatch::threadScopeWorks() {
    const HWINEVENTHOOK probe =
        SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr, onEvent,
                        GetCurrentProcessId(), GetCurrentThreadId(), kHookFlags);
    if (probe == nullptr) return false;
    UnhookWinEvent(probe);
    return true;
}

void FullScreenWatch::recheck() {
    if (!started_) return;
    const HWND foreground = GetForegroundWindow();
    followForeground(foreground);
    const bool shell = shellSaysFullScreen(calls_);
    pollShell(shell);
    tell(isFullScreenWindow(foreground) || shell);
}

// Presentation mode and a game's exclusive mode end without a window event:
// while the shell says full-screen, its state is read again every second.
void FullScreenWatch::pollShell(bool on) {
    if (on == (shellTimer_ != 0)) return;
    if (on) {
        shellTimer_ = SetTimer(nullptr, 0, kShellPollMs, onShellTimer);
    } else {
        KillTimer(nullptr, shellTimer_);
        shellTimer_ = 0;
    }
}

void CALLBACK FullScreenWatch::onShellTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_watch != nullptr) g_watch->recheck();
}

// The foreground window's own moves, resizes (F11, leaving full-screen in
// place) and its closing are hooked on its thread alone: a hook for every
// window would wake the program at every window, caret and cursor move of
// the desktop. A system that refuses that scope (Wine 8) gets hooks for
// every window, filtered in onEvent; never the scope of a process alone,
// which Wine accepts and then never reports.
void FullScreenWatch::followForeground(HWND foreground) {
    foreground_ = foreground;
    if (hookedEverywhere_) return;
    DWORD process = 0;
    const DWORD thread = foreground != nullptr ? GetWindowThreadProcessId(foreground, &process) : 0;
    if (thread == hookedThread_) return;
    unhookWindowEvents();
    if (thread == 0 || process == GetCurrentProcessId()) return;  // nothing, or never full-screen
    const auto hook = [&](DWORD event, DWORD onProcess, DWORD onThread) {
        return SetWinEventHook(event, event, nullptr, onEvent, onProcess, onThread,
                               kHookFlags | WINEVENT_SKIPOWNPROCESS);
    };
    locationHook_ = hook(EVENT_OBJECT_LOCATIONCHANGE, process, thread);
    destroyHook_ = hook(EVENT_OBJECT_DESTROY, process, thread);
    if (locationHook_ != nullptr && destroyHook_ != nullptr) {
        hookedThread_ = thread;
        return;
    }
    hookEverywhere();
}

void FullScreenWatch::hookEverywhere() {
    unhookWindowEvents();
    const auto hook = [](DWORD event) {
        return SetWinEventHook(event, event, nullptr, onEvent, 0, 0,
                               kHookFlags | WINEVENT_SKIPOWNPROCESS);
    };
    locationHook_ = hook(EVENT_OBJECT_LOCATIONCHANGE);
    destroyHook_ = hook(EVENT_OBJECT_DESTROY);
    hookedEverywhere_ = true;
}

void FullScreenWatch::unhookWindowEvents() {
    if (locationHook_ != nullptr) UnhookWinEvent(locationHook_);
    if (destroyHook_ != nullptr) UnhookWinEvent(destroyHook_);
    locationHook_ = destroyHook_ = nullptr;
    hookedThread_ = 0;
    hookedEverywhere_ = false;
}

void CALLBACK FullScreenWatch::onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object,
                                       LONG child, DWORD, DWORD) {
    FullScreenWatch* watch = g_watch;
    if (watch == nullptr) return;
    // Of the foreground window's events only its own, as a window: not its
    // caret's, its cursor's or its children's. The foreground window as the
    // watch last saw it (one that is closing is no longer it) or as it is now
    // (its own event may come first).
    if (event != EVENT_SYSTEM_FOREGROUND &&
        (object != OBJID_WINDOW || child != CHILDID_SELF ||
         (window != watch->foreground_ && window != GetForegroundWindow())))
        return;
    watch->recheck();
}

void FullScreenWatch::tell(bool fullScreen) {
    if (fullScreen == told_) return;
    told_ = fullScreen;
    if (onChange_) onChange_(fullScreen);
}

}  // namespace kw::win32
