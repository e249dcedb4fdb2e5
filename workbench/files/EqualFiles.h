// Finding equal files among a list of paths, by name or by content, without a window. Content: files are grouped
// by length and first bytes; only files that share a group are read, each once, in blocks, and files whose whole
// content hashes alike are equal.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace equalfiles {

// A file's pre-filter record: path, Chr(1), length, Chr(1), its first 10 bytes in hexadecimal without leading
// zeros ("" for a file that cannot be read).
QString Signature(const QString &path, qint64 length, const QByteArray &firstBytes);

struct Progress {
    // Called before each file is looked at (its path); returns true to stop.
    std::function<bool(const QString &path)> cancelled;
};

// The equal pairs among paths in the list's order: for each path L, each later path M equal to it. Empty lines are
// passed over. Content: files under 6 bytes and files that cannot be read are left out; a path listed twice is
// one file. Names: equal ignoring case, or, for two paths with a folder, names (from the last "/") equal ignoring
// case.
struct Pair {
    QString first;
    QString second;
};
QList<Pair> EqualContent(const QStringList &paths, const Progress &progress = {});
QList<Pair> EqualNames(const QStringList &paths, const Progress &progress = {});

// The details list's report: each pair's two paths and a bold separator line, CR LF each.
QString Report(const QList<Pair> &pairs);

// The chosen details lines as paths: marks "/\: " removed, the prefix (a folder, when longer than 1 character)
// put before each line.
QStringList ChosenPaths(const QString &chosen, const QString &prefix);

} // namespace equalfiles
