// Pictures on paper and the photo tool's pages: printing through the system printer (a PDF where none is
// installed), composing the page that is saved, and writing it as a bitmap.
#pragma once
#include "viewer/authoring/PhotoLayout.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <functional>

namespace sys {
class Printer;
}

namespace viewer {

// The page's background: a colour, or a picture tiled when it is at most two thirds of the page wide, else
// stretched. Neither = no background.
struct PageBackground {
    QColor colour;
    QImage picture;
    bool stretch = false; // the picture is drawn for the page (a gradient): never tiled
};
// Top-left corners of the background tiles over an area: steps of the tile's size less one.
QList<QPointF> BackgroundTiles(const QSizeF &tile, const QSizeF &area);
bool TilesBackground(double tileWidth, double pageWidth);

// Each call prints one page and ends the document; false with the reason when printing failed.
bool PrintPictureAt(sys::Printer &printer, const QImage &picture, const QRectF &rect, QString *error = nullptr);
bool PrintPictureFitted(sys::Printer &printer, const QImage &picture, QString *error = nullptr);
// The pages printed (up to 4); stops at the first failure.
int PrintPictureZoomed(sys::Printer &printer, const QImage &picture, double zoom, QString *error = nullptr);
// The photo tool's page on one sheet: background, picture, then overPicture (frame and pointer items), white
// covers and corner marks.
bool PrintPhotoPage(sys::Printer &printer, const PrintedPage &page, const QImage &picture,
                 const PageBackground &background, QString *error = nullptr,
                 const std::function<void(sys::Printer &)> &overPicture = {});

// The layout on the picture box's surface (15 twips a pixel): the grey box, the white page, the background
// when it is switched on, the picture, the black outline and the yellow margin mark.
void DrawLayoutPage(QImage &surface, const LayoutGeometry &g, const QImage &picture, const PageBackground &background);

// The composed page to save; a null image when the page has no size.
QImage ComposePage(const ComposedPage &page, const QImage &picture, const PageBackground &background);
// Writes the page as a Windows bitmap, whole or not at all; false with the reason.
bool SaveComposedPage(const QImage &page, const QString &path, QString *error = nullptr);

// "Save changes": offers the proposed name (askName answers the chosen one, empty = nothing saved), takes the
// first free numbered name, asks before overwriting the last one, then writes the page compose() draws. The
// saved path, or empty with the reason in *error (empty reason when the user cancelled).
QString SaveLayoutPage(const QString &pageLine, const QString &paperName,
                       const std::function<QString(const QString &proposed)> &askName,
                       const std::function<QImage()> &compose, QString *error = nullptr);

} // namespace viewer
