/*
 * Drops lines that name paths which no longer exist from the program's history text files.
 * CleanHistoryText takes the path out of each CR LF line and KeepPath decides whether the line
 * stays. CleanHistoryList rewrites a file only when a line was dropped. CleanHistoryLists cleans
 * LastDirs.txt, replaces its "_" copy and cleans three more lists, ignoring whether each cleaning
 * succeeds.
 */
#include "updater/HistoryClean.h"

#include "platform/text/TextFiles.h"
#include "updater/UpdatePaths.h"

#include <QFile>
#include <QFileInfo>

namespace vazi {

namespace {

bool KeepPath(const QString &path)
{
    // Paths of four characters or fewer, and paths starting with A or B in either case, are kept
    // without any check.
    if (path.size() <= 4)
        return true;
    const QChar first = path.at(0).toUpper();
    if (first == QLatin1Char('A') || first == QLatin1Char('B'))
        return true;
    const QString native = NativeSlashes(path);
    return QFileInfo::exists(native);
}

} // namespace

QString CleanHistoryText(const QString &text)
{
    QString out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype eol = text.indexOf(QLatin1String("\r\n"), pos);
        if (eol < 0) {
            out += text.mid(pos); // a last line without its line end is kept as it stands
            break;
        }
        const QString line = text.mid(pos, eol - pos);
        pos = eol + 2;
        QString path = line;
        // A line starting with "/\: " holds its path after those four characters. Otherwise the
        // path is whatever follows the first "\=", so "name\=C:\x" gives "C:\x", and failing both
        // the whole line is the path.
        if (line.startsWith(QLatin1String("/\\: "))) {
            path = line.mid(4);
        } else {
            const qsizetype eq = line.indexOf(QLatin1String("\\="));
            if (eq >= 0)
                path = line.mid(eq + 2);
        }
        if (KeepPath(path))
            out += line + QLatin1String("\r\n");
    }
    return out;
}

bool CleanHistoryList(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return true;
    QString text;
    if (!textfiles::GetFileText(path, text))
        return false;
    const QString cleaned = CleanHistoryText(text);
    // An unchanged file is not rewritten; a changed one is written with owner-only access.
    if (cleaned == text)
        return true;
    return textfiles::PutFileText(path, cleaned, nullptr, textfiles::FileAccess::OwnerOnly);
}

bool CleanHistoryLists(const QString &folder, QString *error)
{
    const QString last = folder + QStringLiteral("/LastDirs.txt");
    CleanHistoryList(last);
    // The old "_" copy is deleted first; a fresh copy is made only if LastDirs.txt still exists.
    if (!MyKill(last + QLatin1Char('_'), error))
        return false;
    if (QFileInfo(last).isFile() && !QFile::copy(last, last + QLatin1Char('_'))) {
        if (error)
            *error = QStringLiteral("Cannot copy %1.").arg(last);
        return false;
    }
    for (const char *name : {"ClickedFiles.txt", "CopyLinks.txt", "RecentFiles.txt"})
        CleanHistoryList(folder + QLatin1Char('/') + QLatin1String(name));
    return true;
}

} // namespace vazi
