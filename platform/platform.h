// The boundary between the portable program and a platform layer.
//
// Two directions, two vocabularies:
//  - `Platform` is what the program asks of a platform: verbs (move the window,
//    show this frame, start the timer with this period, ask this question).
//  - `Events` (platform/events.h) is what a platform tells the program: plain values
//    (a tick, a mouse press at a point, a menu command, a tray message).
// No native type crosses this line, and nothing here includes an OS or Qt header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings_file/file_store.h"
#include "ui/forms.h"
#include "ui/geometry.h"
#include "ui/image.h"

namespace kw {

enum class GuardResult {
    Created,   // this copy now holds the guard
    LostRace,  // another copy created it between the probe and the create
    Failed,    // could not be created: run unguarded
};

class Platform : public FileStore {
public:
    // ---- inputs: screen, clock, languages ---------------------------------
    // The whole-number scale of the monitor at `p` (screen pixels), see
    // ui/screen_scale.h; a point on no monitor takes the nearest one's.
    virtual int screenScaleAt(Point p) = 0;
    virtual std::uint32_t clockSeed() = 0;  // seeds the random generator once
    // The user's languages as locale names ("ja_JP.UTF-8", "en-US"), most
    // preferred first.
    virtual std::vector<std::string> preferredLanguages() = 0;

    // ---- settings file -------------------------------------------------------
    virtual std::string settingsPath() = 0;  // full path of the INI file

    // ---- single-copy guard -----------------------------------------------------
    // True when another process holds the named guard.
    virtual bool guardHeldElsewhere(const std::string& name) = 0;
    virtual GuardResult guardCreate(const std::string& name) = 0;
    virtual void guardRelease() = 0;

    // ---- application --------------------------------------------------------
    // Called once before any window exists: whether the program has a taskbar
    // button, labelled `title` with the application icon.
    virtual void setTaskbarButton(bool shown, const std::string& title) = 0;
    // Runs the event loop until fishClose(); returns afterwards.
    virtual void runLoop() = 0;

    // ---- fish window ---------------------------------------------------------
    // Creates the fish window hidden: frameless, always on top, size of the
    // frames, caption, with its context menu. `frames` are every picture the
    // window can show (see fish/pictures.h); prepare their native bitmaps and
    // shapes once, here. Empty when made; otherwise why not, in the window
    // system's words, for the error box: "X11: cannot open display \":3\"",
    // "Win32: CreateWindowEx failed: <the system's message>".
    virtual std::string fishCreate(const std::string& caption, const std::vector<Image>& frames,
                                   const MenuDesc& menu) = 0;
    virtual void fishShow() = 0;  // makes it visible (loop start, or again)
    // Takes it off the screen where it is, as it is; fishShow brings it back.
    virtual void fishHide() = 0;
    virtual void fishShowFrame(int frame) = 0;  // repaint and reshape to frame
    // Replaces every frame (the same ones at another scale) and resizes the
    // window to their size; the corner stays. The next fishShowFrame shows one.
    virtual void fishSetFrames(const std::vector<Image>& frames) = 0;
    virtual void fishMove(int left, int top) = 0;  // top-left corner, never clamped
    virtual void fishClose() = 0;                  // ends the event loop
    virtual void fishForeground() = 0;
    // Lets the window system move the window with the mouse until the left
    // button is released. The platform reports the new place by
    // Events::onFishDragged (at once or later).
    virtual void fishStartDrag() = 0;
    virtual void popupMenu(Point screen) = 0;  // the fish's context menu

    // ---- movement timer ------------------------------------------------------
    // Starts (or restarts) the countdown with this period; never 0.
    virtual void timerStart(unsigned periodMs) = 0;
    virtual void timerStop() = 0;
    // Calls Events::onPointerMoved once, at the pointer's next move anywhere
    // on the screen, without waking the program until then. Asking again
    // before that move changes nothing.
    virtual void watchPointerOnce() = 0;

    // ---- the desktop ---------------------------------------------------------
    // From now on, Events::onFullScreenChanged whenever the window that has
    // the focus becomes full-screen or stops being it, driven by the window
    // system's events alone (no polling). Told at once when a full-screen
    // window has the focus already. The program's own windows never count.
    virtual void watchFullScreen() = 0;
    // Whether the system starts this very program at log-in, as its entry
    // stands now (a desktop's own autostart manager may have turned it off).
    virtual bool autostartEnabled() = 0;
    // Makes autostartEnabled() give `on`. Empty when it does; otherwise why
    // not, for the error box: a sentence in the user's language, without its
    // full stop ("… に書き込めません（読み取り専用です）").
    virtual std::string setAutostart(bool on) = 0;

    // ---- boxes ---------------------------------------------------------------
    // Modal; the event loop keeps running (ticks keep arriving). True for Yes.
    virtual bool ask(const QuestionDesc& question) = 0;
    // The error box: error icon, the text as given, OK.
    virtual void showError(const std::string& text, const std::string& caption) = 0;

    // ---- notification-area icon ---------------------------------------------
    // Shows the icon with this tip; showing it again (the taskbar came back)
    // docks it anew.
    virtual void trayShow(const std::string& tip) = 0;
    virtual void trayHide() = 0;

    // ---- settings window -----------------------------------------------------
    virtual void settingsCreate(const FormDesc& form) = 0;  // hidden
    // Shows the window: centred on the screen the first time, afterwards
    // where it was. Only called while it is hidden.
    virtual void settingsShow() = 0;
    // The settings are opened while the window is shown: a minimised window
    // comes back, un-minimised, on the current desktop, with the focus; one
    // that is not minimised is left as it is (neither raised nor reloaded).
    virtual void settingsRestore() = 0;
    virtual void settingsHide() = 0;
    // Set a control from the program; must not come back as an event.
    virtual void settingsSetChecked(ControlId id, bool checked) = 0;
    virtual void settingsSetTrackPos(ControlId id, int pos) = 0;
};

}  // namespace kw
