/*
 * Keeps the paths of an update list below a root. SplitUnderRoot checks only the text: drives,
 * servers, absolute paths and "..". ResolveUnderRoot joins the parts to the root and then compares
 * canonical forms, so a link inside the root cannot lead out. It canonicalises the deepest
 * existing prefix of the target, because the target itself may not exist yet. Helpers normalise
 * slashes, delete files, and find a folder's child without regard to case.
 */
#include "updater/UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vazi {

QString NativeSlashes(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One replace pass can leave doubles behind: "a///b" becomes "a//b" and needs a second pass to
    // reach "a/b".
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    return p;
}

namespace {

bool Inside(const QString &root, const QString &path)
{
    // The added slash keeps "/opt/app2" from counting as inside "/opt/app"; the root itself does
    // not count as inside either.
    const QString r = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(r);
}

// The canonical form of the deepest part of path that exists, with the missing rest put back.
QString CanonicalOfExisting(const QString &path)
{
    QString head = path;
    QString rest;
    // Cuts names off the end until something exists: for "/r/a/b" with only "/r" present, head
    // becomes "/r" and rest becomes "/a/b". A path without any "/" that does not exist yields "".
    while (!head.isEmpty() && !QFileInfo::exists(head)) {
        const qsizetype cut = head.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            return QString();
        rest = head.mid(cut) + rest;
        head = head.left(cut);
    }
    const QString canon = QFileInfo(head.isEmpty() ? QStringLiteral("/") : head).canonicalFilePath();
    return canon.isEmpty() ? QString() : QDir::cleanPath(canon + rest);
}

} // namespace

bool SplitUnderRoot(const QString &relative, QStringList *parts, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QString rel = relative.trimmed();
    // A second character ":" marks a drive, as in "C:\x".
    if (rel.size() >= 2 && rel.at(1) == QLatin1Char(':'))
        return refuse(QStringLiteral("The path names a drive; only paths under the update root are allowed."));
    if (rel.startsWith(QLatin1String("\\\\")) || rel.startsWith(QLatin1String("//")))
        return refuse(QStringLiteral("The path names another computer; only paths under the update root are allowed."));
    // "\bin\x" is the list's way of writing a path below the root; "/x" is an absolute path here.
    if (rel.startsWith(QLatin1Char('\\')))
        rel.remove(0, 1);
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rel.isEmpty())
        return refuse(QStringLiteral("The path is empty."));
    if (rel.startsWith(QLatin1Char('/')) || rel.startsWith(QLatin1Char('~')))
        return refuse(QStringLiteral("The path is absolute; only paths under the update root are allowed."));
    parts->clear();
    // Empty parts are skipped, so "a//b" gives two parts; "." is dropped and ".." is refused
    // anywhere, even in "a/../b".
    for (const QString &part : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return refuse(QStringLiteral("The path leaves the update root (\"..\")."));
        if (part != QLatin1String("."))
            parts->append(part);
    }
    // A path made only of dots and separators, such as "./.", leaves no parts.
    if (parts->isEmpty())
        return refuse(QStringLiteral("The path is empty."));
    return true;
}

QString ResolveUnderRoot(const QString &root, const QString &relative, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    QStringList parts;
    if (!SplitUnderRoot(relative, &parts, error))
        return QString();
    const QString cleanRoot = QDir::cleanPath(NativeSlashes(root));
    const QString joined = QDir::cleanPath(cleanRoot + QLatin1Char('/') + parts.join(QLatin1Char('/')));
    if (!Inside(cleanRoot, joined))
        return refuse(QStringLiteral("The path leaves the update root."));
    // A link inside the root must not lead out of it either.
    const QString canonRoot = QFileInfo(cleanRoot).canonicalFilePath();
    const QString canonPath = CanonicalOfExisting(joined);
    // An empty canonical form means the root is missing or nothing of the path could be resolved;
    // either way the path is refused.
    if (canonRoot.isEmpty() || canonPath.isEmpty() || !Inside(canonRoot, canonPath))
        return refuse(QStringLiteral("The path leaves the update root."));
    return joined;
}

bool MyKill(const QString &path, QString *error)
{
    const QString p = NativeSlashes(path);
    QFileInfo fi(p);
    // A dangling link does not exist by itself but is still a link, so it goes on to be removed.
    if (!fi.exists() && !fi.isSymLink())
        return true;
    // A real folder is left in place and reported as success.
    if (fi.isDir() && !fi.isSymLink())
        return true; // only files are found by the search
    QFile f(p);
    // Adds owner write permission before removing, so a read-only file can be deleted.
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    if (f.remove())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

QString ChildOf(const QString &folder, const QString &name)
{
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // The exact name is tried first; only when it is absent does a case-insensitive scan take the
    // first match in entryList order.
    if (QFileInfo::exists(base + name))
        return base + name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return base + e;
    return base + name;
}

} // namespace vazi
