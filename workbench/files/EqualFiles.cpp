#include "workbench/files/EqualFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace equalfiles {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qint64 kBlock = 1 << 20;
constexpr qint64 kMinLength = 6;

struct Candidate {
    QString path;
    qint64 length = 0;
    QString key;   // length and first bytes
    QByteArray hash; // whole content, filled only for files that share a key
    bool readable = true;
};

// The whole file's hash, read in blocks; empty when the file cannot be read to its end or the run is stopped.
QByteArray contentHash(const QString &path, qint64 length, const Progress &progress)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Blake2b_256);
    QByteArray block(int(std::min(kBlock, std::max<qint64>(length, 1))), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 n = f.read(block.data(), block.size());
        if (n < 0)
            return QByteArray();
        if (n == 0)
            break;
        h.addData(QByteArrayView(block.constData(), n));
        done += n;
        // A long file lets the cancel button work between blocks.
        if (progress.cancelled && done % (64 * kBlock) == 0 && progress.cancelled(QString()))
            return QByteArray();
    }
    if (done != length)
        return QByteArray(); // it changed under us: not comparable
    return h.result();
}

QString nameKey(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral("p:") + path.toCaseFolded() : QStringLiteral("n:") + path.mid(slash).toCaseFolded();
}

// Pairs (i, j), i < j, of items with equal non-empty keys, in the order of i and then j.
QList<Pair> pairsOf(const QStringList &paths, const QStringList &keys)
{
    QHash<QString, QList<int>> groups;
    for (int i = 0; i < keys.size(); ++i)
        if (!keys.at(i).isEmpty())
            groups[keys.at(i)] << i;
    QList<Pair> pairs;
    QHash<QString, int> seen; // how many of a group have been L already
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i).isEmpty())
            continue;
        const QList<int> &g = groups[keys.at(i)];
        const int at = seen[keys.at(i)]++;
        for (int k = at + 1; k < g.size(); ++k)
            pairs.append({paths.at(i), paths.at(g.at(k))});
    }
    return pairs;
}

} // namespace

QString Signature(const QString &path, qint64 length, const QByteArray &firstBytes)
{
    QString hex;
    for (char b : firstBytes)
        hex += QString::number(static_cast<unsigned char>(b), 16).toUpper();
    return path + QChar(1) + QString::number(length) + QChar(1) + hex;
}

QList<Pair> EqualContent(const QStringList &paths, const Progress &progress)
{
    // First pass: the length and the first 10 bytes of every usable file.
    QList<Candidate> files;
    QHash<QString, int> keyCount;
    QSet<QString> listed;
    for (const QString &p : paths) {
        if (p.trimmed().isEmpty())
            continue;
        if (progress.cancelled && progress.cancelled(p))
            break;
        const QFileInfo fi(p);
        if (!fi.isFile() || fi.size() < kMinLength)
            continue;
        const QString id = fi.absoluteFilePath();
        if (listed.contains(id))
            continue; // the same path twice is no pair
        QFile f(p);
        // Unbuffered: only the 10 bytes are read, not a buffer's worth of the file.
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            continue;
        const QByteArray head = f.read(10);
        if (head.size() < std::min<qint64>(10, fi.size()))
            continue;
        listed.insert(id);
        Candidate c;
        c.path = p;
        c.length = fi.size();
        c.key = Signature(QString(), c.length, head);
        ++keyCount[c.key];
        files << c;
    }
    // Second pass: only files that share length and first bytes are read whole, each once.
    QStringList order, keys;
    for (Candidate &c : files) {
        order << c.path;
        if (keyCount.value(c.key) < 2) {
            keys << QString();
            continue;
        }
        if (progress.cancelled && progress.cancelled(c.path)) {
            keys << QString();
            break;
        }
        const QByteArray h = contentHash(c.path, c.length, progress);
        keys << (h.isEmpty() ? QString() : c.key + QChar(1) + QString::fromLatin1(h.toHex()));
    }
    while (keys.size() < order.size())
        keys << QString();
    return pairsOf(order, keys);
}

QList<Pair> EqualNames(const QStringList &paths, const Progress &progress)
{
    QStringList order, keys;
    for (const QString &p : paths) {
        if (p.trimmed().isEmpty())
            continue;
        if (progress.cancelled && progress.cancelled(p))
            break;
        order << p;
        keys << nameKey(p);
    }
    return pairsOf(order, keys);
}

QString Report(const QList<Pair> &pairs)
{
    QString out;
    for (const Pair &p : pairs)
        out += p.first + kCrLf + p.second + kCrLf + QStringLiteral("/+\\=========/-\\") + kCrLf;
    return out;
}

QStringList ChosenPaths(const QString &chosen, const QString &prefix)
{
    QString text = chosen;
    text.remove(QStringLiteral("/\\: "));
    QStringList paths;
    for (const QString &line : text.split(kCrLf)) {
        if (line.trimmed().isEmpty())
            continue; // an empty line is no file, with or without the prefix
        paths << (prefix.size() > 1 ? prefix + line : line);
    }
    return paths;
}

} // namespace equalfiles
