// Construction, the loop, cursor, clock, timer and the error box.
#include "win32_platform.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <ctime>

#include "resource_ids.h"
#include "win32_text.h"

namespace kw::win32 {

namespace {
constexpr UINT_PTR kMoveTimer = 1;
}

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    icon_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    iconSmall_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 16, 16, 0));
    // A build without the artwork has no icon resource.
    if (!icon_) icon_ = LoadIconW(nullptr, IDI_APPLICATION);
    if (!iconSmall_) iconSmall_ = icon_;
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    registerClasses();
}

Win32Platform::~Win32Platform() {
    if (settings_) DestroyWindow(settings_);
    if (fish_) DestroyWindow(fish_);
    if (owner_) DestroyWindow(owner_);
    if (menu_) DestroyMenu(menu_);
    if (frameDc_) {
        SelectObject(frameDc_, frameDcDefault_);
        DeleteDC(frameDc_);
    }
    for (HBITMAP b : frames_) DeleteObject(b);
    if (font_) DeleteObject(font_);
    if (guard_) CloseHandle(guard_);
}

void Win32Platform::registerClasses() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = instance_;
    wc.hIcon = icon_;
    wc.hIconSm = iconSmall_;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);

    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = L"KettlewingApp";
    RegisterClassExW(&wc);

    // The core tells a click from a double-click; it needs both raw messages.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = FishProc;
    wc.lpszClassName = L"KettlewingFish";
    RegisterClassExW(&wc);

    wc.style = 0;
    wc.lpfnWndProc = SettingsProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"KettlewingSettings";
    RegisterClassExW(&wc);
}

void Win32Platform::runLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Tab, arrows and Enter in the settings window.
        if (settings_ && IsWindowVisible(settings_) && IsDialogMessageW(settings_, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

Point Win32Platform::cursorPos() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

std::uint32_t Win32Platform::clockSeed() {
    return static_cast<std::uint32_t>(GetTickCount64() ^ static_cast<ULONGLONG>(std::time(nullptr)));
}

Win32Platform* Win32Platform::platformOf(HWND hwnd, UINT msg, LPARAM lp) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    return reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// SetTimer on a running timer id replaces it, so the countdown starts anew.
// Windows rounds a timer's period up to the system clock tick (15.6 ms unless
// asked otherwise), which would turn 25 ms into 31: while the fish is awake
// the program asks for a 1 ms tick, and gives it back when the timer stops,
// so a sleeping fish costs no power.
void Win32Platform::timerStart(unsigned periodMs) {
    if (!fineClock_) fineClock_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    timerOn_ = true;
    timerPeriod_ = periodMs;
    if (fish_) SetTimer(fish_, kMoveTimer, periodMs, nullptr);
}

// Until the pointer can be watched: report a move at once, so that the fish
// ticks on as it always did.
void Win32Platform::watchPointerOnce() {
    if (fish_) PostMessageW(fish_, kPointerMovedMessage, 0, 0);
}

void Win32Platform::timerStop() {
    timerOn_ = false;
    if (fish_) KillTimer(fish_, kMoveTimer);
    if (fineClock_) timeEndPeriod(1);
    fineClock_ = false;
}

void Win32Platform::OnFishTimer() {
    if (timerOn_ && events_) events_->onTick();
}

void Win32Platform::showError(const std::string& text, const std::string& caption) {
    MessageBoxW(fish_ ? fish_ : owner_, wide(text).c_str(), wide(caption).c_str(), MB_ICONERROR | MB_OK);
}

}  // namespace kw::win32
