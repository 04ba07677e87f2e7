// The pointer's reading with the system's GetCursorPos replaced: Windows
// refuses it while the screen is locked, a UAC prompt is up or the session
// is switched away, which Wine never does.
#include "platform/win32/win32_pointer.h"
#include "tests/e2e/windows/layer_check.h"

namespace layer {

namespace {

// What the replaced GetCursorPos answers next: whether it succeeds, and what
// it leaves in the point either way.
bool g_succeeds = true;
POINT g_point{};

BOOL WINAPI answer(POINT* p) {
    *p = g_point;
    return g_succeeds ? TRUE : FALSE;
}

}  // namespace

void pointerReading() {
    kw::win32::PointerReader reader({answer});
    g_succeeds = false;
    g_point = {0, 0};
    const kw::Point middle{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
    check(reader.read() == middle, "refused before any read: the primary monitor's middle");

    struct Step {
        bool succeeds;
        POINT point;
        kw::Point read;
        const char* what;
    };
    const Step steps[] = {
        {true, {700, 400}, {700, 400}, "read: the point"},
        {false, {0, 0}, {700, 400}, "refused with 0,0 in the point: the last point stands"},
        {false, {900, 20}, {700, 400}, "refused with another point in it: the last point stands"},
        {true, {0, 0}, {0, 0}, "the corner itself, read: the corner"},
        {false, {300, 300}, {0, 0}, "refused after that: the corner stands"},
    };
    for (const Step& s : steps) {
        g_succeeds = s.succeeds;
        g_point = s.point;
        check(reader.read() == s.read, s.what);
    }
}

}  // namespace layer
