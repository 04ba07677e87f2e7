// The Qt platform layer: the verbs of kw::Platform on Qt 6 Widgets and X11.
// Each verb is a one- or two-line dispatch to the piece that owns it.
#pragma once

#include <memory>
#include <optional>

#include "platform/events.h"
#include "platform/linux/posix/posix_guard.h"
#include "platform/linux/x11/x11_tick_clock.h"
#include "platform/platform.h"

class QMenu;

namespace kw::x11 {
class FishWindow;
}
namespace kw::wayland {
class PointerSource;
}

namespace kw::qt {

class FullScreenFollow;
class MonitorsFollow;
class OwnerWindow;
class SettingsWindow;
class Tray;
class EndSignals;

// Verbs come in from the program and go out to the pieces held below; what happens on the desktop
// goes back through events_. setTaskbarButton and fishCreate must come before fishShow, which uses
// both windows unchecked.
class QtPlatform final : public Platform {
public:
    QtPlatform();
    // Defined where the forward-declared types are complete, as unique_ptr needs to delete them.
    // Its explicit resets, not the field order, decide what goes first.
    ~QtPlatform() override;

    // Not owned. Set it before the clock starts or a window is made: only the end-signal callback
    // checks for null.
    void setEvents(Events* events);

    // ---- FileStore ---------------------------------------------------------
    FileRead readFile(const std::string& path) override;
    FileProblem replaceFile(const std::string& path, const std::string& bytes) override;
    const char* newline() const override { return "\n"; }

    // ---- Platform ----------------------------------------------------------
    int screenScaleAt(Point p) override;
    // The steady clock's count cut to its low 32 bits: 2^32 + 5 gives 5.
    std::uint32_t clockSeed() override;
    std::vector<std::string> preferredLanguages() override;
    std::string settingsPath() override;
    bool guardHeldElsewhere(const std::string& name) override;
    GuardResult guardCreate(const std::string& name) override;
    void guardRelease() override;
    // Makes the owner window in either case; false only keeps it off the taskbar. Nothing shows
    // until fishShow.
    void setTaskbarButton(bool shown, const std::string& title) override;
    void runLoop() override;

    std::string fishCreate(const std::string& caption, const std::vector<Image>& frames,
                           const MenuDesc& menu) override;
    void fishShow() override;
    void fishHide() override;
    void fishShowFrame(int frame) override;
    void fishSetFrames(const std::vector<Image>& frames) override;
    void fishMove(int left, int top) override;
    // Ends the event loop; the fish window itself lives on until the destructor.
    void fishClose() override;
    void fishForeground() override;
    void fishStartDrag() override;
    void popupMenu(Point screen) override;

    void timerStart(unsigned periodMs) override;
    void timerStop() override;
    void watchPointerOnce() override;

    void watchFullScreen() override;
    bool autostartEnabled() override;
    std::string setAutostart(bool on) override;

    bool ask(const QuestionDesc& question) override;
    void showError(const std::string& text, const std::string& caption) override;

    // Called again, it keeps the same tray icon and passes on the new tip.
    void trayShow(const std::string& tip) override;
    void trayHide() override;

    void settingsCreate(const FormDesc& form) override;
    void settingsShow() override;
    void settingsRestore() override;
    void settingsHide() override;
    void settingsSetChecked(ControlId id, bool checked) override;
    void settingsSetTrackPos(ControlId id, int pos) override;

private:
    // Does nothing once menu_ exists, so fishCreate must have filled menuDesc_ before.
    void buildMenu();
    void pointerReported();
    Point pointer(std::optional<Point> heldForTick = std::nullopt);
    // Where the pointer was last seen; none before the first reading.
    std::optional<Point> lastPointer_;

    Events* events_ = nullptr;
    // Owns the settings window and the boxes; the taskbar entry (NoTaskTray=1).
    std::unique_ptr<OwnerWindow> owner_;
    x11::TickClock clock_;
    posix::Guard guard_;
    std::unique_ptr<EndSignals> endSignals_;
    MenuDesc menuDesc_{};
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<x11::FishWindow> fish_;
    std::unique_ptr<FullScreenFollow> fullScreen_;     // goes before the fish window
    std::unique_ptr<wayland::PointerSource> pointer_;  // null: the X server's pointer
    std::unique_ptr<MonitorsFollow> monitors_;
    // Set by watchPointerOnce when there is a pointer_, and cleared before onPointerMoved is
    // called, so that the handler can arm it again.
    bool watchingSource_ = false;
    // Null until settingsCreate; the other settings verbs use it unchecked.
    std::unique_ptr<SettingsWindow> settings_;
    std::unique_ptr<Tray> tray_;
};

}  // namespace kw::qt
