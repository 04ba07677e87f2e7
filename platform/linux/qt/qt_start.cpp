/*
 * Holds back what Qt logs while it starts and turns a fatal message into one line on standard
 * error. The QtStart constructor installs the handler, which queues other messages in g_held;
 * done() puts Qt's default handler back and prints the queue in order. A fatal message ends the
 * process inside the handler, so the queue is then never printed.
 */
#include "platform/linux/qt/qt_start.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kw::qt {

namespace {

std::vector<std::string> g_held;

// "eglfs, ..., xcb" from Qt's advice, or "".
std::string installedPlatforms(const QString& advice) {
    const QString lead = QStringLiteral("Available platform plugins are: ");
    const qsizetype at = advice.indexOf(lead);
    if (at < 0) return "";
    // Only the rest of that line counts: "eglfs, xcb." gives "eglfs, xcb".
    QString names = advice.mid(at + lead.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (names.endsWith(QLatin1Char('.'))) names.chop(1);
    return names.toStdString();
}

void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_held.push_back(qFormatLogMessage(type, context, text).toStdString());
        return;
    }
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    std::string line = "kettlewing: Qt cannot start";
    if (!asked.isEmpty())
        line += " the platform that QT_QPA_PLATFORM names, \"" + asked.toStdString() + "\"";
    else
        line += ": " + text.section(QLatin1Char('\n'), 0, 0).toStdString();
    if (const std::string installed = installedPlatforms(text); !installed.empty())
        line += " (installed: " + installed + ")";
    std::fprintf(stderr, "%s\n", line.c_str());
    // Leaves before Qt can abort, and runs no static destructors.
    std::_Exit(1);
}

}  // namespace

QtStart::QtStart() { qInstallMessageHandler(onStartMessage); }

void QtStart::done() const {
    qInstallMessageHandler(nullptr);
    for (const std::string& message : g_held) std::fprintf(stderr, "%s\n", message.c_str());
    g_held.clear();
}

}  // namespace kw::qt
