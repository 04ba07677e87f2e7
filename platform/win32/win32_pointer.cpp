#include "platform/win32/win32_pointer.h"

#include "platform/win32/win32_window.h"

namespace kw::win32 {

namespace {

constexpr wchar_t kClassName[] = L"KettlewingPointer";
constexpr UINT_PTR kPollTimer = 1;
// Slow enough to cost next to nothing, quick enough that a fish at rest
// flies off within a blink of the pointer's move.
constexpr UINT kPollPeriodMs = 100;

// The generic desktop page's mouse.
constexpr USHORT kUsagePageGeneric = 0x01;
constexpr USHORT kUsageMouse = 0x02;

// Wine accepts the registration but reports raw input only for moves over
// its own windows; a move over the bare desktop or another X program's window
// brings none, and those are most of the screen around the fish.
bool rawInputSeesEveryMove() {
    static const bool wine =
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return !wine;
}

// RIDEV_INPUTSINK: the input reaches `target` while another program has the
// focus. RIDEV_REMOVE takes no target.
bool listenToMouse(DWORD flags, HWND target) {
    const RAWINPUTDEVICE mouse{kUsagePageGeneric, kUsageMouse, flags, target};
    return RegisterRawInputDevices(&mouse, 1, sizeof mouse) != FALSE;
}

}  // namespace

Point pointerPosition() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

PointerWatch::PointerWatch(HINSTANCE instance, Events& events)
    : instance_(instance), events_(events) {}

PointerWatch::~PointerWatch() {
    disarm();
    if (hwnd_) DestroyWindow(hwnd_);
}

void PointerWatch::arm() {
    if (armed_ != Armed::No) return;
    if (!hwnd_) {
        registerWindowClass(instance_, kClassName, Proc, {});
        hwnd_ = createMessageWindow(instance_, kClassName, this);
    }
    if (rawInputSeesEveryMove() && listenToMouse(RIDEV_INPUTSINK, hwnd_)) {
        armed_ = Armed::RawInput;
        return;
    }
    polledFrom_ = pointerPosition();
    SetTimer(hwnd_, kPollTimer, kPollPeriodMs, nullptr);
    armed_ = Armed::Polling;
}

void PointerWatch::disarm() {
    if (armed_ == Armed::RawInput) listenToMouse(RIDEV_REMOVE, nullptr);
    if (armed_ == Armed::Polling) KillTimer(hwnd_, kPollTimer);
    armed_ = Armed::No;
}

LRESULT CALLBACK PointerWatch::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    PointerWatch* self = windowObject<PointerWatch>(hwnd, msg, lp);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->OnMessage(hwnd, msg, wp, lp);
}

LRESULT PointerWatch::OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INPUT:
        OnInput(reinterpret_cast<HRAWINPUT>(lp));
        break;  // DefWindowProc frees the input
    case WM_TIMER: OnPollTimer(); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Input already queued when the watch was disarmed is dropped here; a button
// or wheel without motion is no move.
void PointerWatch::OnInput(HRAWINPUT handle) {
    if (armed_ != Armed::RawInput) return;
    RAWINPUT input{};
    UINT size = sizeof input;
    if (GetRawInputData(handle, RID_INPUT, &input, &size, sizeof(RAWINPUTHEADER)) ==
        static_cast<UINT>(-1))
        return;
    if (input.header.dwType != RIM_TYPEMOUSE) return;
    const RAWMOUSE& mouse = input.data.mouse;
    if (mouse.lLastX == 0 && mouse.lLastY == 0 && !(mouse.usFlags & MOUSE_MOVE_ABSOLUTE)) return;
    disarm();
    events_.onPointerMoved();
}

void PointerWatch::OnPollTimer() {
    if (armed_ != Armed::Polling || pointerPosition() == polledFrom_) return;
    disarm();
    events_.onPointerMoved();
}

}  // namespace kw::win32
