/*
 * Prints pictures and the photo tool's page through sys::Printer, draws the same layout on a
 * screen surface, and composes the page that is saved as a bitmap. Each print function paints and
 * then calls EndPage, which ends the printer document, so each successful call gives one finished
 * page; PrintPictureZoomed repeats this once per origin. PrintPhotoPage, DrawLayoutPage and
 * ComposePage each handle the background the same way: a colour fill, tiling chosen by
 * TilesBackground and placed by BackgroundTiles, or stretching. Printer positions are in twips and
 * surfaces are in pixels, with TwipsPerPixel converting between them. SaveLayoutPage chains
 * choosing a name, the overwrite question, compose() and SaveComposedPage.
 */
#include "viewer/authoring/PicturePrinting.h"

#include "platform/forms/Colors.h"
#include "platform/modal/Modal.h"
#include "platform/system/Printer.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <cmath>

namespace viewer {

namespace {
// The error pointer is optional: callers that do not want the reason pass nullptr.
void Fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
}

// Ending the document is what puts the page on paper, so a failure here is reported as a failed
// print.
bool EndPage(sys::Printer &printer, QString *error)
{
    QString reason;
    if (printer.EndDoc(nullptr, &reason))
        return true;
    Fail(error, reason);
    return false;
}
} // namespace

bool TilesBackground(double tileWidth, double pageWidth)
{
    // Both widths must be in the same unit. For example, with a page 9000 wide, a 6000-wide tile
    // is tiled and a 6001-wide tile is stretched.
    return tileWidth <= pageWidth / 1.5;
}

QList<QPointF> BackgroundTiles(const QSizeF &tile, const QSizeF &area)
{
    QList<QPointF> tiles;
    // Stepping one unit less than the tile makes neighbouring tiles overlap by one, so no seam
    // shows. For example, a tile 100 wide over an area 250 wide gives x = 0, 99, 198. A step below
    // 1 would never move the loops forward.
    const double stepX = tile.width() - 1, stepY = tile.height() - 1;
    if (stepX < 1 || stepY < 1)
        return tiles; // a one-pixel tile would never cover the page
    for (double y = 0; y < area.height(); y += stepY)
        for (double x = 0; x < area.width(); x += stepX)
            tiles << QPointF(x, y);
    return tiles;
}

bool PrintPictureAt(sys::Printer &printer, const QImage &picture, const QRectF &rect, QString *error)
{
    // A null picture or empty rectangle fails before anything is painted or the document is ended.
    if (picture.isNull() || rect.isEmpty()) {
        Fail(error, QStringLiteral("The picture cannot be measured."));
        return false;
    }
    printer.PaintPicture(picture, rect.x(), rect.y(), rect.width(), rect.height());
    return EndPage(printer, error);
}

bool PrintPictureFitted(sys::Printer &printer, const QImage &picture, QString *error)
{
    // The rectangle comes from FittedPrintRect for the picture's pixel size.
    return PrintPictureAt(printer, picture, FittedPrintRect(picture.width(), picture.height()), error);
}

int PrintPictureZoomed(sys::Printer &printer, const QImage &picture, double zoom, QString *error)
{
    const ZoomedPrint plan = ZoomedPrintPlan(picture.width(), picture.height(), zoom);
    if (plan.origins.isEmpty()) {
        Fail(error, QStringLiteral("The picture cannot be measured."));
        return 0;
    }
    int pages = 0;
    // Every origin uses the same size, and each page ends its own document. For example, if the
    // third of four pages fails, 2 is returned and *error holds the third page's reason.
    for (const QPointF &at : plan.origins) {
        if (!PrintPictureAt(printer, picture, QRectF(at, plan.size), error))
            break;
        ++pages;
    }
    return pages;
}

bool PrintPhotoPage(sys::Printer &printer, const PrintedPage &page, const QImage &picture,
                 const PageBackground &background, QString *error,
                 const std::function<void(sys::Printer &)> &overPicture)
{
    if (picture.isNull() || page.picture.isEmpty()) {
        Fail(error, QStringLiteral("The picture cannot be measured."));
        return false;
    }
    // The page is layered in order: background, picture, overPicture, white covers, then corner
    // marks, each painting over the ones before it.
    const double m = page.margin;
    if (background.colour.isValid()) {
        printer.Line(page.page.left(), page.page.top(), page.page.right(), page.page.bottom(), background.colour, true, true);
    } else if (!background.picture.isNull()) {
        // The picture's pixels are printed at 15 twips each, as on the layout.
        const QSizeF tile(background.picture.width() * TwipsPerPixel, background.picture.height() * TwipsPerPixel);
        // Tile and picture backgrounds are placed from (m, m) over page.W by page.H. Tiles are not
        // clipped here, so the last row and column can reach past that area.
        if (!background.stretch && TilesBackground(tile.width(), page.W)) {
            for (const QPointF &at : BackgroundTiles(tile, QSizeF(page.W, page.H)))
                printer.PaintPicture(background.picture, at.x() + m, at.y() + m, tile.width(), tile.height());
        } else {
            printer.PaintPicture(background.picture, m, m, page.W, page.H);
        }
    }
    // page.picture is already in printer units and is used as it is.
    printer.PaintPicture(picture, page.picture.x(), page.picture.y(), page.picture.width(), page.picture.height());
    if (overPicture)
        overPicture(printer);
    for (const QRectF &cover : page.whiteCovers)
        printer.Line(cover.left(), cover.top(), cover.right(), cover.bottom(), Qt::white, true, true);
    for (const QLineF &mark : page.cornerMarks)
        printer.Line(mark.x1(), mark.y1(), mark.x2(), mark.y2(), Qt::black);
    return EndPage(printer, error);
}

void DrawLayoutPage(QImage &surface, const LayoutGeometry &g, const QImage &picture, const PageBackground &background)
{
    // g is in twips; px divides each value by TwipsPerPixel to get surface pixels.
    if (surface.isNull())
        return;
    auto px = [](const QRectF &twips) {
        return QRectF(twips.x() / TwipsPerPixel, twips.y() / TwipsPerPixel, twips.width() / TwipsPerPixel,
                      twips.height() / TwipsPerPixel);
    };
    // The whole surface is filled grey first, and then the white page is filled over its own
    // rectangle.
    surface.fill(forms::ToQColor(forms::QBColor(7)));
    QPainter painter(&surface);
    const QRectF page = px(g.page);
    painter.fillRect(page, forms::ToQColor(forms::QBColor(15)));
    // save and restore limit the clip to the background; the picture and outline drawn afterwards
    // are not clipped to the page.
    painter.save();
    painter.setClipRect(page); // tiles never spill over the page
    if (background.colour.isValid()) {
        painter.fillRect(page, background.colour);
    } else if (!background.picture.isNull()) {
        // The tiling test is made in twips against g.W, but the tiles are laid out at the
        // picture's own pixel size, the same scale as a printed pixel of 15 twips.
        if (!background.stretch && TilesBackground(background.picture.width() * TwipsPerPixel, g.W)) {
            for (const QPointF &at : BackgroundTiles(background.picture.size(), page.size()))
                painter.drawImage(page.topLeft() + at, background.picture);
        } else {
            painter.drawImage(page, background.picture);
        }
    }
    painter.restore();
    // The picture is skipped when it is null or its rectangle is empty; smooth scaling applies
    // because the picture is drawn resized into its rectangle.
    if (!picture.isNull() && !g.picture.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(px(g.picture), picture);
    }
    // With antialiasing off and no brush, the rectangles are drawn as hard outlines that are not
    // filled.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(forms::ToQColor(forms::QBColor(0)), 2));
    painter.drawRect(px(g.outline));
    if (!g.marginMark.isEmpty()) {
        painter.setPen(QPen(forms::ToQColor(forms::QBColor(14)), 1));
        painter.drawRect(px(g.marginMark));
    }
}

QImage ComposePage(const ComposedPage &page, const QImage &picture, const PageBackground &background)
{
    // The page size is rounded to whole pixels. An empty size, or having no picture, gives a null
    // image.
    const QSize size(static_cast<int>(std::lround(page.size.width())), static_cast<int>(std::lround(page.size.height())));
    if (size.isEmpty() || picture.isNull())
        return {};
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull())
        return {}; // more than memory allows
    // White first, so a page with no background is white.
    out.fill(Qt::white);
    QPainter painter(&out);
    if (background.colour.isValid()) {
        out.fill(background.colour);
    } else if (!background.picture.isNull()) {
        const QSizeF tile = background.picture.size();
        // Tiles are placed at the background's pixel size across the output. The tiling test
        // compares the tile's twips with the page width divided by page.factor.
        if (!background.stretch && TilesBackground(tile.width() * TwipsPerPixel, page.size.width() / page.factor)) {
            for (const QPointF &at : BackgroundTiles(tile, size))
                painter.drawImage(at, background.picture);
        } else {
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), background.picture);
        }
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(page.picture, picture);
    // Painting is finished before the image is returned.
    painter.end();
    return out;
}

bool SaveComposedPage(const QImage &page, const QString &path, QString *error)
{
    if (page.isNull()) {
        Fail(error, QStringLiteral("There is no page to save."));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(error, file.errorString());
        return false;
    }
    // The image is encoded as BMP straight into the temporary file; every failure below sets a
    // reason and throws the temporary file away.
    QImageWriter writer(&file, "bmp");
    if (!writer.write(page)) {
        Fail(error, writer.errorString());
        file.cancelWriting();
        return false;
    }
    // A small page is still in the write buffer: a full disk shows only here, and a commit would keep a cut file.
    if (!file.flush()) {
        Fail(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    // Commit replaces the target; when it fails, an existing file at the path is left as it was.
    if (!file.commit()) {
        Fail(error, file.errorString());
        return false;
    }
    return true;
}

QString SaveLayoutPage(const QString &pageLine, const QString &paperName,
                       const std::function<QString(const QString &proposed)> &askName,
                       const std::function<QImage()> &compose, QString *error)
{
    // *error is cleared first, so an empty result with an empty reason means the user cancelled.
    Fail(error, QString());
    const QString answered = askName(ProposedSaveName(pageLine, paperName));
    if (answered.isEmpty())
        return {};
    // FreeSaveName checks names on disk through QFileInfo::exists. The dialog below appears only
    // when FreeSaveName asks for it.
    const SaveName name = FreeSaveName(answered, [](const QString &n) { return QFileInfo::exists(n); });
    if (name.askOverwrite &&
        modal::MsgBox(QStringLiteral("File ") + name.name + QStringLiteral(" exists.\r\nOverwrite it?"),
                      modal::vbOKCancel) != modal::vbOK)
        return {};
    // compose() runs only after the name is settled, so a cancelled save never draws the page.
    if (!SaveComposedPage(compose(), name.name, error))
        return {};
    return name.name;
}

} // namespace viewer
