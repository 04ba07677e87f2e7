/*
 * Tells the user that the pointer comes from the X server and why: a line on stderr every time,
 * and a desktop notification the first time for a given desktop and reason. tellOnce joins the
 * two, and a file of keys, one to a line, carries the memory from one run to the next. The
 * notification is sent without waiting for a reply.
 */
#include "platform/qt/qt_pointer_notice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

#include "platform/qt/qt_text.h"
#include "ui/texts.h"

namespace kw::qt {

namespace {

// These words are part of the keys in the record file, so changing one makes its notice appear
// again.
const char* word(PointerNotice notice) {
    switch (notice) {
    case PointerNotice::GnomeLogInAgain: return "gnome-log-in-again";
    case PointerNotice::GnomeHelperOff: return "gnome-helper-off";
    case PointerNotice::KWinTooOld: return "kwin-too-old";
    case PointerNotice::Unsupported: return "unsupported";
    }
    return "unsupported";
}

QString recordPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty()) state = QDir::homePath() + "/.local/state";
    return state + "/kettlewing/told";
}

// True the first time this key is seen; the key is remembered.
bool firstTime(const QString& key) {
    const QString path = recordPath();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList told = QString::fromUtf8(file.readAll()).split('\n');
        file.close();
        // Whole lines are compared, so a key that is only part of another one does not match.
        if (told.contains(key)) return false;
    }
    QDir().mkpath(QFileInfo(path).path());
    // If the file cannot be written the answer is still true: the notice may be repeated, but it
    // is not lost.
    if (file.open(QIODevice::Append)) file.write((key + '\n').toUtf8());
    return true;
}

}  // namespace

const char* noticeText(PointerNotice notice) {
    switch (notice) {
    case PointerNotice::GnomeLogInAgain:
        return "魚がどのウィンドウの上でもポインターを追えるように、一度ログアウトしてログインし直してください。";
    case PointerNotice::GnomeHelperOff:
        return "GNOME の拡張機能「Kettlewing pointer helper」が動いていません。"
               "有効にすると、魚がどのウィンドウの上でもポインターを追えます。";
    case PointerNotice::KWinTooOld:
        return "この KDE Plasma では、魚は X11 のウィンドウの上でだけポインターを追えます。"
               "Plasma 5.27 以降が必要です。";
    case PointerNotice::Unsupported:
        return "このデスクトップでは、魚は X11 のウィンドウの上でだけポインターを追えます。";
    }
    return "";
}

void tellOnce(PointerNotice notice) {
    const std::string_view body = tr(noticeText(notice));
    std::fprintf(stderr, "kettlewing: the pointer comes from the X server: %s\n", word(notice));
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP", "unknown");
    // The key is, for example, "ubuntu:GNOME:gnome-helper-off"; the same reason under another
    // desktop is told anew.
    if (!firstTime(desktop + ':' + word(notice))) return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify");
    // Order and types must match the Notify signature, hence 0u for an unsigned id. That 0
    // replaces no earlier notification, and -1 leaves the display time to the server.
    notify << QString("Kettlewing") << 0u << QString("kettlewing") << QString("Kettlewing")
           << text(body) << QStringList() << QVariantMap() << -1;
    QDBusConnection::sessionBus().asyncCall(notify);
}

}  // namespace kw::qt
