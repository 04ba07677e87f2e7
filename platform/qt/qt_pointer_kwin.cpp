/*
 * Gets the pointer position from a script that KWin runs and that reports back over D-Bus. The
 * constructor registers the receiving object before load has KWin unload, load and run the script,
 * each step sent from the reply to the one before. Reports end up in onUpdate, while a failed step
 * or a passed deadline ends in giveUp.
 */
#include "platform/qt/qt_pointer_kwin.h"

#include <QStandardPaths>

#include "platform/qt/qt_pointer_sink.h"

namespace kw::qt {

namespace {

const char* const kService = "org.kettlewing.Kettlewing";
const char* const kPath = "/org/kettlewing/Pointer";
const char* const kPlugin = "kettlewing-pointer";

QDBusMessage scripting(const char* method, const QVariantList& arguments) {
    QDBusMessage m = QDBusMessage::createMethodCall("org.kde.KWin", "/Scripting",
                                                    "org.kde.kwin.Scripting", method);
    m.setArguments(arguments);
    return m;
}

QDBusMessage runScript(const QString& path) {
    return QDBusMessage::createMethodCall("org.kde.KWin", path, "org.kde.kwin.Script", "run");
}

}  // namespace

KWinPointer::KWinPointer(std::function<void()> moved)
    : CompositorPointer(std::move(moved)),
      kwin_("org.kde.KWin", bus_, QDBusServiceWatcher::WatchForOwnerChange) {
    sink_ = new PointerSink;
    sink_->setParent(this);
    sink_->onUpdate = [this](double x, double y, double w, double h) { onUpdate(x, y, w, h); };
    sink_->onUnsupported = [this] { giveUp(); };
    bus_.registerService(kService);
    bus_.registerObject(kPath, sink_, QDBusConnection::ExportAllSlots);

    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { giveUp(); });
    // KWin restarted: its scripts went with it.
    connect(&kwin_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                // The old position goes at once. An empty owner means KWin has left the bus, so
                // loading waits until a new owner appears.
                lose();
                if (!owner.isEmpty()) load();
            });
    load();
}

// Unloaded on the way out, or KWin would keep calling a name nobody owns.
KWinPointer::~KWinPointer() {
    bus_.call(scripting("unloadScript", {QString(kPlugin)}), QDBus::Block, 500);
    bus_.unregisterObject(kPath);
    bus_.unregisterService(kService);
}

// A copy left loaded by a crash would make loadScript refuse (-1): unload
// it first.
void KWinPointer::load() {
    const QString file =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, "kettlewing/kwin/pointer.js");
    if (file.isEmpty()) {
        giveUp();
        return;
    }
    // Cleared for each new attempt, so a failure after a KWin restart is told again.
    gaveUp_ = false;
    deadline_.start(kAnswerWithinMs);
    // The reply is ignored: a failure here usually just means that no copy was loaded.
    call(scripting("unloadScript", {QString(kPlugin)}), [this, file](const QDBusMessage&) {
        call(scripting("loadScript", {file, QString(kPlugin)}), [this](const QDBusMessage& reply) {
            const QVariantList out = reply.arguments();
            const int id = out.isEmpty() ? -1 : out.first().toInt();
            // Both checks are needed: an error reply can carry a text argument, which toInt turns
            // into 0, a valid-looking id.
            if (reply.type() != QDBusMessage::ReplyMessage || id < 0) return giveUp();
            run(id);
        });
    });
}

// Plasma 6 puts the script at /Scripting/Script<id>, 5.27 at /<id>.
void KWinPointer::run(int id) {
    // For id 3 this tries /Scripting/Script3, then /3. Success does not stop the deadline; only a
    // first report shows that the script works.
    call(runScript(QString("/Scripting/Script%1").arg(id)), [this, id](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage) return;
        call(runScript(QString("/%1").arg(id)), [this](const QDBusMessage& again) {
            if (again.type() != QDBusMessage::ReplyMessage) giveUp();
        });
    });
}

void KWinPointer::onUpdate(double x, double y, double width, double height) {
    // Only load starts the deadline again, so a pointer that rests for long after this is not
    // taken for a failure.
    deadline_.stop();
    report(x, y, extentOf(width, height));
}

void KWinPointer::giveUp() {
    deadline_.stop();
    // Done before the gaveUp_ check, so the position is dropped on every call while the notice
    // goes out once per attempt.
    lose();
    if (gaveUp_) return;
    gaveUp_ = true;
    tellOnce(PointerNotice::KWinTooOld);
}

}  // namespace kw::qt
