/*
 * Works out a thumbnail sheet's contents without a window. It classes files by extension, pulls
 * picture paths out of a show script, and places thumbnails row by row as text records in twips.
 * Ratio and Decode read images through QImageReader, using a placeholder image for movies, while
 * PreviewSize and BarMax turn sizes into pixel and scroll values. A Layout carries the next
 * position from one Add call to the next, so thumbnails must be added in sheet order.
 */
#include "workbench/files/SheetMap.h"

#include <QImageReader>

#include <cmath>

namespace sheetmap {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

Kind KindOf(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder name, or no dot at all, gives no extension.
    if (dot <= slash)
        return Kind::None;
    const QString ext = path.mid(dot).toUpper();
    if (QStringLiteral(".MOV.AVI.PPS.PPT.SWF.IFO.MP4").contains(ext))
        return Kind::Movie;
    if (QStringLiteral(".PIC.ICO.BMP.JPG.GIF.CUR.JPEG").contains(ext))
        return Kind::Picture;
    return Kind::None;
}

QStringList ScriptPaths(const QString &scriptText)
{
    QString text = scriptText;
    const qsizetype kar = text.indexOf(QStringLiteral("$KAR{"), 0, Qt::CaseInsensitive);
    if (kar >= 0) {
        // Up to the first line that holds only "}".
        qsizetype end = -1;
        // from starts at "$KAR{" itself, and the from > kar test keeps that opening line from
        // closing the block. The closing "}" line goes with its CR LF, and a block that is never
        // closed runs to the end of the text.
        for (qsizetype from = kar; from < text.size();) {
            const qsizetype eol = text.indexOf(kCrLf, from);
            const qsizetype stop = eol < 0 ? text.size() : eol;
            if (QStringView(text).mid(from, stop - from) == QLatin1String("}") && from > kar) {
                end = eol < 0 ? text.size() : eol + 2;
                break;
            }
            if (eol < 0)
                break;
            from = eol + 2;
        }
        text.remove(kar, (end < 0 ? text.size() : end) - kar);
    }
    QStringList paths;
    QString prefix;
    for (const QString &raw : text.split(kCrLf)) {
        if (raw.isEmpty())
            continue;
        if (raw.startsWith(QLatin1Char('$'))) {
            if (raw.startsWith(QLatin1String("$Path:"), Qt::CaseInsensitive)) {
                // Trailing slashes are dropped so that a line's leading "\" gives exactly one
                // separator: "$Path: C:\pics\" with "\a\b.jpg" gives "C:/pics/a/b.jpg". A later
                // "$Path:" replaces the folder for the lines after it.
                prefix = raw.mid(6).trimmed();
                prefix.replace(QLatin1Char('\\'), QLatin1Char('/'));
                while (prefix.endsWith(QLatin1Char('/')))
                    prefix.chop(1);
            }
            continue;
        }
        if (raw.startsWith(QLatin1Char(':')))
            continue;
        // A leading "\\" starts a network path, which stays as it stands.
        if (raw.startsWith(QLatin1Char('\\')) && !raw.startsWith(QLatin1String("\\\\")))
            paths << prefix + QString(raw).replace(QLatin1Char('\\'), QLatin1Char('/'));
        else
            paths << raw;
    }
    return paths;
}

int SizeOf(const QString &answer)
{
    if (answer == QLatin1String("2"))
        return 750;
    if (answer == QLatin1String("3"))
        return 375;
    return 1500;
}

QString Number(double value)
{
    // Rounding through float gives the map's single precision, and 'g' with 7 digits writes
    // 10000000 as "1e+07".
    return QString::number(double(float(value)), 'g', 7);
}

QString Layout::Add(const QString &path, double ratio)
{
    const double h = m_size, w = m_size * ratio;
    // The record holds the position from before this thumbnail moves it.
    const QString record = path + QLatin1Char('|') + Number(m_x) + QLatin1Char('|') + Number(m_y) + QLatin1Char('|')
                           + Number(w) + QLatin1Char('|') + Number(h) + kCrLf;
    m_x += w + 100;
    // The row test uses the thumbnail height, not the next width. With size 1500 and width 12000
    // the limit is 10200, so ratio 1.5 places x at 200, 2550, 4900, 7250 and 9600, then wraps to
    // 200 with y at 1650.
    if (m_width - (m_size + 300) < m_x) {
        m_x = 200;
        m_y += m_size + 100;
    }
    return record;
}

double Ratio(const QString &path, const QString &moviePlaceholder)
{
    const QString file = KindOf(path) == Kind::Movie ? moviePlaceholder : path;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // 0 tells the caller the header gave no usable size, and it also keeps the division below off
    // a zero height.
    if (!size.isValid() || size.isEmpty())
        return 0;
    // A picture turned by its own orientation shows its sides swapped.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return double(size.width()) / size.height();
}

QImage Decode(const QString &path, QSize size, const QString &moviePlaceholder)
{
    // These limits are checked before any reader is made.
    if (size.isEmpty() || size.width() > 4096 || size.height() > 4096)
        return QImage();
    QImageReader reader(KindOf(path) == Kind::Movie ? moviePlaceholder : path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return QImage();
    reader.setScaledSize(size);
    return reader.read();
}

QSize PreviewSize(double ratio)
{
    constexpr int kTwipsPerPixel = 15;
    // 750 twips at 15 twips per pixel is 50 pixels high; a ratio of 1.5 gives 75 pixels wide, and
    // the width never drops below 1.
    return QSize(std::max(1, int(std::lround(750 * ratio / kTwipsPerPixel))), 750 / kTwipsPerPixel);
}

int BarMax(double sheetTop, double sheetHeight, double detTop, int size)
{
    // With sheet top 0, height 10000, detTop 0 and size 1500, the count is 8400 / 1600 + 0.9 =
    // 6.15, so 6; a negative count is held at 0.
    const double rows = (sheetTop + sheetHeight - (detTop + size + 100)) / (size + 100) + 0.9;
    return std::max(0, int(std::lround(rows)));
}

} // namespace sheetmap
