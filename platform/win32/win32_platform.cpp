#include "platform/win32/win32_platform.h"

#include <commctrl.h>

#include <ctime>

#include "platform/win32/win32_autostart.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_fish_window.h"
#include "platform/win32/win32_foreground.h"
#include "platform/win32/win32_fullscreen_watch.h"
#include "platform/win32/win32_languages.h"
#include "platform/win32/win32_owner_window.h"
#include "platform/win32/win32_pointer.h"
#include "platform/win32/win32_settings_path.h"
#include "platform/win32/win32_settings_window.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_tick_clock.h"
#include "platform/win32/win32_tray.h"
#include "ui/messages.h"

namespace kw::win32 {

Win32Platform::Win32Platform(HINSTANCE instance)
    : instance_(instance), icons_(loadAppIcons(instance)), question_(instance) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
}

Win32Platform::~Win32Platform() = default;

void Win32Platform::setEvents(Events* events) {
    events_ = events;
    clock_ = std::make_unique<TickClock>(instance_, *events_);
    pointerWatch_ = std::make_unique<PointerWatch>(instance_, *events_);
}

// The boxes belong to the owner window, never to the fish: a box's owner is
// activated when the box closes, and Wine hands a window that owns popups or
// was once active to the window manager, which frames it.
HWND Win32Platform::boxOwner() const { return owner_ ? owner_->handle() : nullptr; }

namespace {

// While a box is up the fish takes no mouse input, as the box's owner would
// not, and flies on below the box (top-most itself); it goes back on top
// when the box closes.
class FishHeldOff {
public:
    explicit FishHeldOff(FishWindow* fish) : fish_(fish) {
        if (fish_) fish_->holdOffForBox(true);
    }
    ~FishHeldOff() {
        if (fish_) fish_->holdOffForBox(false);
    }
    FishHeldOff(const FishHeldOff&) = delete;
    FishHeldOff& operator=(const FishHeldOff&) = delete;

private:
    FishWindow* fish_;
};

}  // namespace

// ---- files ------------------------------------------------------------------

FileRead Win32Platform::readFile(const std::string& path) { return readWholeFile(path); }

FileProblem Win32Platform::replaceFile(const std::string& path, const std::string& bytes) {
    return replaceWholeFile(path, bytes);
}

std::string Win32Platform::settingsPath() { return findSettingsPath(); }

// ---- inputs -----------------------------------------------------------------

int Win32Platform::screenScaleAt(Point p) { return scaleAt({p.x, p.y}); }

std::vector<std::string> Win32Platform::preferredLanguages() { return userLanguages(); }

std::uint32_t Win32Platform::clockSeed() {
    return static_cast<std::uint32_t>(GetTickCount64() ^
                                      static_cast<ULONGLONG>(std::time(nullptr)));
}

// ---- guard ------------------------------------------------------------------

bool Win32Platform::guardHeldElsewhere(const std::string& name) {
    return guard_.heldElsewhere(name);
}
GuardResult Win32Platform::guardCreate(const std::string& name) { return guard_.create(name); }
void Win32Platform::guardRelease() { guard_.release(); }

// ---- application ------------------------------------------------------------

void Win32Platform::setTaskbarButton(bool shown, const std::string& title) {
    owner_ = std::make_unique<OwnerWindow>(instance_, *events_, icons_, shown, title);
    // Nobody sees a locked or disconnected session: the fish rests, neither
    // ticking nor watching the pointer, and carries on where it was after.
    owner_->setOnSessionAway([this](bool away) {
        clock_->rest(away);
        pointerWatch_->rest(away);
    });
}

void Win32Platform::runLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (settings_ && settings_->dialogMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// ---- fish window ------------------------------------------------------------

std::string Win32Platform::fishCreate(const std::string& caption, const std::vector<Image>& frames,
                                      const MenuDesc& menu) {
    tray_ = std::make_unique<Tray>(*events_, icons_.smallIcon);
    fish_ = std::make_unique<FishWindow>(instance_, *events_, *tray_, icons_, owner_->handle(),
                                         caption, frames, menu);
    return fish_->failure();
}

void Win32Platform::fishShow() { fish_->show(); }
void Win32Platform::fishHide() { fish_->hide(); }
void Win32Platform::fishShowFrame(int frame) { fish_->showFrame(frame); }
void Win32Platform::fishSetFrames(const std::vector<Image>& frames) {
    fish_->replaceFrames(frames);
}
void Win32Platform::fishMove(int left, int top) { fish_->moveTo(left, top); }

// The windows go away after the loop, so that the tray icon can still be
// removed under its window.
void Win32Platform::fishClose() {
    clock_->stop();
    if (settings_) settings_->hide();
    fish_->hide();
    PostQuitMessage(0);
}

void Win32Platform::fishForeground() { fish_->foreground(); }
void Win32Platform::fishStartDrag() { fish_->startDrag(); }
void Win32Platform::popupMenu(Point screen) { fish_->popupMenu(screen); }

// ---- timer ------------------------------------------------------------------

void Win32Platform::timerStart(unsigned periodMs) { clock_->start(periodMs); }
void Win32Platform::timerStop() { clock_->stop(); }
void Win32Platform::watchPointerOnce() { pointerWatch_->arm(); }

// ---- the desktop ------------------------------------------------------------

// Without the hooks the fish only stays in sight: nothing to tell the user.
// Monitors and the work area moving look again (the owner window hears of it).
void Win32Platform::watchFullScreen() {
    if (fullScreen_) return;
    fullScreen_ = std::make_unique<FullScreenWatch>(
        [this](bool full) { events_->onFullScreenChanged(full); });
    owner_->setOnDesktopChange([watch = fullScreen_.get()] { watch->recheck(); });
    const std::string failure = fullScreen_->start();
    if (!failure.empty()) OutputDebugStringW(wide("Kettlewing: " + failure + "\n").c_str());
}

bool Win32Platform::autostartEnabled() {
    return RunEntry::forThisProgram().read() == AutostartState::Enabled;
}

// The key as the user finds it in the registry editor.
constexpr const char* kRunKeyName =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string Win32Platform::setAutostart(bool on) {
    const LONG error =
        RunEntry::forThisProgram().write(on ? AutostartState::Enabled : AutostartState::Disabled);
    if (error == ERROR_SUCCESS) return "";
    return cannotWriteText(kRunKeyName, systemMessage(static_cast<unsigned long>(error)));
}

// ---- boxes ------------------------------------------------------------------

// A box that closes activates its owner, the owner window: the window that
// had the keyboard before the box gets it back.
bool Win32Platform::ask(const QuestionDesc& question) {
    const FishHeldOff off(fish_.get());
    const HWND before = GetForegroundWindow();
    const bool yes = question_.ask(boxOwner(), fish_ ? fish_->handle() : nullptr, question);
    giveForegroundBack(before, boxOwner());
    return yes;
}

// On top like the fish it stands for.
void Win32Platform::showError(const std::string& text, const std::string& caption) {
    const FishHeldOff off(fish_.get());
    const HWND before = GetForegroundWindow();
    MessageBoxW(boxOwner(), wide(text).c_str(), wide(caption).c_str(),
                MB_ICONERROR | MB_OK | MB_TOPMOST);
    giveForegroundBack(before, boxOwner());
}

// ---- tray -------------------------------------------------------------------

void Win32Platform::trayShow(const std::string& tip) { tray_->show(fish_->handle(), tip); }
void Win32Platform::trayHide() { tray_->hide(); }

// ---- settings window --------------------------------------------------------

void Win32Platform::settingsCreate(const FormDesc& form) {
    settings_ =
        std::make_unique<SettingsWindow>(instance_, *events_, icons_, owner_->handle(), form);
}

void Win32Platform::settingsShow() { settings_->show(); }
void Win32Platform::settingsRestore() { settings_->restore(); }
void Win32Platform::settingsHide() { settings_->hide(); }
void Win32Platform::settingsSetChecked(ControlId id, bool checked) {
    settings_->setChecked(id, checked);
}
void Win32Platform::settingsSetTrackPos(ControlId id, int pos) { settings_->setTrackPos(id, pos); }

}  // namespace kw::win32
