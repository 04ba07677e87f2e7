#include "platform/linux/qt/qt_platform.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "platform/linux/posix/posix_files.h"
#include "platform/linux/posix/posix_languages.h"
#include "platform/linux/posix/posix_settings_path.h"
#include "platform/linux/posix/posix_signals.h"
#include "platform/linux/qt/qt_autostart.h"
#include "platform/linux/qt/qt_boxes.h"
#include "platform/linux/qt/qt_focus.h"
#include "platform/linux/qt/qt_fullscreen.h"
#include "platform/linux/qt/qt_icon.h"
#include "platform/linux/qt/qt_monitors.h"
#include "platform/linux/qt/qt_owner_window.h"
#include "platform/linux/qt/qt_screen_scale.h"
#include "platform/linux/qt/qt_settings_window.h"
#include "platform/linux/qt/qt_signals.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/linux/qt/qt_tray.h"
#include "platform/linux/qt/qt_x11.h"
#include "platform/linux/wayland/wayland_pointer_source.h"
#include "platform/linux/x11/x11_fish_window.h"

namespace kw::qt {

QtPlatform::QtPlatform()
    : clock_(displayName(), [this](std::optional<Point> held) { events_->onTick(pointer(held)); }),
      guard_(posix::Guard::ofThisProcess(displayName())) {
    // Every window of the program carries the icon (_NET_WM_ICON).
    QApplication::setWindowIcon(applicationIcon());
    endSignals_ = std::make_unique<EndSignals>([this] {
        if (events_) events_->onEndSession();
    });
}

// The widgets go before the menu they use, and all before QApplication.
QtPlatform::~QtPlatform() {
    monitors_.reset();
    pointer_.reset();
    tray_.reset();
    settings_.reset();
    fullScreen_.reset();
    fish_.reset();
    owner_.reset();
    menu_.reset();
}

void QtPlatform::setEvents(Events* events) { events_ = events; }

// ---- files ------------------------------------------------------------------

// A settings file that is there but cannot be read leaves the defaults in
// force; the line on standard error says why at start, the error box at a
// save.
FileRead QtPlatform::readFile(const std::string& path) {
    FileRead file = posix::readWholeFile(path);
    if (file.status == FileRead::Status::Unreadable)
        std::fprintf(stderr, "kettlewing: %s is not read: %s\n", path.c_str(),
                     posix::describe(file.problem));
    return file;
}

FileProblem QtPlatform::replaceFile(const std::string& path, const std::string& bytes) {
    return posix::replaceWholeFile(path, bytes);
}

std::string QtPlatform::settingsPath() { return posix::findSettingsPath(); }

// ---- inputs -----------------------------------------------------------------

// Where the pointer is, in the X server's pixels: as the compositor last
// reported it (Wayland); otherwise as the clock found it for this tick, or
// asked now on the fish window's own connection (Qt's would wake its
// event-reader thread for the reply). The fish window exists: the clock
// starts and the tray shows only after it is made.
//
// A reading that fails (the pointer on another X screen) moves nothing: the
// last known place holds, and before any is known the fish's own corner,
// where it waits.
Point QtPlatform::pointer(std::optional<Point> heldForTick) {
    std::optional<Point> now;
    if (pointer_) now = pointer_->position();
    if (!now) now = heldForTick;
    if (!now) now = fish_->pointerPosition();
    if (now) lastPointer_ = now;
    return lastPointer_ ? *lastPointer_ : fish_->position();
}

// One scale for every monitor: X11 knows no other.
int QtPlatform::screenScaleAt(Point) { return desktopScale(); }

std::vector<std::string> QtPlatform::preferredLanguages() { return posix::userLanguages(); }

std::uint32_t QtPlatform::clockSeed() {
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// ---- guard ------------------------------------------------------------------

bool QtPlatform::guardHeldElsewhere(const std::string& name) { return guard_.heldElsewhere(name); }

// A guard that cannot be made is no reason not to run; the user is told why
// another copy could start beside this one.
GuardResult QtPlatform::guardCreate(const std::string& name) {
    const GuardResult result = guard_.create(name);
    if (result == GuardResult::Failed)
        std::fprintf(stderr, "kettlewing: cannot keep a second copy out: %s\n",
                     guard_.failure().c_str());
    return result;
}

void QtPlatform::guardRelease() { guard_.release(); }

// ---- application ------------------------------------------------------------

void QtPlatform::setTaskbarButton(bool shown, const std::string& title) {
    owner_ = std::make_unique<OwnerWindow>(*events_, title, shown);
}

void QtPlatform::runLoop() {
    // The quit question or the error box may be the last window closed while
    // the fish is hidden: only fishClose ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    posix::endSignalsReachTheLoop();
    QApplication::exec();
}

// ---- fish window ------------------------------------------------------------

std::string QtPlatform::fishCreate(const std::string& caption, const std::vector<Image>& frames,
                                   const MenuDesc& menu) {
    menuDesc_ = menu;
    std::string failure;
    fish_ = x11::FishWindow::create(*events_, displayName(), caption, frames, failure);
    if (fish_ == nullptr) return failure;
    pointer_ = wayland::openPointerSource([this] { pointerReported(); });
    monitors_ = std::make_unique<MonitorsFollow>(*events_);
    return {};
}

// Over a Wayland window the X server sees no motion: the compositor's report
// wakes a resting fish.
void QtPlatform::pointerReported() {
    if (!watchingSource_) return;
    watchingSource_ = false;
    events_->onPointerMoved();
}

// The menu is made when it is first needed: the tray icon's at start-up,
// otherwise at the first popup.
void QtPlatform::buildMenu() {
    if (menu_) return;
    menu_ = std::make_unique<QMenu>();
    for (const MenuItemDesc& item : menuDesc_.items) {
        const MenuCommand command = item.command;
        QObject::connect(menu_->addAction(text(item.text)), &QAction::triggered,
                         [this, command] { events_->onMenu(command); });
    }
}

void QtPlatform::fishShow() {
    owner_->showEntry();
    fish_->show();
}

void QtPlatform::fishHide() { fish_->hide(); }
void QtPlatform::fishShowFrame(int frame) { fish_->showFrame(frame); }
void QtPlatform::fishSetFrames(const std::vector<Image>& frames) { fish_->replaceFrames(frames); }
void QtPlatform::fishMove(int left, int top) { fish_->moveTo(left, top); }

// exit(), not quit(): quit() first asks every window to close, and the
// settings window's close box does not close.
void QtPlatform::fishClose() { QCoreApplication::exit(0); }

void QtPlatform::fishForeground() { fish_->foreground(); }

void QtPlatform::fishStartDrag() { fish_->startDrag(); }

void QtPlatform::popupMenu(Point screen) {
    buildMenu();
    // Opened once the current mouse event is done: a second right press soon
    // after the first is a press plus a double-click for Qt, and that
    // double-click would land on the fresh menu, outside its items, and
    // close it again.
    // Opened once the focus has settled too: see qt_focus.h.
    QTimer::singleShot(0, menu_.get(), [menu = menu_.get(), at = toQtPoint(screen)] {
        whenFocusSettled(menu, [menu, at] {
            // Under XEmbed Qt has already opened this menu for the tray's right press.
            if (!menu->isVisible()) menu->popup(at);
        });
    });
}

// ---- timer --------------------------------------------------------------------

void QtPlatform::timerStart(unsigned periodMs) { clock_.start(periodMs); }
void QtPlatform::timerStop() { clock_.stop(); }

void QtPlatform::watchPointerOnce() {
    watchingSource_ = pointer_ != nullptr;
    fish_->watchPointerOnce();
}

// ---- the desktop ----------------------------------------------------------------

void QtPlatform::watchFullScreen() {
    if (!fullScreen_) fullScreen_ = std::make_unique<FullScreenFollow>(*fish_, *events_);
    fullScreen_->start();
}

bool QtPlatform::autostartEnabled() { return qt::autostartEnabled(); }
std::string QtPlatform::setAutostart(bool on) { return qt::setAutostart(on); }

// ---- boxes ----------------------------------------------------------------------

namespace {

// While a box is shown the fish is among the other windows, no longer above
// them, and the box is above them all: the fish flies on and must not cover
// it. The fish goes back on top when the box closes.
class FishBelowBox {
public:
    explicit FishBelowBox(x11::FishWindow* fish) : fish_(fish) {
        if (fish_) fish_->setAbove(false);
    }
    ~FishBelowBox() {
        if (fish_) fish_->setAbove(true);
    }
    FishBelowBox(const FishBelowBox&) = delete;
    FishBelowBox& operator=(const FishBelowBox&) = delete;

private:
    x11::FishWindow* fish_;
};

}  // namespace

// Centred on the fish's monitor.
bool QtPlatform::ask(const QuestionDesc& question) {
    const FishBelowBox below(fish_.get());
    return askQuestion(question, fish_ ? screenAtServerPoint(fish_->position()) : nullptr,
                       owner_.get());
}

// Said on standard error as well, for a log of what went wrong.
void QtPlatform::showError(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "kettlewing: %s\n", text.c_str());
    const FishBelowBox below(fish_.get());
    showErrorBox(text, caption, owner_.get());
}

// ---- tray -----------------------------------------------------------------------

void QtPlatform::trayShow(const std::string& tip) {
    buildMenu();
    if (!tray_) tray_ = std::make_unique<Tray>(*events_, *menu_, [this] { return pointer(); });
    tray_->show(tip);
}

void QtPlatform::trayHide() {
    if (tray_) tray_->hide();
}

// ---- settings window ------------------------------------------------------------

void QtPlatform::settingsCreate(const FormDesc& form) {
    settings_ = std::make_unique<SettingsWindow>(*events_, form, owner_.get());
}

void QtPlatform::settingsShow() { settings_->show(); }

void QtPlatform::settingsRestore() { settings_->restore(); }

void QtPlatform::settingsHide() { settings_->hide(); }

void QtPlatform::settingsSetChecked(ControlId id, bool checked) {
    settings_->setChecked(id, checked);
}

void QtPlatform::settingsSetTrackPos(ControlId id, int pos) { settings_->setTrackPos(id, pos); }

}  // namespace kw::qt
