/*
 * Holds the deleting of files and the writing of the program's log, both able to put up a message
 * box. One static log context, replaced whole by SetLogContext, supplies a server name for each
 * log line and a way to show log errors; without one, errors go to a message box. WriteLog
 * rewrites the whole log on each call, with the newest line first.
 */
#include "platform/text/TextFiles.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>

// The file calls that report to the user in a message box; the rest of textfiles links without a window system.
Q_DECLARE_LOGGING_CATEGORY(lcTextFiles)

namespace textfiles {

namespace {

LogContext &logContext()
{
    // Created on first use and shared by every log call.
    static LogContext c;
    return c;
}

void reportLogError(const QString &description)
{
    qCWarning(lcTextFiles) << "log:" << description;
    if (logContext().showError)
        logContext().showError(description);
    else
        modal::MsgBox(description, modal::vbOKOnly);
}

QString nowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Date in the system's short format; time always 24-hour.
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + now.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

bool DelFile(const QString &path)
{
    // An empty name and a missing file both count as already deleted.
    if (path.isEmpty())
        return true;
    const QString native = ProgramFolder::nativePath(path);
    const QFileInfo fi(native);
    // exists() follows a link, so a link to nothing is still found here and removed as a link.
    if (!fi.exists() && !fi.isSymLink())
        return true;
    QString why;
    // A link to a folder is removed as a link, not refused.
    if (fi.isDir() && !fi.isSymLink()) {
        why = QStringLiteral("The name is a folder, not a file.");
    } else {
        QFile f(native);
        // Clear read-only first, as the system's deletion of a read-only file expects.
        if (!fi.isSymLink())
            f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        if (f.remove())
            return true;
        why = f.errorString();
    }
    qCWarning(lcTextFiles) << "cannot delete" << native << why;
    modal::MsgBox(path + vb::vbCrLf + why, modal::vbOKOnly);
    return false;
}

void SetLogContext(LogContext context)
{
    // Callbacks left unset in the new context fall back: no server name, and a message box for
    // errors.
    logContext() = std::move(context);
}

QString LogFilePath()
{
    return ProgramFolder::file(QStringLiteral("\\Settings\\Talvo.log"));
}

bool WriteLog(const QString &entry, const QString &detail, const QString &extra)
{
    const QString path = LogFilePath();
    QString old;
    QString err;
    // A missing log reads as empty text, so the first write goes ahead.
    if (!GetFileText(path, old, &err)) {
        reportLogError(QStringLiteral("Cannot read %1: %2").arg(path, err));
        return false;
    }
    // Lines are newest first, so the cut drops the oldest: 15000 characters are cut to 10000, then
    // back to the last complete CR LF line.
    if (old.size() > 12000) {
        old.truncate(10000);
        const qsizetype p = old.lastIndexOf(vb::vbCrLf);
        if (p >= 0) {
            old.truncate(p + 2);
        } else {
            // Without a line break the cut may split a surrogate pair, so a dangling high half is
            // dropped.
            if (old.at(old.size() - 1).isHighSurrogate())
                old.chop(1);
            old += vb::vbCrLf;
        }
    }
    const QString server = logContext().currentServer ? logContext().currentServer() : QString();
    const QString head = entry + vb::vbTab + server + vb::vbTab + extra + vb::vbTab;
    const QString tail = vb::vbTab + detail + vb::vbCrLf;
    // The newest line with its date taken out is compared with the new line; equal means a repeat.
    const qsizetype eol = old.indexOf(vb::vbCrLf);
    if (eol >= 0) {
        const QString first = old.left(eol + 2);
        const qsizetype open = first.indexOf(QLatin1Char('{'));
        const qsizetype close = open >= 0 ? first.indexOf(QLatin1Char('}'), open + 1) : -1;
        if (close >= 0) {
            const QString undated = first.left(open + 1) + first.mid(close);
            // A repeat drops the old copy, so the line moves up with the current time instead of
            // adding a duplicate.
            if (undated.compare(head + QStringLiteral("{}") + tail, Qt::CaseInsensitive) == 0)
                old.remove(0, eol + 2);
        }
    }
    const QString line = head + QLatin1Char('{') + nowText() + QLatin1Char('}') + tail;
    // The new line goes in front of what is kept and the whole file is rewritten.
    if (!PutFileText(path, line + old, &err, FileAccess::OwnerOnly)) {
        reportLogError(QStringLiteral("Cannot write %1: %2").arg(path, err));
        return false;
    }
    return true;
}

} // namespace textfiles
