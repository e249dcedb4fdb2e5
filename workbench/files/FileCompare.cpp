/*
 * Compares files by size, by modification time and by content. CompareBytes reads both files a
 * megabyte at a time and stops at the first difference. CompareWithCounterpart chooses, for each
 * kind, which of these checks run, and DateSpanText writes a wide date gap in date form. The
 * remaining functions build the menu and report lines, marking emphasis with "/+\" and "/-\" and
 * ending each line with CRLF.
 */
#include "workbench/files/FileCompare.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <cstring>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qint64 kBlock = 1 << 20;
constexpr double kSame = 0.0001, kFar = 5.0;

double daysApart(const QFileInfo &a, const QFileInfo &b)
{
    const qint64 ms = a.lastModified().toMSecsSinceEpoch() - b.lastModified().toMSecsSinceEpoch();
    // The absolute difference in fractional days: 12 hours apart gives 0.5.
    return std::fabs(double(ms)) / 86400000.0;
}

} // namespace

BytesResult CompareBytes(const QString &first, const QString &second)
{
    QFile a(first), b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return BytesResult::OpenError;
    // An empty file reads as one zero byte.
    const qint64 lenA = qMax<qint64>(a.size(), 1), lenB = qMax<qint64>(b.size(), 1);
    // total is the shorter length, so a file that is a prefix of the other compares equal. An
    // empty file compares just its one zero byte with the other's first byte.
    const qint64 total = qMin(lenA, lenB);
    const bool zeroA = a.size() == 0, zeroB = b.size() == 0;
    QByteArray ba, bb;
    for (qint64 done = 0; done < total;) {
        const qint64 n = qMin(kBlock, total - done);
        // An empty side never reads from its file; total is then 1, so one block of one byte is
        // enough.
        ba = zeroA ? QByteArray(1, '\0') : a.read(n);
        bb = zeroB ? QByteArray(1, '\0') : b.read(n);
        // A short read ends the loop: equal only when both reads came back with the same length
        // and bytes.
        if (ba.size() != n || bb.size() != n)
            return ba.size() == bb.size() && std::memcmp(ba.constData(), bb.constData(), size_t(ba.size())) == 0
                       ? BytesResult::Equal
                       : BytesResult::Differ; // a file that shrank under us
        if (std::memcmp(ba.constData(), bb.constData(), size_t(n)) != 0)
            return BytesResult::Differ;
        done += n;
    }
    return BytesResult::Equal;
}

QString DateSpanText(double days)
{
    // Counted from 30 December 1899: 1.5 gives 31 December 1899 at 12:00:00.
    const qint64 whole = qint64(std::floor(days));
    const double frac = days - double(whole);
    const QLocale locale = QLocale::system();
    QString text = locale.toString(QDate(1899, 12, 30).addDays(whole), QLocale::ShortFormat);
    const int secs = int(std::lround(frac * 86400.0));
    // A fraction that rounds to 0 s or to a whole day leaves out the time.
    if (secs > 0 && secs < 86400)
        text += QLatin1Char(' ') + QTime(0, 0).addSecs(secs).toString(QStringLiteral("hh:mm:ss"));
    return text;
}

QString CompareWithCounterpart(const QString &own, const QString &other, int kind)
{
    // Kind 3 only shows new files, so nothing is compared.
    if (kind == 3)
        return QString();
    const QFileInfo fo(other), fs(own);
    QString result;
    if (fo.size() != fs.size())
        result = QStringLiteral(" Size differ");
    auto bytes = [&] {
        switch (CompareBytes(other, own)) {
        case BytesResult::Differ:
            result = QStringLiteral(" Bytes differ");
            break;
        case BytesResult::OpenError:
            result = QStringLiteral(" Open error");
            break;
        default:
            break;
        }
    };
    // Kind 2 with equal, non-empty sizes compares bytes and ignores dates. A size difference or an
    // empty file falls through to the date rule.
    if (kind == 2 && result.isEmpty() && fo.size() > 0) {
        bytes();
        return result;
    }
    const double d = daysApart(fo, fs);
    // Within 0.0001 day, about 8.6 s, the files count as the same age, and only a size difference
    // is reported.
    if (d <= kSame)
        return result;
    if (d < kFar)
        bytes();
    else
        result += QStringLiteral(" Date differ=") + DateSpanText(d);
    return result;
}

QString CompareTwoFiles(const QString &first, const QString &second)
{
    // Bytes are compared only when sizes match, so a size difference never opens the files.
    if (QFileInfo(first).size() != QFileInfo(second).size())
        return QStringLiteral(" Size differ");
    switch (CompareBytes(first, second)) {
    case BytesResult::Differ:
        return QStringLiteral(" Bytes differ");
    case BytesResult::OpenError:
        return QStringLiteral(" Open error");
    default:
        return QString();
    }
}

bool CounterpartExists(const QString &other)
{
    const QFileInfo fi(other);
    // Names of one character and names starting with "." count as not found.
    return fi.isFile() && fi.fileName().size() > 1 && !fi.fileName().startsWith(QLatin1Char('.'));
}

QString CompareKindsMenu(int selected)
{
    QString menu = QStringLiteral("Compare only /+\\Date & Size/-\\") + kCrLf + QStringLiteral("Compare /+\\Byte by Byte/-\\")
                   + kCrLf + QStringLiteral("Show only /+\\new/-\\ files") + kCrLf;
    if (selected == 1)
        menu += QStringLiteral("Compare with /+\\other named/-\\ file");
    return menu;
}

QString FindingLine(const QString &path, const QString &result, int line)
{
    // The finding sits inside three pairs of emphasis markers; the line number follows after three
    // blanks.
    return path + QStringLiteral("   /+\\/+\\/+\\***Error***") + result + QStringLiteral("/-\\/-\\/-\\   Line=")
           + QString::number(line) + kCrLf;
}

QString NotFoundLine(const QString &path, int line)
{
    return path + QStringLiteral("   /+\\***File not found***/-\\   Line=") + QString::number(line) + kCrLf;
}
