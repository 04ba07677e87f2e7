/*
 * Turns a reason for falling back to the X server's pointer into a line on stderr and, at most
 * once per desktop and reason while the record can be read, a desktop notification. The same short
 * word for the reason goes into the log line and into the key that firstTime looks up in the
 * record. The notification is sent over the session bus only after that lookup.
 */
#include "platform/linux/wayland/wayland_pointer_notice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

#include "platform/linux/posix/posix_files.h"
#include "platform/linux/posix/posix_xdg.h"
#include "ui/texts.h"

namespace kw::wayland {

namespace {

const char* word(PointerNotice notice) {
    switch (notice) {
    case PointerNotice::GnomeLogInAgain: return "gnome-log-in-again";
    case PointerNotice::GnomeHelperOff: return "gnome-helper-off";
    case PointerNotice::KWinTooOld: return "kwin-too-old";
    case PointerNotice::Unsupported: return "unsupported";
    }
    return "unsupported";
}

// True the first time this key is seen; the key is remembered. The record
// is read and replaced as the settings file is: nothing in its place (a FIFO,
// a huge file) can hold the program up, and one that cannot be read is left
// as it is.
bool firstTime(const std::string& key) {
    // One key per line, such as "KDE:kwin-too-old".
    const std::string path =
        posix::xdgFolder("XDG_STATE_HOME", ".local/state") + "/kettlewing/told";
    const FileRead record = posix::readWholeFile(path);
    // With no readable record the user is told again rather than never, and nothing is written.
    if (record.status == FileRead::Status::Unreadable) return true;
    std::string told = record.bytes;
    // The newlines on both sides make only a whole line match: "GNOME:unsupported" is not found
    // inside "ubuntu:GNOME:unsupported".
    if (("\n" + told).find("\n" + key + "\n") != std::string::npos) return false;
    // Without this, a last line lacking its newline would run together with the new key, and
    // neither would match again.
    if (!told.empty() && told.back() != '\n') told += '\n';
    posix::replaceWholeFile(path, told + key + "\n");
    return true;
}

}  // namespace

const char* noticeText(PointerNotice notice) {
    switch (notice) {
    case PointerNotice::GnomeLogInAgain:
        return "魚がどのウィンドウの上でもポインターを追えるように、一度ログアウトしてログインし直"
               "してください。";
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
    // Printed on each call, even when the notification has been shown before.
    std::fprintf(stderr, "kettlewing: the pointer comes from the X server: %s\n", word(notice));
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP", "unknown");
    if (!firstTime((desktop + ':' + word(notice)).toStdString())) return;
    QDBusMessage notify = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                         "/org/freedesktop/Notifications",
                                                         "org.freedesktop.Notifications", "Notify");
    // The argument types must match Notify's signature: 0u is unsigned and replaces no earlier
    // notification, -1 leaves the timeout to the server.
    notify << QString("Kettlewing") << 0u << QString("kettlewing") << QString("Kettlewing")
           << QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())) << QStringList()
           << QVariantMap() << -1;
    QDBusConnection::sessionBus().asyncCall(notify);
}

}  // namespace kw::wayland
