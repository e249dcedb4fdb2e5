/*
 * Decodes show pictures for the thumbnail strip at the size of one cell and draws the placeholder
 * used when a picture cannot be read. Both functions turn the cell side, given in twips, into
 * pixels through sidePixels, so a picture and its placeholder fill the same square.
 * ReadStripPicture asks the reader for the stored size first, sets a smaller decode size when
 * shrinking, and scales afterwards only if the reader ignored it.
 */
#include "viewer/player/StripPicture.h"

#include "platform/forms/Twips.h"
#include "viewer/player/ShowText.h"
#include "viewer/render/StripCell.h"

#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <algorithm>

Q_LOGGING_CATEGORY(lcStripPicture, "nelgar.strip.picture")

namespace viewer {

namespace {
// Sides of zero or below give 1024 pixels; any other side is converted from twips and kept within
// 8 to 2048 pixels.
int sidePixels(double side)
{
    if (side <= 0) // a strip filled without a measured cell
        return 1024;
    return std::clamp(forms::TwipsToPixels(side), 8, 2048);
}
} // namespace

QImage StripPlaceholder(double side)
{
    const int n = sidePixels(side);
    QImage image(n, n, QImage::Format_RGB32);
    image.fill(QColor(96, 96, 96));
    QPainter p(&image);
    // The pen widens with the square (n / 24), at least one pixel.
    p.setPen(QPen(QColor(200, 60, 60), std::max(1, n / 24)));
    p.drawLine(n / 4, n / 4, 3 * n / 4, 3 * n / 4);
    p.drawLine(3 * n / 4, n / 4, n / 4, 3 * n / 4);
    p.end();
    // The text entry under render::kPlaceholderKey is the mark that sets this image apart from a
    // decoded picture.
    image.setText(QLatin1String(render::kPlaceholderKey), QStringLiteral("1"));
    return image;
}

QImage ReadStripPicture(const QString &path, double side)
{
    const QString file = DiskPath(path);
    QImageReader reader(file);
    // Applies the orientation stored in the file while decoding.
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    // The size comes from the file's header without decoding; an invalid or empty one means the
    // file is unreadable or no picture.
    if (!natural.isValid() || natural.isEmpty()) {
        qCInfo(lcStripPicture) << "no picture for the strip:" << path << reader.errorString();
        return StripPlaceholder(side);
    }
    // Turned pictures report their stored size: the fit is the same square either way.
    const QSize target = natural.scaled(sidePixels(side), sidePixels(side), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // A decode size is set only when shrinking, so a picture smaller than the cell is read at its
    // own size and never enlarged: with a 200-pixel side, 4000×3000 decodes as 200×150, while
    // 100×80 stays 100×80.
    if (target.width() < natural.width())
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull()) {
        qCInfo(lcStripPicture) << "picture not decoded for the strip:" << path << reader.errorString();
        return StripPlaceholder(side);
    }
    // A reader that cannot scale while decoding gives the whole picture.
    if (image.width() > target.width() * 2 || image.height() > target.height() * 2)
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace viewer
