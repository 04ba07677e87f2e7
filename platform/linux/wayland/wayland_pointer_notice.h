// The one desktop notification that says why the fish cannot follow the
// pointer over every window, and what to do about it. Each reason is told
// once per desktop, ever: the record is kept in the user's state folder.
#pragma once

namespace kw::wayland {

enum class PointerNotice {
    GnomeLogInAgain,  // the Shell has not seen the extension yet
    GnomeHelperOff,   // the extension is turned off, broken or out of date
    KWinTooOld,       // Plasma before 5.27: no pointer for scripts
    Unsupported,      // any other Wayland desktop
};

void tellOnce(PointerNotice notice);

// The notice's text in the program's own language (tested for a translation).
const char* noticeText(PointerNotice notice);

}  // namespace kw::wayland
