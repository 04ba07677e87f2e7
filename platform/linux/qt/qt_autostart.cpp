/*
 * Joins the posix autostart entry to the user interface: each call builds the entry afresh for
 * this program, so nothing is kept between calls, and a refused write becomes translated text.
 */
#include "platform/linux/qt/qt_autostart.h"

#include "platform/linux/posix/posix_autostart.h"
#include "ui/messages.h"
#include "ui/texts.h"

namespace kw::qt {

bool autostartEnabled() {
    // Any state other than Enabled counts as off.
    return posix::AutostartEntry::forThisProgram().read() == posix::AutostartState::Enabled;
}

void updateAutostart() { posix::AutostartEntry::forThisProgram().update(); }

std::string setAutostart(bool on) {
    using Why = posix::AutostartRefusal::Why;
    const posix::AutostartRefusal refused = posix::AutostartEntry::forThisProgram().write(
        on ? posix::AutostartState::Enabled : posix::AutostartState::Disabled);
    // Only File carries a path and a reason to put in the text.
    switch (refused.why) {
    case Why::None: break;
    case Why::File: return cannotWriteText(refused.path, refused.file);
    case Why::ProgramUnknown: return std::string(tr(kProgramUnknown));
    case Why::PathNotUtf8: return std::string(tr(kPathNotUtf8));
    case Why::PathNotStartable: return std::string(tr(kPathNotStartable));
    }
    return "";
}

}  // namespace kw::qt
