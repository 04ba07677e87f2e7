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

// Before any read has succeeded, the middle of the primary monitor: the
// fish heads for somewhere on the screen, not for its corner.
PointerReader::PointerReader(PointerSystem system)
    : system_(system), last_{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2} {
}

// Windows fails GetCursorPos while the input desktop is not ours (locked,
// UAC, switched away) and may write 0,0 into the point meanwhile.
Point PointerReader::read() {
    POINT p{};
    if (system_.getCursorPos(&p)) last_ = {p.x, p.y};
    return last_;
}

Point pointerPosition() {
    static PointerReader reader;
    return reader.read();
}

PointerWatch::PointerWatch(HINSTANCE instance, Events& events)
    : instance_(instance), events_(events) {}

PointerWatch::~PointerWatch() {
    disarm();
    if (hwnd_) DestroyWindow(hwnd_);
}

// Armed while resting, it starts listening when the session is back.
void PointerWatch::arm() {
    if (armed_ != Armed::No) return;
    if (!hwnd_) {
        registerWindowClass(instance_, kClassName, Proc, {});
        hwnd_ = createMessageWindow(instance_, kClassName, this);
    }
    armed_ = rawInputSeesEveryMove() ? Armed::RawInput : Armed::Polling;
    polledFrom_ = pointerPosition();
    if (!resting_) listen();
}

void PointerWatch::disarm() {
    if (!resting_) stopListening();
    armed_ = Armed::No;
}

// Back from a rest, polling compares with the place read when it was armed:
// a pointer moved meanwhile is a move.
void PointerWatch::rest(bool resting) {
    if (resting == resting_) return;
    resting_ = resting;
    if (resting)
        stopListening();
    else
        listen();
}

// Raw input refused: the poll timer instead.
void PointerWatch::listen() {
    if (armed_ == Armed::RawInput && !listenToMouse(RIDEV_INPUTSINK, hwnd_))
        armed_ = Armed::Polling;
    if (armed_ == Armed::Polling) SetTimer(hwnd_, kPollTimer, kPollPeriodMs, nullptr);
}

void PointerWatch::stopListening() {
    if (armed_ == Armed::RawInput) listenToMouse(RIDEV_REMOVE, nullptr);
    if (armed_ == Armed::Polling) KillTimer(hwnd_, kPollTimer);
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

// Input already queued when the watch was disarmed or went to rest is
// dropped here; a button or wheel without motion is no move.
void PointerWatch::OnInput(HRAWINPUT handle) {
    if (armed_ != Armed::RawInput || resting_) return;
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
    if (armed_ != Armed::Polling || resting_ || pointerPosition() == polledFrom_) return;
    disarm();
    events_.onPointerMoved();
}

}  // namespace kw::win32
