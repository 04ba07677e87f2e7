// The Windows layer's pieces on their own, run directly under Wine (or
// Windows): the full-screen watch and the Run-key entry here, with target
// windows of the test driver in other processes; the suites of the other
// layer_*.cpp files, declared in layer_check.h, beside them. One line per
// check; exit status 0 when every check held.
//
//   kw_win_layer_test.exe [suite...]   (kw_win_driver.exe beside it)
//
// Every wait has a deadline; nothing sleeps and hopes.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/windows/dpi_aware.h"
#include "tests/e2e/windows/layer_check.h"

#include "platform/win32/win32_autostart.h"
#include "platform/win32/win32_fullscreen_watch.h"

namespace {

using kw::win32::AutostartState;
using kw::win32::FullScreenWatch;
using kw::win32::RunEntry;
using layer::check;
using layer::pumpUntil;

std::wstring folderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/"));
}

// ---- the target windows, each a driver process ----

std::wstring g_driver;

// Runs the driver with `arguments`; its first line of output, if `line`.
struct Driver {
    PROCESS_INFORMATION process{};
    HANDLE output = nullptr;

    bool start(const std::wstring& arguments) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&output, &write, &inherit, 0)) return false;
        SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = write;
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        std::wstring commandLine = L"\"" + g_driver + L"\" " + arguments;
        const BOOL started = CreateProcessW(g_driver.c_str(), commandLine.data(), nullptr, nullptr,
                                            TRUE, 0, nullptr, nullptr, &si, &process);
        CloseHandle(write);
        return started != 0;
    }

    // Reads up to the end of the first line (or of the output).
    std::string firstLine() {
        std::string line;
        char c = 0;
        DWORD n = 0;
        while (ReadFile(output, &c, 1, &n, nullptr) && n == 1 && c != '\n') line += c;
        return line;
    }

    // Waits for its end; the exit status, or -1 past the deadline.
    int finish(DWORD timeoutMs = 15000) {
        int status = -1;
        if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            status = static_cast<int>(code);
        } else {
            TerminateProcess(process.hProcess, 99);
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        if (output) CloseHandle(output);
        process = {};
        output = nullptr;
        return status;
    }
};

// A long-running target window.
struct Target {
    std::wstring title;
    Driver driver;
    HWND window = nullptr;

    // `kind`: the driver's window kind ("popup", "borderless"), or none for a
    // window with a caption.
    bool open(const std::wstring& t, const std::wstring& kind = L"") {
        title = t;
        if (!driver.start(L"window " + title + (kind.empty() ? L"" : L" " + kind))) return false;
        window = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::stoll("0" + driver.firstLine())));
        return window != nullptr;
    }

    bool order(const wchar_t* what) {
        Driver d;
        return d.start(L"order " + title + L" " + what) && d.finish() == 0;
    }

    bool close() { return order(L"close") && driver.finish() == 0; }
};

// ---- the watch's answers, as they come ----

std::vector<bool> g_answers;

// Runs the message loop (the hooks report through it) until the watch has
// given one more answer, or the deadline passes: the answer, or none.
int nextAnswer(std::size_t seen, DWORD timeoutMs = 10000) {
    const DWORD deadline = GetTickCount() + timeoutMs;
    while (g_answers.size() <= seen) {
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(deadline - now) <= 0) return -1;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, deadline - now, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return g_answers[seen] ? 1 : 0;
}

// The next answer must be `expected`.
void expect(bool expected, const char* what) {
    const std::size_t seen = g_answers.size();
    const int answer = nextAnswer(seen);
    if (answer < 0)
        std::printf("     (no answer within the deadline; foreground %p)\n",
                    (void*)GetForegroundWindow());
    check(answer == (expected ? 1 : 0), what);
}

// A window of this process: never full-screen, however large.
LRESULT CALLBACK ownProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ACTIVATE && LOWORD(w) != WA_INACTIVE)
        NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, h, OBJID_WINDOW, CHILDID_SELF);
    return DefWindowProcW(h, m, w, l);
}

HWND makeOwnWindow() {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    return layer::testWindow(L"KettlewingLayerTestOwn", ownProc, mi.rcMonitor);
}

void fullScreenWatch() {
    FullScreenWatch watch([](bool full) { g_answers.push_back(full); });
    const std::string why = watch.start();
    check(why.empty(), ("the watch starts " + why).c_str());
    FullScreenWatch second([](bool) {});
    check(!second.start().empty(), "a second watch in one process is refused");

    // F is borderless from the start, as a game's or a player's window is:
    // Wine under load may fix a captioned window's size hints at its old size
    // after the window manager made it full-screen, and the window stays small.
    Target f;
    check(f.open(L"F", L"borderless"), "window F opens");
    // The window manager gives it the focus when it has mapped it; only then
    // is it the foreground window whose changes count.
    check(pumpUntil([&] { return GetForegroundWindow() == f.window; }), "F in the foreground");
    check(!kw::win32::isFullScreenWindow(f.window), "a normal window is not full-screen");
    check(f.order(L"full"), "F goes full-screen");
    check(kw::win32::isFullScreenWindow(f.window),
          "borderless at the monitor's rectangle is full-screen");
    expect(true, "F full-screen: yes");
    check(f.order(L"restore"), "F restored");
    expect(false, "F restored in place: no");
    check(f.order(L"full"), "F full-screen again");
    expect(true, "F full-screen again: yes");

    // A maximised window in front: the answer is no, though its frame
    // overhangs the monitor.
    Target m;
    check(m.open(L"M"), "window M opens");
    expect(false, "M in front of full-screen F: no");
    check(m.order(L"max"), "M maximised");
    check(!kw::win32::isFullScreenWindow(m.window),
          "a maximised window with a caption is not full-screen");
    check(f.order(L"foreground"), "F brought to the front");
    expect(true, "F in front again: yes");
    check(m.order(L"foreground"), "maximised M brought to the front");
    expect(false, "maximised M in front: no");
    check(f.order(L"foreground"), "F in front once more");
    expect(true, "F in front once more: yes");

    // Our own window in front, however large, is no full-screen window.
    const HWND own = makeOwnWindow();
    ShowWindow(own, SW_SHOW);
    SetForegroundWindow(own);
    expect(false, "this process's own monitor-sized window in front: no");
    check(!kw::win32::isFullScreenWindow(own), "this process's windows are never full-screen");
    DestroyWindow(own);
    check(f.order(L"foreground"), "F in front after our window");
    expect(true, "F in front after our window: yes");

    // A full-screen window that closes.
    check(f.close(), "F closed");
    expect(false, "F closed: no");

    // A window made at the monitor's rectangle, then minimised.
    Target p;
    check(p.open(L"P", L"popup"), "popup P opens at the monitor's rectangle");
    expect(true, "P in front: yes");
    check(p.order(L"min"), "P minimised");
    expect(false, "P minimised: no");
    check(p.close(), "P closed");
    check(m.close(), "M closed");
    check(watch.fullScreen() == false, "the last answer is no");
}

// ---- the Run key ----

std::wstring runData(const wchar_t* name) {
    wchar_t data[1024] = {};
    DWORD bytes = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", name,
                     RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, data, &bytes) != ERROR_SUCCESS)
        return L"<none>";
    return data;
}

void setRun(const wchar_t* name, const std::wstring& data, DWORD type = REG_SZ) {
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", name,
                    type, data.c_str(), static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

bool driverSays(const std::wstring& arguments) {
    Driver d;
    return d.start(arguments) && d.finish() == 0;
}

void runKey(const std::wstring& self) {
    const wchar_t* name = kw::win32::kRunValueName;
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                       name);
    const RunEntry entry(name, self);
    check(entry.read() == AutostartState::Disabled, "no value: unchecked");
    check(entry.write(AutostartState::Enabled) == ERROR_SUCCESS, "enable");
    check(runData(name) == L"\"" + self + L"\"", "the value is the exe's quoted full path");
    check(entry.read() == AutostartState::Enabled, "enabled: checked");
    check(entry.write(AutostartState::Disabled) == ERROR_SUCCESS && runData(name) == L"<none>",
          "disable removes the value");

    // Spellings of our path that start this exe, and values that do not.
    wchar_t shortPath[MAX_PATH] = {};
    GetShortPathNameW(self.c_str(), shortPath, MAX_PATH);
    const std::wstring noExe = self.substr(0, self.size() - 4);
    SetEnvironmentVariableW(L"KW_LAYER_TEST_FOLDER", folderOf(self).c_str());
    const std::wstring fileName = self.substr(self.find_last_of(L"\\") + 1);
    struct Case {
        std::wstring data;
        AutostartState state;
        const char* what;
        DWORD type = REG_SZ;
    };
    const Case cases[] = {
        {L"\"" + self + L"\" --tray", AutostartState::Enabled, "quoted, with an argument"},
        {L"\"%KW_LAYER_TEST_FOLDER%\\" + fileName + L"\"", AutostartState::Enabled,
         "with a variable to expand", REG_EXPAND_SZ},
        {self, AutostartState::Enabled, "unquoted"},
        {noExe, AutostartState::Enabled, "unquoted, without .exe"},
        {shortPath, AutostartState::Enabled, "its short name"},
        {L"\"C:\\nowhere\\Kettlewing.exe\"", AutostartState::Disabled, "a copy that is gone"},
        {L"\"" + g_driver + L"\"", AutostartState::Disabled, "another program"},
        {L"Kettlewing.exe", AutostartState::Disabled, "a relative name"},
        {L"\"" + self, AutostartState::Disabled, "a quote left open"},
    };
    for (const Case& c : cases) {
        setRun(name, c.data, c.type);
        check(entry.read() == c.state, c.what);
    }
    // The driver's own commands for the end-to-end tests.
    check(driverSays(L"reg-set " + std::wstring(name) + L" C:\\nowhere\\x.exe") &&
              runData(name) == L"C:\\nowhere\\x.exe",
          "the driver sets a Run value");
    check(driverSays(L"reg-del " + std::wstring(name)) && runData(name) == L"<none>",
          "the driver removes it");

    // Another copy's value: unchecked, left alone by disable, replaced by enable.
    const std::wstring copy = folderOf(self) + L"\\kw_layer_copy.exe";
    check(CopyFileW(self.c_str(), copy.c_str(), FALSE) != 0, "another copy made");
    const RunEntry other(name, copy);
    check(other.write(AutostartState::Enabled) == ERROR_SUCCESS &&
              other.read() == AutostartState::Enabled,
          "the other copy enabled");
    check(entry.read() == AutostartState::Disabled, "the other copy's value: unchecked here");
    check(entry.write(AutostartState::Disabled) == ERROR_SUCCESS &&
              runData(name) == L"\"" + copy + L"\"",
          "disable leaves the other copy's value");
    check(entry.write(AutostartState::Enabled) == ERROR_SUCCESS &&
              runData(name) == L"\"" + self + L"\"",
          "enable replaces it");
    DeleteFileW(copy.c_str());

    // Turned off in Task Manager's start-up list.
    check(driverSays(L"approved-set " + std::wstring(name) + L" off"),
          "Task Manager's switch set off");
    check(entry.read() == AutostartState::Disabled, "turned off in Task Manager: unchecked");
    check(driverSays(L"approved-set " + std::wstring(name) + L" on") &&
              entry.read() == AutostartState::Enabled,
          "turned on again: checked");
    driverSays(L"approved-set " + std::wstring(name) + L" off");
    check(entry.write(AutostartState::Enabled) == ERROR_SUCCESS &&
              entry.read() == AutostartState::Enabled,
          "enable takes Task Manager's off back");

    check(entry.write(AutostartState::Disabled) == ERROR_SUCCESS && runData(name) == L"<none>",
          "disabled at the end");
}

// The suites, by name: all of them run unless names are given.
struct Suite {
    const wchar_t* name;
    void (*run)(const std::wstring& self);
};
const Suite kSuites[] = {
    {L"run-key", runKey},
    {L"fullscreen", [](const std::wstring&) { fullScreenWatch(); }},
    {L"tray", [](const std::wstring&) { layer::trayIcon(); }},
    {L"icons", [](const std::wstring&) { layer::icons(); }},
    {L"guard", [](const std::wstring&) { layer::guard(); }},
    {L"files", [](const std::wstring&) { layer::files(); }},
    {L"shell-state", [](const std::wstring&) { layer::shellState(); }},
    {L"layout", layer::layout},
    {L"pointer", [](const std::wstring&) { layer::pointerReading(); }},
    {L"tick-rest", [](const std::wstring&) { layer::tickClockRest(); }},
    {L"foreground-back", [](const std::wstring&) { layer::foregroundBack(); }},
    {L"display-change", [](const std::wstring&) { layer::displayChange(); }},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    becomeDpiAware();
    const std::wstring self = kw::win32::runningExe();
    g_driver = folderOf(self) + L"\\kw_win_driver.exe";
    for (const Suite& suite : kSuites) {
        bool chosen = argc < 2;
        for (int i = 1; i < argc; ++i) chosen = chosen || std::wstring(argv[i]) == suite.name;
        if (chosen) suite.run(self);
    }
    std::printf("%d failed\n", layer::failures);
    return layer::failures == 0 ? 0 : 1;
}
