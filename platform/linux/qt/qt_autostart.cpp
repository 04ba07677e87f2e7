#include "platform/linux/qt/qt_autostart.h"

#include "platform/linux/posix/posix_autostart.h"
#include "ui/messages.h"

namespace kw::qt {

bool autostartEnabled() {
    return posix::AutostartEntry::forThisProgram().read() == posix::AutostartState::Enabled;
}

std::string setAutostart(bool on) {
    const posix::AutostartEntry entry = posix::AutostartEntry::forThisProgram();
    const FileProblem problem =
        entry.write(on ? posix::AutostartState::Enabled : posix::AutostartState::Disabled);
    return problem == FileProblem::None ? std::string() : cannotWriteText(entry.path(), problem);
}

}  // namespace kw::qt
