#include "updater/FileSplitter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vazi {

QString PartName(const QString &source, int number)
{
    const QString nn = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    return source.contains(QLatin1Char('.')) ? source + nn : source + QLatin1Char('.') + nn;
}

SplitResult SplitFile(const QString &source, qint64 partSize, const std::function<QString(int)> &partName,
                      const std::function<void(const QString &)> &progress)
{
    SplitResult result;
    if (partSize <= 0) {
        result.error = QStringLiteral("The part size must be a whole number of bytes above 0.");
        return result;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot open %1: %2").arg(source, in.errorString());
        return result;
    }
    const qint64 size = in.size();
    const qint64 parts = size / partSize + 1;
    if (parts > kMaxParts) {
        result.error = QStringLiteral("%1 would need %2 parts of %3 bytes; at most %4 parts are written. Choose a larger part size.")
                           .arg(source)
                           .arg(parts)
                           .arg(partSize)
                           .arg(kMaxParts);
        return result;
    }
    QByteArray buf;
    for (int n = 0; n < parts; ++n) {
        const QString name = partName(n);
        QSaveFile out(name);
        if (!out.open(QIODevice::WriteOnly)) {
            result.error = QStringLiteral("Cannot create %1: %2").arg(name, out.errorString());
            return result;
        }
        if (progress)
            progress(name);
        qint64 left = partSize;
        while (left > 0) {
            buf = in.read(qMin<qint64>(left, 1 << 20));
            if (buf.isEmpty())
                break;
            out.write(buf);
            left -= buf.size();
        }
        if (!out.commit()) {
            result.error = QStringLiteral("Cannot write %1: %2").arg(name, out.errorString());
            return result;
        }
        result.parts << name;
    }
    return result;
}

} // namespace vazi
