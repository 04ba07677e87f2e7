// The keyboard given back after a menu or a box, with the system's foreground
// calls replaced. Under Wine the window manager gives the focus back to the
// window under a closing box by itself, which Windows does not: it activates
// the box's owner, our hidden owner window.
#include "platform/win32/win32_foreground.h"
#include "tests/e2e/windows/layer_check.h"

namespace layer {

namespace {

// Windows as the fake calls see them.
HWND g_foreground = nullptr;
HWND g_gone = nullptr;  // a window closed meanwhile
HWND g_set = nullptr;   // what SetForegroundWindow was asked for

HWND WINAPI foregroundNow() { return g_foreground; }
BOOL WINAPI setForeground(HWND w) {
    g_set = w;
    return TRUE;
}
BOOL WINAPI isWindow(HWND w) { return w != g_gone ? TRUE : FALSE; }

HWND window(INT_PTR n) { return reinterpret_cast<HWND>(n); }

}  // namespace

void foregroundBack() {
    const HWND owner = window(1), typedIn = window(2), clicked = window(3), settings = window(4);
    struct Case {
        HWND now;     // the foreground window when the menu or box has closed
        HWND before;  // the one before it opened
        HWND gone;
        HWND expected;  // given the foreground, or nothing
        const char* what;
    };
    const Case cases[] = {
        {owner, typedIn, nullptr, typedIn, "the owner window still in front: given back"},
        {nullptr, typedIn, nullptr, typedIn, "nothing in front: given back"},
        {clicked, typedIn, nullptr, nullptr, "a window the user clicked keeps it"},
        {settings, typedIn, nullptr, nullptr, "the settings window that came up keeps it"},
        {owner, owner, nullptr, nullptr, "the owner window had it before: nothing to give back"},
        {owner, nullptr, nullptr, nullptr, "nothing had it before: nothing to give back"},
        {owner, typedIn, typedIn, nullptr, "the window closed meanwhile: not asked for"},
    };
    const kw::win32::ForegroundSystem system{foregroundNow, setForeground, isWindow};
    for (const Case& c : cases) {
        g_foreground = c.now;
        g_gone = c.gone;
        g_set = nullptr;
        kw::win32::giveForegroundBack(c.before, owner, system);
        check(g_set == c.expected, c.what);
    }
}

}  // namespace layer
