// The full-screen watch and the shell's own word (SHQueryUserNotificationState),
// which Wine always answers with "accepts notifications": put in by hand.
// Each state read at the start; a state that comes with no event of its own
// seen at the next foreground change; its end seen while the watch polls, and
// no polling once nothing is full-screen.
#include <windows.h>

#include <shellapi.h>

#include "tests/e2e/windows/layer_check.h"

#include "platform/win32/win32_fullscreen_watch.h"

namespace layer {

namespace {

using kw::win32::FullScreenCalls;
using kw::win32::FullScreenWatch;

// QUNS_APP, which mingw-w64's headers lack.
constexpr auto kStoreApp = static_cast<QUERY_USER_NOTIFICATION_STATE>(7);

QUERY_USER_NOTIFICATION_STATE g_state = QUNS_ACCEPTS_NOTIFICATIONS;
HRESULT g_result = S_OK;
int g_queries = 0;

HRESULT WINAPI queryState(QUERY_USER_NOTIFICATION_STATE* state) {
    ++g_queries;
    *state = g_state;
    return g_result;
}

FullScreenCalls fakeShell() {
    FullScreenCalls calls;
    calls.queryUserState = queryState;
    return calls;
}

}  // namespace

void shellState() {
    // Nothing of the desktop's is full-screen: the shell's word alone answers.
    struct Case {
        const char* what;
        QUERY_USER_NOTIFICATION_STATE state;
        HRESULT result;
        bool fullScreen;
    };
    const Case cases[] = {
        {"screen saver or locked", QUNS_NOT_PRESENT, S_OK, false},
        {"busy: a full-screen application", QUNS_BUSY, S_OK, true},
        {"an exclusive Direct3D game", QUNS_RUNNING_D3D_FULL_SCREEN, S_OK, true},
        {"presentation mode", QUNS_PRESENTATION_MODE, S_OK, true},
        {"accepts notifications", QUNS_ACCEPTS_NOTIFICATIONS, S_OK, false},
        {"quiet time", QUNS_QUIET_TIME, S_OK, false},
        {"a Store app", kStoreApp, S_OK, false},
        {"the query fails", QUNS_BUSY, E_FAIL, false},
    };
    for (const Case& c : cases) {
        g_state = c.state;
        g_result = c.result;
        FullScreenWatch watch(nullptr, fakeShell());
        watch.start();
        check(watch.fullScreen() == c.fullScreen, c.what);
    }
    g_result = S_OK;

    g_state = QUNS_ACCEPTS_NOTIFICATIONS;
    FullScreenWatch watch(nullptr, fakeShell());
    check(watch.start().empty(), "the watch starts");
    check(!watch.fullScreen(), "accepts notifications: no");

    // Presentation mode turned on: seen at the next foreground change, here
    // the event the system sends for it.
    g_state = QUNS_PRESENTATION_MODE;
    const HWND window = CreateWindowExW(0, L"STATIC", L"shell-state", WS_POPUP, 0, 0, 10, 10,
                                        nullptr, nullptr, nullptr, nullptr);
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
    check(pumpUntil([&] { return watch.fullScreen(); }),
          "presentation mode, a window in front: yes");

    // Turned off with no event at all: the watch reads it again.
    g_state = QUNS_ACCEPTS_NOTIFICATIONS;
    check(pumpUntil([&] { return !watch.fullScreen(); }), "presentation mode ended: no, unasked");

    // Then nothing reads the shell until an event asks.
    const int queries = g_queries;
    pumpUntil([] { return false; }, 2500);
    check(g_queries == queries, "nothing full-screen: the shell is not polled");
    DestroyWindow(window);
}

}  // namespace layer
