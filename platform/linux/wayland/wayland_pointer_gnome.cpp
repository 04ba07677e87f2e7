/*
 * Gets pointer positions from a helper on the session bus. If the helper's name is already taken,
 * ask() fetches a first position; otherwise start() asks the Shell for its version and the
 * extension's state, and may go on to enable(). Each of those steps runs in the reply callback of
 * the one before. Replies and signals both reach Moved(), which hands the position to report();
 * failures in start() and enable() end in giveUp().
 */
#include "platform/linux/wayland/wayland_pointer_gnome.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>

namespace kw::wayland {

namespace {

const char* const kHelper = "org.kettlewing.PointerHelper";
const char* const kHelperPath = "/org/kettlewing/PointerHelper";
const char* const kHelperInterface = "org.kettlewing.PointerHelper1";

// GNOME 45 changed extensions to modules: one extension for each side.
QString uuidFor(const QString& shellVersion) {
    // Only the major number counts: "44.2" gives 44 and the legacy extension. An empty version
    // converts to 0, so it gives the legacy one too.
    return shellVersion.section('.', 0, 0).toInt() >= 45
               ? "kettlewing-pointer@kettlewing.org"
               : "kettlewing-pointer-legacy@kettlewing.org";
}

QDBusMessage extensions(const char* method, const QString& uuid) {
    QDBusMessage m = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell",
                                                    "org.gnome.Shell.Extensions", method);
    m << uuid;
    return m;
}

// The states of GNOME Shell's extensions.
enum ExtensionState { Enabled = 1, Disabled = 2, Initialized = 6 };

}  // namespace

GnomePointer::GnomePointer(std::function<void()> moved)
    : CompositorPointer(std::move(moved)),
      helper_(kHelper, bus_, QDBusServiceWatcher::WatchForOwnerChange) {
    // The slot is found by its text at run time: renaming Moved or changing its four ints would
    // still compile, but no signal would arrive.
    bus_.connect(kHelper, kHelperPath, kHelperInterface, "Moved", this,
                 SLOT(Moved(int, int, int, int)));
    deadline_.setSingleShot(true);
    // The helper may take its name before the Shell answers the call that
    // enabled it: only silence counts.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (!answered_) giveUp(PointerNotice::GnomeHelperOff);
    });
    // Turned off, or the Shell restarted: the X server's pointer until the
    // helper is back.
    connect(&helper_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                // Runs when the name is taken as well as when it is dropped. A new owner is asked
                // for a position at once; a lost one is reported only if the helper had answered
                // before.
                lose();
                if (!owner.isEmpty()) return ask();
                if (answered_) giveUp(PointerNotice::GnomeHelperOff);
            });
    // Checked after the watcher is connected, so a helper that takes its name later still leads to
    // ask().
    if (bus_.interface()->isServiceRegistered(kHelper))
        ask();
    else
        start();
}

void GnomePointer::start() {
    QDBusMessage version = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell",
                                                          "org.freedesktop.DBus.Properties", "Get");
    version << QString("org.gnome.Shell") << QString("ShellVersion");
    call(version, [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage)
            return giveUp(PointerNotice::GnomeHelperOff);
        const QVariantList out = reply.arguments();
        const QString shell =
            out.isEmpty() ? QString() : out.first().value<QDBusVariant>().variant().toString();
        const QString uuid = uuidFor(shell);
        call(extensions("GetExtensionInfo", uuid), [this, uuid](const QDBusMessage& info) {
            // No answer is not an answer: only the Shell's empty one says
            // it has not seen the extension.
            if (info.type() != QDBusMessage::ReplyMessage)
                return giveUp(PointerNotice::GnomeHelperOff);
            const QVariantList values = info.arguments();
            const QVariantMap map =
                values.isEmpty() ? QVariantMap() : qdbus_cast<QVariantMap>(values.first());
            // Not seen by the Shell yet: it was installed during this session.
            if (map.isEmpty()) return giveUp(PointerNotice::GnomeLogInAgain);
            const int state = map.value("state").toInt();
            // Enabled, but its name was not on the bus: the deadline gives it time to appear, and
            // ask() stops the timer.
            if (state == Enabled) return deadline_.start(kAnswerWithinMs);
            // Only Initialized goes on to enable(). Disabled stays as it is, and a map without
            // "state" reads as 0 and gives up too.
            if (state != Initialized) return giveUp(PointerNotice::GnomeHelperOff);
            enable(uuid);
        });
    });
}

void GnomePointer::enable(const QString& uuid) {
    call(extensions("EnableExtension", uuid), [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage)
            return giveUp(PointerNotice::GnomeHelperOff);
        const QVariantList out = reply.arguments();
        if (out.isEmpty() || !out.first().toBool()) return giveUp(PointerNotice::GnomeLogInAgain);
        deadline_.start(kAnswerWithinMs);
    });
}

void GnomePointer::ask() {
    deadline_.stop();
    call(QDBusMessage::createMethodCall(kHelper, kHelperPath, kHelperInterface, "GetPointer"),
         [this](const QDBusMessage& reply) {
             const QVariantList out = reply.arguments();
             if (reply.type() != QDBusMessage::ReplyMessage || out.size() != 4) return;
             Moved(out[0].toInt(), out[1].toInt(), out[2].toInt(), out[3].toInt());
         });
}

void GnomePointer::Moved(int x, int y, int width, int height) {
    // Any answer settles the deadline, even one whose position report() drops. Clearing gaveUp_
    // lets a later loss reach tellOnce() again.
    answered_ = true;
    gaveUp_ = false;
    report(x, y, extentOf(width, height));
}

void GnomePointer::giveUp(PointerNotice notice) {
    lose();
    if (gaveUp_) return;
    gaveUp_ = true;
    tellOnce(notice);
}

}  // namespace kw::wayland
