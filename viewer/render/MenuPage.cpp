/*
 * Lays out a menu page from CurLine: each CR LF-ended line names a picture, a label and a caption.
 * Each item is drawn as a thumbnail with its caption to the right, one row under another.
 * DrawMenuPage consumes CurLine, paints only the rows in view and adds a hot spot for every item
 * to MenuList. It can also record the rows so PaintMenuRows can redraw the visible ones later.
 */
#include "viewer/render/MenuPage.h"

#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowFiles.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/PointerReading.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/StripCell.h"

#include <QGuiApplication>
#include <QFileInfo>
#include <QImageReader>

namespace viewer::render {

namespace {

// Item paths as page paths: a relative one (or one with a single leading separator) lies in the show folder.
QString resolved(const ViewerState &s, QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A network path, a drive colon or no show folder leaves the path as is. A leading separator
    // is kept only if the file exists there.
    if (path.startsWith(QLatin1String("//")) || path.contains(QLatin1Char(':')) || s.ShowFolder.isEmpty())
        return path;
    if (path.startsWith(QLatin1Char('/')))
        return QFileInfo::exists(path) ? path : s.ShowFolder + path;
    return s.ShowFolder + QLatin1Char('/') + path;
}

void paintCaption(forms::PictureBox &pic, const QString &caption, double ix, double iy, double h, bool bar,
                  forms::Color colour, double nominal)
{
    // Text starts past a picture up to 1.48 row heights wide and is centred on the row.
    const double tx = ix + h * 1.48 + 200;
    const double ty = iy + h / 2 - pic.TextHeight(QStringLiteral("A")) / 2;
    // Shrinks the font 3 points at a time while the caption overruns; at 7 or below it stops, even
    // if the caption is still too wide.
    while (tx + pic.TextWidth(caption) > pic.width() * 15.0 - 300) {
        pic.setFontSize(pic.FontSize() - 3);
        if (pic.FontSize() <= 7)
            break;
    }
    if (bar)
        pic.Line(tx - 50, ty, tx + pic.TextWidth(caption) + 50, ty + pic.TextHeight(QStringLiteral("A")),
                 forms::RGB(128, 128, 128), true, true);
    pic.setCurrentX(tx);
    pic.setCurrentY(ty);
    // Printed in palette colour 0 first, then in the text colour 30 twips to the right.
    pic.setForeColor(PaletteColor(0));
    pic.PrintInline(caption);
    pic.setCurrentX(tx + 30);
    pic.setCurrentY(ty);
    pic.setForeColor(colour);
    pic.PrintInline(caption);
    pic.setFontSize(nominal);
}

void paintPicture(forms::PictureBox &pic, const QImage &image, double ix, double iy, double w, double h)
{
    // No picture: an h by h square in palette colour 0 stands in.
    if (image.isNull()) {
        pic.Line(ix, iy, ix + h, iy + h, PaletteColor(0), true, true);
        return;
    }
    pic.PaintPicture(image, ix, iy, w, h);
    pic.Line(ix, iy, ix + w, iy + h, PaletteColor(15), true);
    pic.Line(ix - 15, iy - 15, ix + w + 15, iy + h + 15, PaletteColor(1), true);
}

} // namespace

MenuItemLine ReadMenuItem(const QString &line)
{
    MenuItemLine item;
    // The path is before the first comma, the caption after the last (untrimmed), and the label is
    // the field before the caption. With one comma, as in "a.jpg,Go", the label is the path.
    const int first = line.indexOf(QLatin1Char(','));
    if (first < 0)
        return item;
    const int last = line.lastIndexOf(QLatin1Char(','));
    item.valid = true;
    item.path = line.left(first).trimmed();
    item.caption = line.mid(last + 1);
    const QString before = line.left(last);
    item.label = before.mid(before.lastIndexOf(QLatin1Char(',')) + 1).trimmed();
    return item;
}

double MenuRowHeight(double picHeight, int boxHeight, int menuItems)
{
    // More than five items are sized as five on the box height. Otherwise 9000 twips with 3 items
    // give 7800 / 3 - 300 = 2300.
    if (menuItems > 5)
        return (boxHeight - 1500) / 5.0 - 100;
    return (picHeight - 1200) / std::max(1, menuItems) - 300;
}

QString MenuHotSpot(const QString &label, double iy, double w, double h)
{
    return label + QLatin1Char('|') + QString::number(iy) + QLatin1Char('|') + QString::number(w) + QLatin1Char('|')
           + QString::number(h) + QStringLiteral("\r\n");
}

void DrawMenuPage(ViewerState &s, PageSurfaces &p, int menuItems, std::vector<MenuRow> *rows)
{
    if (!p.pic)
        return;
    forms::PictureBox &pic = *p.pic;
    const double ix = 800;
    double iy = 400;
    const double h = MenuRowHeight(pic.height() * 15.0, s.PicBoxHeight, menuItems);
    const forms::Color colour = TextColour(s.TextColorNo);
    // Captions start at the 40-point size scaled to the box and return to it after each shrink.
    const qint32 nominal = ScaleFontSize(QStringLiteral("40"), s.PicBoxHeight);
    pic.setFontSize(nominal);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const double bottom = pic.ScaleHeight(); // counts from the surface's top
    // Text after the last CR LF stays in CurLine; invalid lines leave no gap.
    for (int cut = int(s.CurLine.indexOf(QStringLiteral("\r\n"))); cut >= 0;
         cut = int(s.CurLine.indexOf(QStringLiteral("\r\n")))) {
        const QString line = s.CurLine.left(cut);
        s.CurLine.remove(0, cut + 2);
        double w = h;
        const MenuItemLine item = ReadMenuItem(line);
        if (!item.valid)
            continue;
        const QString path = resolved(s, item.path);
        const bool visible = iy < bottom && iy + h > pic.ViewTop();
        if (visible) {
            s.LoadedPictureLine.clear();
            bool loaded = false;
            // Any exception counts as no picture; the width follows the picture's aspect, or else
            // stays h.
            try {
                LoadThumb(s, path, 1);
                loaded = !s.ImgPicture.isNull();
            } catch (...) {
                loaded = false;
            }
            if (loaded)
                w = h * s.ImgPicture.width() / double(s.ImgPicture.height());
            paintPicture(pic, loaded ? s.ImgPicture : QImage(), ix, iy, w, h);
        } else {
            // Out of view: only its proportions, from the picture's header, for the hot spot.
            const QSize size = QImageReader(path).size();
            if (size.isValid() && size.height() > 0)
                w = h * size.width() / double(size.height());
        }
        if (visible)
            paintCaption(pic, item.caption, ix, iy, h, s.TextFrameNo == 17, colour, nominal);
        // Rows outside the view are recorded too, so PaintMenuRows can draw them later.
        if (rows)
            rows->push_back({path, item.caption, iy, w, h});
        s.MenuList += MenuHotSpot(item.label, iy, w, h);
        iy += h + 300;
    }
    QGuiApplication::restoreOverrideCursor();
}

void PaintMenuRows(const ViewerState &s, forms::PictureBox &pic, const std::vector<MenuRow> &rows)
{
    const double top = pic.ViewTop(), bottom = pic.ScaleHeight();
    const forms::Color colour = TextColour(s.TextColorNo);
    const qint32 nominal = ScaleFontSize(QStringLiteral("40"), s.PicBoxHeight);
    pic.setFontSize(nominal);
    for (const MenuRow &row : rows) {
        if (row.iy >= bottom || row.iy + row.h <= top)
            continue;
        const double ix = 800;
        // Pictures are read again at the recorded size.
        paintPicture(pic, ReadCellPicture(row.path, row.w, row.h), ix, row.iy, row.w, row.h);
        paintCaption(pic, row.caption, ix, row.iy, row.h, s.TextFrameNo == 17, colour, nominal);
    }
}

} // namespace viewer::render
