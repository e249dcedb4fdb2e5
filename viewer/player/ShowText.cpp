/*
 * Path helpers for script lines that accept both '\' and '/' as separators, and a file reader that
 * turns a missing or unreadable file into a ShowError with code 53 or 75.
 */
#include "viewer/player/ShowText.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"

#include <QFileInfo>

namespace viewer {

// Gives the index just past the last separator, or 0 when there is none; "a/b\c.jpg" gives 4, so
// FolderPart is "a/b\" and NamePart is "c.jpg".
int LastSep(const QString &path)
{
    return int(qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')))) + 1;
}

int FirstSep(const QString &path)
{
    // Counts the same way from the front: the index just past the first separator, or 0 when there
    // is none.
    for (int i = 0; i < path.size(); ++i)
        if (path.at(i) == QLatin1Char('\\') || path.at(i) == QLatin1Char('/'))
            return i + 1;
    return 0;
}

bool HasSep(const QString &text)
{
    return FirstSep(text) > 0;
}

bool IsRelativeLine(const QString &line)
{
    // One leading backslash counts; two, as at the start of a network path, do not.
    return line.startsWith(QLatin1Char('\\')) && !line.startsWith(QLatin1String("\\\\"));
}

bool IsAbsolutePath(const QString &path)
{
    // Any ':' counts, so a drive letter makes a path absolute.
    return path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("\\\\")) ||
           path.contains(QLatin1Char(':'));
}

QString FolderPart(const QString &path)
{
    return path.left(LastSep(path));
}

QString NamePart(const QString &path)
{
    return path.mid(LastSep(path));
}

QString DiskPath(const QString &path)
{
    return ProgramFolder::nativePath(path);
}

bool FileExists(const QString &path)
{
    // The empty path and folders both give false.
    if (path.isEmpty())
        return false;
    const QFileInfo fi(DiskPath(path));
    return fi.exists() && fi.isFile();
}

QString GetFileText(const QString &path)
{
    // Any path containing "Empty.txt", in any case, yields two spaces without reading the disk.
    if (path.contains(QLatin1String("Empty.txt"), Qt::CaseInsensitive))
        return QStringLiteral("  ");
    if (!FileExists(path))
        throw ShowError{53, QStringLiteral("File not found")};
    QString text, error;
    if (!textfiles::GetFileText(DiskPath(path), text, &error))
        throw ShowError{75, error};
    return text;
}

} // namespace viewer
