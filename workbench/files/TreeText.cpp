/*
 * Reads and rewrites the pane's indented tree texts. In these texts a line containing "* " is a
 * directory, the count of leading spaces is its depth, and "/+\" and "/-\" are highlight marks
 * that are stripped before measuring. GetEntryDir climbs the directory list upward from the
 * current line to rebuild a path. RefineEmptyDirs walks a tree bottom-up and keeps only the
 * directories that enclose a kept file, marking them as it goes. ListExtensions collects file-line
 * extensions once each regardless of case.
 */
#include "workbench/files/TreeText.h"

#include <QSet>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDirMark = QStringLiteral("* ");
const QString kOpen = QStringLiteral("/+\\");
const QString kClose = QStringLiteral("/-\\");

QString unmarked(QString line)
{
    return line.remove(kOpen).remove(kClose);
}

// Counts leading spaces only; tabs do not count as depth.
int indentOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

} // namespace

QString GetEntryDir(const QString &curDir, const QString &leftLine, const QStringList &mastLines, int mastIndex)
{
    // A file line that is neither indented nor a directory lies directly in curDir, so the
    // directory list is not consulted.
    if (!leftLine.startsWith(QLatin1Char(' ')) && !leftLine.contains(kDirMark))
        return curDir;
    if (mastIndex < 0 || mastIndex >= mastLines.size())
        return curDir;
    const QString current = unmarked(mastLines.at(mastIndex));
    QString path = QString(current).remove(kDirMark).trimmed() + QLatin1Char('/');
    if (!current.startsWith(QLatin1Char(' ')))
        return curDir + path;
    // Climbing upward, lines at the same depth or deeper are siblings and skipped, and the first
    // shallower line is a parent. For example, with lines "* a", " * b", "  * c", "  * d" and
    // index 3, "  * c" is skipped, "b/" and then "a/" are prepended, and the walk stops at the
    // unindented "* a", giving curDir + "a/b/d/".
    qsizetype pos = current.indexOf(kDirMark);
    for (int i = mastIndex - 1; i >= 0; --i) {
        const QString line = unmarked(mastLines.at(i));
        const qsizetype p = line.indexOf(kDirMark);
        const bool blank = line.startsWith(QLatin1Char(' '));
        if (blank && p >= pos)
            continue;
        path.prepend(QString(line).remove(kDirMark).trimmed() + QLatin1Char('/'));
        pos = p;
        if (!blank)
            break;
    }
    return curDir + path;
}

QString RefineEmptyDirs(const QString &source, bool fromSaved, const QString &ext, const QString &subDirSel)
{
    const QStringList lines = source.split(kCrLf);
    QStringList kept;
    // 200 is the sentinel for no kept entry below yet, so no directory qualifies until a file is
    // kept.
    int limit = 200;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
        if (!line.contains(kDirMark)) {
            if (ext.isEmpty() || line.contains(ext, Qt::CaseInsensitive)) {
                kept.append(line);
                // A kept file sets limit to its depth, so only shallower directories above it, its
                // parents, pass the indent < limit test.
                limit = indentOf(line);
            }
            continue;
        }
        const QString plain = unmarked(line);
        const int indent = indentOf(plain);
        // A kept directory comes out wrapped in highlight marks, with "/+\" before its "* " and
        // "/-\" at the end.
        const QString decorated = QString(plain).replace(kDirMark, kOpen + kDirMark) + kClose;
        bool keep = indent < limit && limit < 200;
        // Nested directories from a saved tree, and a top-level one whose name with "* " turned
        // into "/" appears in subDirSel, are kept even without files below.
        if (fromSaved && (indent >= 1
                          || (!subDirSel.isEmpty()
                              && subDirSel.contains(QString(plain.trimmed()).replace(kDirMark, QStringLiteral("/"))))))
            keep = true;
        if (keep) {
            kept.append(decorated);
            // A kept directory lowers limit to its own depth, so next its own parents are kept.
            // For example, "* a", " x.txt", "* b" drops "* b", keeps " x.txt" (limit 1), then
            // keeps "* a".
            limit = indent;
        }
    }
    QString out;
    // kept was filled bottom-up, so it is read back in reverse to restore the tree order.
    for (qsizetype i = kept.size() - 1; i >= 0; --i)
        out += kept.at(i) + kCrLf;
    if (out.size() < 2)
        return QString();
    return out;
}

QStringList ListExtensions(const QString &treeText)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &line : treeText.split(kCrLf)) {
        if (line.contains(kDirMark))
            continue;
        const qsizetype dot = line.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        // The extension runs from the last dot to the line end, trimmed. A lone "." is under two
        // characters and skipped, and "Photo.JPG" then "a.jpg" gives ".JPG" only.
        const QString ext = line.mid(dot).trimmed();
        const QString key = ext.toCaseFolded();
        if (ext.size() < 2 || seen.contains(key))
            continue;
        seen.insert(key);
        out << ext;
    }
    return out;
}
