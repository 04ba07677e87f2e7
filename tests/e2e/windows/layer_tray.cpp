// The notification-area icon on its own, with the shell replaced: a shell
// still starting, which refuses the icon, and the version 4 events the shell
// sends for the mouse and the keyboard, in the order it sends them.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/win32/win32_tray.h"
#include "tests/e2e/windows/layer_check.h"

namespace {

using kw::Point;
using kw::win32::Tray;
using layer::check;
using layer::pumpUntil;

// ---- a shell that refuses the icon a number of times ----

struct Shell {
    int refusals = 0;         // NIM_ADDs still to refuse
    bool addsAnyway = false;  // a refused NIM_ADD adds the icon all the same (a time-out)
    bool present = false;
    UINT version = 0;
    UINT allowed = 0;         // the message let in past the elevation filter
    NOTIFYICONDATAW added{};  // the last NIM_ADD's data
    std::vector<DWORD> calls;
} g_shell;

int callsOf(DWORD what) {
    int n = 0;
    for (DWORD c : g_shell.calls) n += c == what;
    return n;
}

BOOL WINAPI fakeNotifyIcon(DWORD message, PNOTIFYICONDATAW data) {
    g_shell.calls.push_back(message);
    switch (message) {
    case NIM_ADD:
        g_shell.added = *data;
        if (g_shell.refusals > 0) {
            --g_shell.refusals;
            g_shell.present = g_shell.present || g_shell.addsAnyway;
            SetLastError(ERROR_TIMEOUT);
            return FALSE;
        }
        if (g_shell.present) return FALSE;
        g_shell.present = true;
        return TRUE;
    case NIM_SETVERSION:
        if (g_shell.present) g_shell.version = data->uVersion;
        return g_shell.present;
    case NIM_DELETE: {
        const bool was = g_shell.present;
        g_shell.present = false;
        return was;
    }
    default: return g_shell.present;  // NIM_MODIFY, NIM_SETFOCUS
    }
}

HRESULT WINAPI noIconRect(const NOTIFYICONIDENTIFIER*, RECT*) { return E_NOTIMPL; }

BOOL WINAPI fakeAllowMessage(HWND, UINT message, DWORD action, PCHANGEFILTERSTRUCT) {
    if (action == MSGFLT_ALLOW) g_shell.allowed = message;
    return TRUE;
}

constexpr Point kPointer{11, 22};
Point fakePointer() { return kPointer; }

// ---- what the tray tells the program ----

// A shell message: the event and the icon's place.
struct Input {
    UINT event;
    Point at{};
};

struct Recorder final : layer::NoEvents {
    Tray* tray = nullptr;
    HWND window = nullptr;
    std::vector<Input> whileMenuOpen;  // the shell's events that come in the menu's loop
    std::string got;

    void add(const std::string& s) { got += (got.empty() ? "" : " ") + s; }
    void onTray(kw::TrayInput input) override {
        add(input == kw::TrayInput::Click ? "click" : "double");
    }
    // Stands for the menu: its loop sees the events that follow, then it is
    // dismissed.
    void onTrayContextMenu(Point p) override {
        std::vector<Input> later;
        later.swap(whileMenuOpen);
        for (const Input& in : later) send(in);
        const bool back = tray->OnMenuDismissed();
        add("menu@" + std::to_string(p.x) + "," + std::to_string(p.y) + (back ? "+focus" : ""));
    }
    void onTaskbarCreated() override { add("taskbar"); }
    void send(const Input& in) {
        const WPARAM at = MAKEWPARAM(static_cast<WORD>(in.at.x), static_cast<WORD>(in.at.y));
        SendMessageW(window, Tray::kCallbackMessage, at, MAKELPARAM(in.event, Tray::kIconId));
    }

} g_events;

// ---- the window the icon reports to ----

Tray* g_tray = nullptr;
int g_timers = 0;  // WM_TIMERs the window got: the retry's wakeups

LRESULT CALLBACK reportProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TIMER) ++g_timers;
    if (g_tray && g_tray->OnWindowMessage(m, w, l)) return 0;
    return DefWindowProcW(h, m, w, l);
}

HWND makeReportWindow() {
    return layer::testWindow(L"KettlewingLayerTestTray", reportProc, {0, 0, 1, 1});
}

// Nothing comes for this long: more than the retry's period.
void quietFor(DWORD ms) {
    pumpUntil([] { return false; }, ms);
}

void shellStarting(HWND window) {
    Tray tray(g_events, nullptr, {fakeNotifyIcon, noIconRect, fakeAllowMessage, fakePointer});
    g_tray = &tray;

    g_shell = {};
    g_shell.refusals = 3;
    tray.show(window, "Kettlewing");
    check(g_shell.allowed == RegisterWindowMessageW(L"TaskbarCreated"),
          "the taskbar's return is let in past the elevation filter");
    check(!g_shell.present, "refused at first");
    check(pumpUntil([] { return g_shell.present; }), "added while the window's loop runs");
    check(callsOf(NIM_ADD) == 4, "added at the fourth try");
    check(g_shell.version == NOTIFYICON_VERSION_4, "version 4 asked for once added");
    check((g_shell.added.uFlags & NIF_SHOWTIP) && lstrcmpW(g_shell.added.szTip, L"Kettlewing") == 0,
          "its tip shown, as version 4 shows it only when asked");
    const int timers = g_timers;
    const std::size_t calls = g_shell.calls.size();
    quietFor(2500);
    check(g_timers == timers && g_shell.calls.size() == calls,
          "no wakeups, no shell calls while the icon is in place");

    // A busy shell: NIM_ADD timed out, yet the icon is there.
    tray.hide();
    g_shell = {};
    g_shell.refusals = 1;
    g_shell.addsAnyway = true;
    tray.show(window, "Kettlewing");
    check(g_shell.calls == std::vector<DWORD>{NIM_ADD, NIM_MODIFY, NIM_SETVERSION} &&
              g_shell.version == NOTIFYICON_VERSION_4,
          "a timed-out add that added the icon: found, not added twice");
    const int timers2 = g_timers;
    quietFor(1500);
    check(g_timers == timers2 && callsOf(NIM_ADD) == 1, "and no retry");

    // Hidden while the shell still refuses: the retries stop.
    tray.hide();
    g_shell = {};
    g_shell.refusals = 1000;
    tray.show(window, "Kettlewing");
    check(pumpUntil([] { return callsOf(NIM_ADD) >= 2; }), "retried while refused");
    tray.hide();
    const int adds = callsOf(NIM_ADD);
    const int timers3 = g_timers;
    quietFor(1500);
    check(callsOf(NIM_ADD) == adds && g_timers == timers3, "hidden: no more retries");

    // The taskbar came back: the program is told.
    g_events.got.clear();
    SendMessageW(window, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    check(g_events.got == "taskbar", "the taskbar's return is reported");
    g_tray = nullptr;
}

// ---- the shell's version 4 events ----

void iconInput(HWND window) {
    Tray tray(g_events, nullptr, {fakeNotifyIcon, noIconRect, fakeAllowMessage, fakePointer});
    g_tray = &tray;
    g_events.tray = &tray;
    g_events.window = window;
    g_shell = {};
    tray.show(window, "Kettlewing");

    const Point icon{-1500, 1060};  // the icon's place, on a monitor left of the main one
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        std::vector<Input> whileMenuOpen;
        std::string expected;
    };
    const Case cases[] = {
        {"a left click: its NIN_SELECT opens nothing",
         {{WM_LBUTTONDOWN, icon}, {WM_LBUTTONUP, icon}, {NIN_SELECT, icon}},
         {},
         "click"},
        {"a double-click opens the settings once",
         {{WM_LBUTTONDOWN, icon},
          {WM_LBUTTONUP, icon},
          {NIN_SELECT, icon},
          {WM_LBUTTONDBLCLK, icon},
          {WM_LBUTTONUP, icon},
          {NIN_SELECT, icon}},
         {},
         "click double click"},
        {"Space or Enter on the icon: as a double-click", {{NIN_KEYSELECT, icon}}, {}, "double"},
        {"Enter on the icon picked with the mouse: as a double-click",
         {{WM_MOUSEMOVE, icon}, {NIN_SELECT, icon}},
         {},
         "double"},
        {"a right click: one menu, at the pointer, the keyboard left alone",
         {{WM_RBUTTONDOWN, icon}},
         {{WM_RBUTTONUP, icon}, {WM_CONTEXTMENU, icon}},
         "menu@11,22"},
        {"Shift+F10 or the menu key: the menu at the icon, the keyboard back there after",
         {{WM_CONTEXTMENU, icon}},
         {},
         "menu@-1500,1060+focus"},
        {"a right click, then the menu key",
         {{WM_RBUTTONDOWN, icon},
          {WM_RBUTTONUP, icon},
          {WM_CONTEXTMENU, icon},
          {WM_CONTEXTMENU, icon}},
         {},
         "menu@11,22 menu@-1500,1060+focus"},
        {"the pointer passing between a click and its NIN_SELECT",
         {{WM_LBUTTONUP, icon}, {NIN_POPUPOPEN, icon}, {WM_MOUSEMOVE, icon}, {NIN_SELECT, icon}},
         {},
         "click"},
    };
    for (const Case& c : cases) {
        g_events.got.clear();
        g_events.whileMenuOpen = c.whileMenuOpen;
        for (const Input& in : c.inputs) g_events.send(in);
        const bool ok = g_events.got == c.expected;
        if (!ok) std::printf("     got \"%s\"\n", g_events.got.c_str());
        check(ok, c.what);
    }
    check(callsOf(NIM_SETFOCUS) == 2, "NIM_SETFOCUS only after the keyboard's menus");
    check(!tray.OnMenuDismissed(), "a menu of the fish's own: the tray gives nothing back");
    tray.hide();
    g_events.tray = nullptr;
    g_tray = nullptr;
}

}  // namespace

namespace layer {

void trayIcon() {
    const HWND window = makeReportWindow();
    shellStarting(window);
    iconInput(window);
    DestroyWindow(window);
}

}  // namespace layer
