/*
 * Picks the pointer source for this session from the environment and the names registered on the
 * session bus. Only KWin and GNOME Shell yield an object; the caller gets null otherwise and stays
 * with the X server's pointer.
 */
#include "platform/linux/wayland/wayland_pointer_source.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <cstdlib>

#include "platform/linux/wayland/wayland_pointer_choice.h"
#include "platform/linux/wayland/wayland_pointer_gnome.h"
#include "platform/linux/wayland/wayland_pointer_kwin.h"
#include "platform/linux/wayland/wayland_pointer_notice.h"

namespace kw::wayland {

std::unique_ptr<PointerSource> openPointerSource(std::function<void()> moved) {
    const PointerFrom from = choosePointerFrom(
        [](const char* name) { return std::getenv(name); },
        [](const char* name) {
            // Null without a session bus: each name then counts as absent.
            QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
            return bus != nullptr && bus->isServiceRegistered(name).value();
        });
    switch (from) {
    case PointerFrom::KWin: return std::make_unique<KWinPointer>(std::move(moved));
    case PointerFrom::GnomeShell: return std::make_unique<GnomePointer>(std::move(moved));
    // Unlike plain X11, this case also tells the user why.
    case PointerFrom::Unsupported: tellOnce(PointerNotice::Unsupported); return nullptr;
    case PointerFrom::X11: return nullptr;
    }
    return nullptr;
}

}  // namespace kw::wayland
