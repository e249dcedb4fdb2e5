/*
 * Finds the program's base folder and binaries folder, and maps system-style relative paths onto
 * real files on a case-sensitive disk. path() tries three sources in order: an in-process override
 * set by setPath, then the home environment variable, then the executable's folder. When no
 * QCoreApplication exists, the working directory replaces the executable's folder. file() puts a
 * relative path under path() and passes it to nativePath. nativePath walks the path one segment at
 * a time, and where a segment does not exist as written, it uses the first directory entry that
 * matches it case-insensitively.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramFolder {

namespace {
// A function-local static holds one override per process, shared by path() and setPath(). An empty
// string means no override is set.
QString &overridePath()
{
    static QString p;
    return p;
}

QString appDir()
{
    // Before a QCoreApplication exists, applicationDirPath cannot be asked, so the working
    // directory is used instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}
} // namespace

QString path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    const QString env = qEnvironmentVariable("TALVO_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    return QDir::cleanPath(appDir());
}

QString binPath()
{
    const QString env = qEnvironmentVariable("TALVO_BIN");
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    return QDir::cleanPath(appDir());
}

void setPath(const QString &folder)
{
    // An empty folder clears the override. Any other folder is stored absolute and cleaned, so
    // path() can return it as it is.
    overridePath() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

QString nativePath(const QString &p)
{
    QString s = p;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (s.isEmpty())
        return s;
    const bool absolute = s.startsWith(QLatin1Char('/'));
    const QStringList parts = s.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString &seg = parts.at(i);
        QString next = cur.isEmpty() ? seg : (cur.endsWith(QLatin1Char('/')) ? cur + seg : cur + QLatin1Char('/') + seg);
        // "." and ".." are kept as written. Only a missing segment triggers the directory scan,
        // and if no entry matches, the segment stays as given so later segments still attach.
        // Example: "/opt/app/settings/x.txt" with "/opt/app/Settings" on disk resolves to
        // "/opt/app/Settings/x.txt".
        if (!QFileInfo::exists(next) && seg != QLatin1String(".") && seg != QLatin1String("..")) {
            const QDir dir(cur.isEmpty() ? QStringLiteral(".") : cur);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &e : entries) {
                if (e.compare(seg, Qt::CaseInsensitive) == 0) {
                    next = cur.isEmpty() ? e : (cur.endsWith(QLatin1Char('/')) ? cur + e : cur + QLatin1Char('/') + e);
                    break;
                }
            }
        }
        cur = next;
    }
    // The split drops empty parts, so a trailing slash in the input is put back here.
    if (s.endsWith(QLatin1Char('/')) && !cur.endsWith(QLatin1Char('/')))
        cur += QLatin1Char('/');
    return cur;
}

QString file(const QString &relative)
{
    QString r = relative;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Leading slashes are stripped so the join below never produces a double slash. Example:
    // "\Settings\Settings.txt" becomes "Settings/Settings.txt", then
    // "<path>/Settings/Settings.txt".
    while (r.startsWith(QLatin1Char('/')))
        r.remove(0, 1);
    return nativePath(path() + QLatin1Char('/') + r);
}

} // namespace ProgramFolder
