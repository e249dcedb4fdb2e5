#include "workbench/files/FileSnapshots.h"

#include <QHash>
#include <QStringList>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString SnapshotText(const QString &listing, const QString &root)
{
    QString text = listing;
    if (root != QLatin1String("/"))
        text.replace(root, QStringLiteral("/"));
    // A directory line is its indentation and its mark-up; only the indentation stays.
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype mark = text.indexOf(QLatin1String("/+\\"), from);
        if (mark < 0) {
            out += QStringView(text).mid(from);
            break;
        }
        out += QStringView(text).mid(from, mark - from);
        const qsizetype end = text.indexOf(kCrLf, mark);
        from = end < 0 ? text.size() : end;
    }
    return out;
}

QString DefaultSnapshotName(const QDate &today, const QString &folder)
{
    QString dir = folder;
    const qsizetype colon = dir.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        dir = dir.mid(colon + 1);
    dir.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString name = today.toString(QStringLiteral("ddMM")) + dir + QStringLiteral(".snq");
    name.replace(QLatin1String("_."), QLatin1String("."));
    return name;
}

QString SnapshotChanges(const QString &oldText, const QString &now, const QString &root)
{
    // A multiset of the old lines: each takes away one equal line of now, in one pass over each text.
    QHash<QString, int> old;
    const QStringList oldLines = oldText.split(kCrLf);
    for (qsizetype i = 0; i + 1 < oldLines.size(); ++i) { // only lines that end with CRLF
        const QString line = oldLines.at(i).trimmed();
        if (line.size() > 8)
            ++old[line];
    }
    QString out;
    for (const QString &line : now.split(kCrLf)) {
        if (line.trimmed().isEmpty())
            continue; // directory lines and gaps
        auto it = old.find(line);
        if (it != old.end() && it.value() > 0) {
            --it.value();
            continue;
        }
        out += (line.startsWith(QLatin1Char('/')) ? root + line.mid(1) : line) + kCrLf;
    }
    return out;
}
