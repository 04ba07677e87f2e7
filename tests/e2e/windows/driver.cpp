// Reads the running program as Windows sees it, and drives the mouse and the
// keyboard, from inside Wine. One command per run; plain results on stdout;
// exit status 1 when the thing asked about is not there.
//
//   find <class|-> <title|->    top-level window handle (hidden ones too)
//   info <hwnd>                 rect, client size, style, exstyle, owner, visible, shape,
//                               class, title
//   children <hwnd>             one line per child: id, class, text (line breaks as "\n")
//   places <hwnd>               one line per child: id, x,y,w,h in the client area; then
//                               "client w,h"
//   menu                        "open" and the items of the open popup menu
//   menus                       how many popup menus are open
//   foreground                  the foreground window's handle
//   window-at <x> <y>           the class of the window at that point and of its top level
//   version <exe> [<lang>]      file version and FileDescription (of the block for
//                               <lang>, e.g. 0409; the first translation's without)
//   cursor <x> <y>              SetCursorPos
//   click|dblclick|rclick <x> <y>  mouse buttons via SendInput
//   key <vk> [<vk>...]          presses and releases each virtual key
//   close <hwnd>                posts WM_CLOSE
//   minimize <hwnd>             posts SC_MINIMIZE
//   gui-objects <hwnd>          the GDI and USER objects of the window's process
//   endsession <hwnd>           sends WM_QUERYENDSESSION, then WM_ENDSESSION
//   mutex-held <name>           1 or 0
//   env <name>                  an environment variable of the programs (APPDATA...)
//   profile-get <file> <section> <key>  GetPrivateProfileStringW (default "<none>")
//   monitors                    one line per monitor: x,y,w,h of its rectangle, its DPI
//   window <title> [popup|borderless]  a target window (runs until it is closed): prints
//                               its handle; "popup" makes it borderless at the monitor's
//                               rectangle at once, "borderless" a window without caption
//                               or frame at the usual place
//   order <title> <what>        has the target window do it, and returns when it is done:
//                               full (borderless at its monitor's rectangle), max, restore,
//                               min, foreground, topmost (top-most, not activated), close
//   above <hwnd> <hwnd>         1 when the first window is above the second in Windows' Z
//                               order, else 0
//   session <hwnd> <reason>     sends WM_WTSSESSION_CHANGE for this session, as the system
//                               does, and returns once it was handled: lock, unlock,
//                               console-disconnect, console-connect, remote-disconnect,
//                               remote-connect
//   reg-get <name>              the data of a value in the user's Run key
//   reg-set <name> <data>       sets it (REG_SZ)
//   reg-del <name>              removes it
//   approved-set <name> on|off  Task Manager's start-up switch for that value
//   tray-key <select|keyselect|contextmenu> <x> <y>  posts the icon's event to the fish
//                               window as the shell sends it for the keyboard (version 4:
//                               the icon's place x, y in wParam)
//
// The driver is aware of each monitor's DPI, as the program is: it reads and
// sets places in the screen's own pixels at every DPI.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32_tray.h"
#include "tests/e2e/windows/dpi_aware.h"

namespace {

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

HWND handle(const wchar_t* s) {
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(s, nullptr, 0)));
}

unsigned long long number(HWND h) {
    return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(h));
}

std::wstring textOf(HWND h) {
    wchar_t buf[1024] = {};
    // WM_GETTEXT also reads other processes' controls.
    SendMessageTimeoutW(h, WM_GETTEXT, ARRAYSIZE(buf), reinterpret_cast<LPARAM>(buf),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    return buf;
}

std::wstring classOf(HWND h) {
    wchar_t buf[256] = {};
    GetClassNameW(h, buf, ARRAYSIZE(buf));
    return buf;
}

void out(const std::wstring& w) { std::fputs((utf8(w) + "\n").c_str(), stdout); }

int find(const wchar_t* cls, const wchar_t* title) {
    HWND h = FindWindowW(wcscmp(cls, L"-") ? cls : nullptr, wcscmp(title, L"-") ? title : nullptr);
    if (!h) return 1;
    std::printf("%llu\n", number(h));
    return 0;
}

int info(HWND h) {
    if (!IsWindow(h)) return 1;
    RECT r{}, c{};
    GetWindowRect(h, &r);
    GetClientRect(h, &c);
    std::printf(
        "rect=%ld,%ld,%ld,%ld\nclient=%ld,%ld\nstyle=0x%08lx\nexstyle=0x%08lx\nowner=%llu\nvisible="
        "%d\npid=%lu\n",
        r.left, r.top, r.right - r.left, r.bottom - r.top, c.right, c.bottom,
        static_cast<unsigned long>(GetWindowLongPtrW(h, GWL_STYLE)),
        static_cast<unsigned long>(GetWindowLongPtrW(h, GWL_EXSTYLE)),
        number(GetWindow(h, GW_OWNER)), IsWindowVisible(h) ? 1 : 0, [h] {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            return pid;
        }());
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    std::printf("shape=%s\n", [&] {
        switch (GetWindowRgn(h, shape)) {
        case NULLREGION: return "empty";
        case SIMPLEREGION:
        case COMPLEXREGION: return "set";
        default: return "none";
        }
    }());
    DeleteObject(shape);
    out(L"class=" + classOf(h));
    out(L"title=" + textOf(h));
    return 0;
}

// One line per child; a line break in a text is written as "\n".
int children(HWND h) {
    if (!IsWindow(h)) return 1;
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        std::wstring text;
        for (wchar_t ch : textOf(c)) {
            if (ch == L'\n')
                text += L"\\n";
            else if (ch != L'\r')
                text += ch;
        }
        std::printf("%d\t", GetDlgCtrlID(c));
        out(classOf(c) + L"\t" + text + L"\t" + (IsWindowVisible(c) ? L"1" : L"0"));
    }
    return 0;
}

// One line per child: its id and its rectangle in the parent's client area,
// then the client area's size: "client w,h".
int places(HWND h) {
    if (!IsWindow(h)) return 1;
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
        std::printf("%d %ld,%ld,%ld,%ld\n", GetDlgCtrlID(c), r.left, r.top, r.right - r.left,
                    r.bottom - r.top);
    }
    RECT client{};
    GetClientRect(h, &client);
    std::printf("client %ld,%ld\n", client.right, client.bottom);
    return 0;
}

// The window under a point of the screen, as Windows routes the mouse there:
// its class, and its top-level window's class.
int windowAt(int x, int y) {
    HWND h = WindowFromPoint({x, y});
    if (!h) return 1;
    out(classOf(h) + L"\t" + classOf(GetAncestor(h, GA_ROOT)));
    return 0;
}

int foreground() {
    std::printf("%llu\n", number(GetForegroundWindow()));
    return 0;
}

int menu() {
    HWND m = FindWindowW(L"#32768", nullptr);
    if (!m || !IsWindowVisible(m)) return 1;
    std::puts("open");
    // Under Wine a menu handle means nothing in another process: the items
    // are only listed where the system shares them.
    HMENU hm = reinterpret_cast<HMENU>(SendMessageW(m, MN_GETHMENU, 0, 0));
    if (!hm) return 0;
    for (int i = 0, n = GetMenuItemCount(hm); i < n; ++i) {
        wchar_t buf[256] = {};
        GetMenuStringW(hm, static_cast<UINT>(i), buf, ARRAYSIZE(buf), MF_BYPOSITION);
        std::printf("%u\t", GetMenuItemID(hm, i));
        out(buf);
    }
    return 0;
}

BOOL CALLBACK countMenu(HWND h, LPARAM count) {
    if (classOf(h) == L"#32768" && IsWindowVisible(h)) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int menus() {
    int count = 0;
    EnumWindows(countMenu, reinterpret_cast<LPARAM>(&count));
    std::printf("%d\n", count);
    return 0;
}

int version(const wchar_t* exe, const wchar_t* lang) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe, &ignored);
    if (!size) return 1;
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(exe, 0, size, data.data())) return 1;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len)) return 1;
    std::printf("fixed=%u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS),
                LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                LOWORD(fixed->dwFileVersionLS));
    struct {
        WORD lang, cp;
    }* tr = nullptr;
    if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr),
                       &len) &&
        len >= 4)
        std::printf("translation=%04x,%u\n", tr->lang, tr->cp);
    for (const wchar_t* name : {L"FileVersion", L"FileDescription", L"ProductName"}) {
        wchar_t path[128];
        const unsigned block = *lang ? std::wcstoul(lang, nullptr, 16) : tr ? tr->lang : 0x0411;
        swprintf(path, ARRAYSIZE(path), L"\\StringFileInfo\\%04x%04x\\%ls", block,
                 tr ? tr->cp : 1200, name);
        wchar_t* value = nullptr;
        if (VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &len))
            out(std::wstring(name) + L"=" + value);
    }
    return 0;
}

void send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT mouse(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    return in;
}

int click(const wchar_t* how, int x, int y) {
    SetCursorPos(x, y);
    const bool right = !wcscmp(how, L"rclick");
    const DWORD down = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    const DWORD up = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    send({mouse(down), mouse(up)});
    if (!wcscmp(how, L"dblclick")) send({mouse(down), mouse(up)});
    return 0;
}

int keys(int argc, wchar_t** argv) {
    for (int i = 0; i < argc; ++i) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = static_cast<WORD>(std::wcstol(argv[i], nullptr, 0));
        INPUT up = in;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        send({in, up});
    }
    return 0;
}

int mutexHeld(const wchar_t* name) {
    HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, name);
    std::printf("%d\n", h ? 1 : 0);
    if (h) CloseHandle(h);
    return 0;
}

int env(const wchar_t* name) {
    wchar_t value[4096] = {};
    if (!GetEnvironmentVariableW(name, value, ARRAYSIZE(value))) return 1;
    out(value);
    return 0;
}

int profileGet(const wchar_t* file, const wchar_t* section, const wchar_t* key) {
    wchar_t buf[4096] = {};
    GetPrivateProfileStringW(section, key, L"<none>", buf, ARRAYSIZE(buf), file);
    out(buf);
    return 0;
}

// The end of a Windows session as the system tells a window: first the
// question, then the end itself.
int endSession(HWND h) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(h, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                        &answer);
    std::printf("query=%d\n", static_cast<int>(answer));
    SendMessageTimeoutW(h, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, nullptr);
    return 0;
}

// The GDI and USER objects the process of a window holds.
int guiObjects(HWND h) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process) return 1;
    std::printf("gdi=%lu\nuser=%lu\n", GetGuiResources(process, GR_GDIOBJECTS),
                GetGuiResources(process, GR_USEROBJECTS));
    CloseHandle(process);
    return 0;
}

BOOL CALLBACK MonitorFound(HMONITOR monitor, HDC, LPRECT r, LPARAM) {
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    auto getDpi = shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                               reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                         : nullptr;
    UINT dpiX = 0, dpiY = 0;
    if (!getDpi || FAILED(getDpi(monitor, 0, &dpiX, &dpiY))) dpiY = 0;
    std::printf("%ld,%ld,%ld,%ld %u\n", r->left, r->top, r->right - r->left, r->bottom - r->top,
                dpiY);
    return TRUE;
}

int monitors() { return EnumDisplayMonitors(nullptr, nullptr, MonitorFound, 0) ? 0 : 1; }

// ---- the target window: what a video player or a maximised editor does ----

constexpr const wchar_t* kTargetClass = L"KettlewingTestTarget";
constexpr UINT kOrder = WM_APP + 1;

struct Target {
    LONG_PTR style = WS_OVERLAPPEDWINDOW;
    WINDOWPLACEMENT placement{};
    bool full = false;
};
Target g_target;

// Borderless at its monitor's rectangle, the way players go full-screen.
void goFullScreen(HWND h) {
    if (!g_target.full) {
        g_target.style = GetWindowLongPtrW(h, GWL_STYLE);
        g_target.placement.length = sizeof g_target.placement;
        GetWindowPlacement(h, &g_target.placement);
    }
    g_target.full = true;
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &mi);
    const LONG_PTR borderless = (g_target.style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP;
    const bool restyle = borderless != GetWindowLongPtrW(h, GWL_STYLE);
    if (restyle) SetWindowLongPtrW(h, GWL_STYLE, borderless);
    SetWindowPos(h, HWND_TOP, mi.rcMonitor.left, mi.rcMonitor.top,
                 mi.rcMonitor.right - mi.rcMonitor.left, mi.rcMonitor.bottom - mi.rcMonitor.top,
                 (restyle ? SWP_FRAMECHANGED : 0) | SWP_NOOWNERZORDER);
}

void restore(HWND h) {
    if (g_target.full) {
        g_target.full = false;
        SetWindowLongPtrW(h, GWL_STYLE, g_target.style | WS_VISIBLE);
        SetWindowPlacement(h, &g_target.placement);
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    ShowWindow(h, SW_RESTORE);
}

// Windows reports a window's activation, moves and end to WinEvent hooks by
// itself; Wine 8 does not, so the window says so itself, as user32 would.
// (Where the system reports them too, a second report changes nothing.)
LRESULT CALLBACK targetProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_ACTIVATE:
        if (LOWORD(w) != WA_INACTIVE)
            NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, h, OBJID_WINDOW, CHILDID_SELF);
        break;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(l);
        if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
            NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, h, OBJID_WINDOW, CHILDID_SELF);
        break;
    }
    case WM_DESTROY:
        NotifyWinEvent(EVENT_OBJECT_DESTROY, h, OBJID_WINDOW, CHILDID_SELF);
        PostQuitMessage(0);
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(h, &ps);
        return 0;
    }
    case kOrder:
        switch (w) {
        case 'F': goFullScreen(h); break;
        case 'M': ShowWindow(h, SW_MAXIMIZE); break;
        case 'R': restore(h); break;
        case 'N': ShowWindow(h, SW_MINIMIZE); break;
        case 'G': SetForegroundWindow(h); break;
        case 'T':
            SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        case 'C': DestroyWindow(h); break;
        default: return 0;
        }
        return 1;
    }
    return DefWindowProcW(h, m, w, l);
}

// "popup": borderless at its monitor's rectangle at once. "borderless": no
// caption or frame, at the usual place; a popup with a system menu, which Wine
// hands to the window manager as it does a captioned window.
int targetWindow(const wchar_t* title, const std::wstring& kind) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = targetProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kTargetClass;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    RECT place{200, 150, 600, 450};
    DWORD style = WS_OVERLAPPEDWINDOW;
    if (kind == L"borderless") style = WS_POPUP | WS_SYSMENU;
    if (kind == L"popup") {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
        place = mi.rcMonitor;
        style = WS_POPUP;
    }
    HWND h = CreateWindowExW(0, kTargetClass, title, style, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                             wc.hInstance, nullptr);
    if (!h) return 1;
    ShowWindow(h, SW_SHOW);
    SetForegroundWindow(h);
    std::printf("%llu\n", number(h));
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

int order(const wchar_t* title, const std::wstring& what) {
    const wchar_t code = what == L"full"         ? L'F'
                         : what == L"max"        ? L'M'
                         : what == L"restore"    ? L'R'
                         : what == L"min"        ? L'N'
                         : what == L"foreground" ? L'G'
                         : what == L"topmost"    ? L'T'
                         : what == L"close"      ? L'C'
                                                 : 0;
    HWND h = FindWindowW(kTargetClass, title);
    if (!code || !h) return 1;
    // Sent, not posted: the answer comes once the window has done it.
    DWORD_PTR done = 0;
    if (!SendMessageTimeoutW(h, kOrder, code, 0, SMTO_ABORTIFHUNG, 10000, &done)) return 1;
    return done == 1 ? 0 : 1;
}

// Walks down from the first window above `b` with GW_HWNDPREV: `a` is among
// them when it is above.
int above(HWND a, HWND b) {
    if (!IsWindow(a) || !IsWindow(b)) return 1;
    bool found = false;
    for (HWND w = GetWindow(b, GW_HWNDPREV); w && !found; w = GetWindow(w, GW_HWNDPREV))
        found = w == a;
    std::printf("%d\n", found ? 1 : 0);
    return 0;
}

int session(HWND h, const std::wstring& reason) {
    const struct {
        const wchar_t* name;
        WPARAM code;
    } reasons[] = {
        {L"console-connect", WTS_CONSOLE_CONNECT},
        {L"console-disconnect", WTS_CONSOLE_DISCONNECT},
        {L"remote-connect", WTS_REMOTE_CONNECT},
        {L"remote-disconnect", WTS_REMOTE_DISCONNECT},
        {L"lock", WTS_SESSION_LOCK},
        {L"unlock", WTS_SESSION_UNLOCK},
    };
    DWORD id = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &id);
    for (const auto& r : reasons) {
        if (reason != r.name) continue;
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(h, WM_WTSSESSION_CHANGE, r.code, static_cast<LPARAM>(id),
                                   SMTO_ABORTIFHUNG, 10000, &result)
                   ? 0
                   : 1;
    }
    return 1;
}

// ---- the user's Run key ----

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

int regGet(const wchar_t* name) {
    wchar_t data[4096] = {};
    DWORD bytes = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, name, RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, data,
                     &bytes) != ERROR_SUCCESS)
        return 1;
    out(data);
    return 0;
}

int regSet(const wchar_t* name, const std::wstring& data) {
    return RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, name, REG_SZ, data.c_str(),
                           static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS
               ? 0
               : 1;
}

int regDel(const wchar_t* name) {
    const LONG r = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, name);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND ? 0 : 1;
}

// As Task Manager writes it: 02 on, 03 off, then the time of the change.
int approvedSet(const wchar_t* name, const std::wstring& how) {
    BYTE data[12] = {static_cast<BYTE>(how == L"off" ? 3 : 2)};
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    memcpy(data + 4, &now, sizeof now);
    return RegSetKeyValueW(HKEY_CURRENT_USER, kApprovedKey, name, REG_BINARY, data, sizeof data) ==
                   ERROR_SUCCESS
               ? 0
               : 1;
}

// Wine's notification area takes no keyboard: the icon's keyboard events are
// posted here as Windows' shell posts them.
int trayKey(const std::wstring& what, int x, int y) {
    const UINT event = what == L"select"        ? NIN_SELECT
                       : what == L"keyselect"   ? NIN_KEYSELECT
                       : what == L"contextmenu" ? WM_CONTEXTMENU
                                                : 0;
    HWND fish = FindWindowW(L"KettlewingFish", nullptr);
    if (!event || !fish) return 1;
    const WPARAM at = MAKEWPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    const LPARAM lp = MAKELPARAM(event, kw::win32::Tray::kIconId);
    return PostMessageW(fish, kw::win32::Tray::kCallbackMessage, at, lp) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    becomeDpiAware();
    const std::wstring cmd = argv[1];
    auto arg = [&](int i) { return i < argc ? argv[i] : const_cast<wchar_t*>(L""); };
    auto num = [&](int i) { return static_cast<int>(std::wcstol(arg(i), nullptr, 0)); };
    if (cmd == L"find") return find(arg(2), arg(3));
    if (cmd == L"info") return info(handle(arg(2)));
    if (cmd == L"children") return children(handle(arg(2)));
    if (cmd == L"places") return places(handle(arg(2)));
    if (cmd == L"menu") return menu();
    if (cmd == L"foreground") return foreground();
    if (cmd == L"window-at") return windowAt(num(2), num(3));
    if (cmd == L"menus") return menus();
    if (cmd == L"version") return version(arg(2), arg(3));
    if (cmd == L"cursor") return SetCursorPos(num(2), num(3)) ? 0 : 1;
    if (cmd == L"click" || cmd == L"dblclick" || cmd == L"rclick")
        return click(cmd.c_str(), num(2), num(3));
    if (cmd == L"key") return keys(argc - 2, argv + 2);
    if (cmd == L"close") return PostMessageW(handle(arg(2)), WM_CLOSE, 0, 0) ? 0 : 1;
    if (cmd == L"minimize")
        return PostMessageW(handle(arg(2)), WM_SYSCOMMAND, SC_MINIMIZE, 0) ? 0 : 1;
    if (cmd == L"gui-objects") return guiObjects(handle(arg(2)));
    if (cmd == L"endsession") return endSession(handle(arg(2)));
    if (cmd == L"mutex-held") return mutexHeld(arg(2));
    if (cmd == L"env") return env(arg(2));
    if (cmd == L"monitors") return monitors();
    if (cmd == L"profile-get") return profileGet(arg(2), arg(3), arg(4));
    if (cmd == L"window") return targetWindow(arg(2), arg(3));
    if (cmd == L"order") return order(arg(2), arg(3));
    if (cmd == L"above") return above(handle(arg(2)), handle(arg(3)));
    if (cmd == L"session") return session(handle(arg(2)), arg(3));
    if (cmd == L"reg-get") return regGet(arg(2));
    if (cmd == L"reg-set") return regSet(arg(2), arg(3));
    if (cmd == L"reg-del") return regDel(arg(2));
    if (cmd == L"approved-set") return approvedSet(arg(2), arg(3));
    if (cmd == L"tray-key") return trayKey(arg(2), num(3), num(4));
    std::fputs("unknown command\n", stderr);
    return 2;
}
