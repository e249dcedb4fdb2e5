/*
 * Keeps the session's screen saver off through the freedesktop D-Bus interface. Inhibit stores the
 * cookie that the service returns, and Release hands that cookie back. m_active records whether
 * there is anything to undo.
 */
#include "viewer/ScreenSaver.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSaver, "nelgar.screensaver")

namespace viewer {

namespace {
const char *kService = "org.freedesktop.ScreenSaver";
const char *kPath = "/org/freedesktop/ScreenSaver";
} // namespace

bool ScreenSaverInhibitor::Inhibit()
{
    // Calling it again while active neither asks the service a second time nor replaces the
    // cookie.
    if (m_active)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface saver(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kService), bus);
    if (!saver.isValid())
        return false;
    const QDBusReply<quint32> reply =
        saver.call(QStringLiteral("Inhibit"), QStringLiteral("Nelgar"), QStringLiteral("A picture show is playing"));
    if (!reply.isValid()) {
        qCInfo(lcSaver) << "screen saver not inhibited:" << reply.error().message();
        return false;
    }
    m_cookie = reply.value();
    m_active = true;
    return true;
}

void ScreenSaverInhibitor::Release()
{
    if (!m_active)
        return;
    // Cleared before the call, so an unreachable service cannot leave the object thinking it still
    // holds the inhibition.
    m_active = false;
    QDBusInterface saver(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kService),
                         QDBusConnection::sessionBus());
    if (saver.isValid())
        saver.call(QStringLiteral("UnInhibit"), m_cookie);
}

} // namespace viewer
