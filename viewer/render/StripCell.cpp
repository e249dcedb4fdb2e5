/*
 * Builds and paints a scrolling strip of page thumbnails, six cells a row, sized in twips. The
 * layout functions place each cell's square, picture and poster. AddCell records one Cell per
 * page, moves StripX, StripY and StripCount in ViewerState, and paints the cell only when it lies
 * in the viewport. Serve splits each page into a bookkeeping call (false) and a cell call (true),
 * and m_passed carries the first call's verdict to the second, so the two must come in that order.
 * Scrolling, moving and blanking all work from the stored records.
 */
#include "viewer/render/StripCell.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "viewer/ViewerState.h"
#include "platform/ProgramFolder.h"
#include "viewer/player/PageOptions.h"
#include "viewer/player/ShowFiles.h"
#include "viewer/player/ShowText.h"
#include "viewer/player/StripPicture.h"
#include "viewer/render/PageDrawing.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/TitlePicture.h"

#include <QImageReader>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace viewer::render {

namespace {
// Squares are S - kMargin wide, so neighbouring cells are separated by an 80-twip gap; pictures
// sit inside the square by half of this.
constexpr double kMargin = 80;
// AddCell wraps to a new row after every kPerRow-th cell, and setUp makes pic1 kPerRow cells plus
// 200 twips wide.
constexpr int kPerRow = 6;

// Each side is at least one pixel, so scaling never asks for an empty size.
QSize pixelSize(double w, double h)
{
    return {std::max(1, forms::TwipsToPixels(w)), std::max(1, forms::TwipsToPixels(h))};
}
} // namespace

int StripCellSizeFor(double picInnerWidth)
{
    // Example: an inner width of 13000 gives (13000 - 1000) / 6 = 2000. A width of 1000 or less
    // gives 0 or a negative number, which setUp raises to 1.
    return int(std::lround((picInnerWidth - 1000) / 6.0));
}

StripCellLayout PictureCellLayout(double x, double y, double S, double aspect)
{
    StripCellLayout l;
    l.square = {x, y, S - kMargin, S - kMargin};
    l.fill = forms::RGB(64, 64, 64);
    // Example for a landscape picture with S 2000 and aspect 1.5: pw 1840 and ph about 1226.7. The
    // picture is then centred in the 1920 square, so my is about 346.7 and mx is 40.
    double pw = S - 2 * kMargin, ph = (S - 2 * kMargin) / aspect, my = kMargin;
    // A portrait picture fills the height instead. Example with aspect 0.5: ph 1840, pw 920, my 40
    // and mx 500.
    if (aspect < 1) {
        ph = S - 2 * kMargin;
        pw = (S - 2 * kMargin) * aspect;
        my = my / 2;
    } else {
        my = (S - kMargin - ph) / 2;
    }
    const double mx = (S - kMargin - pw) / 2;
    l.picture = {x + mx, y + my, pw, ph};
    return l;
}

StripCellLayout TitleCellLayout(double x, double y, double S, double pictureAspect, bool photoTitle, bool emptyLine,
                                bool poster)
{
    StripCellLayout l;
    // Because aspect is at least 1, a picture height of side / aspect never exceeds side.
    const double aspect = pictureAspect < 1 ? 1 : pictureAspect; // a portrait picture is squeezed into a square
    l.fill = PaletteColor(photoTitle ? 13 : 7);
    if (emptyLine && photoTitle)
        l.fill = PaletteColor(15);
    l.square = {x, y, S - kMargin, S - kMargin};
    // With an empty line the cell gets a wider inset. Example with S 2000: m is 240 and side is
    // 1520, against 80 and 1840 otherwise.
    const double m = emptyLine ? 3 * kMargin : kMargin;
    const double side = S - 2 * m;
    if (poster) {
        l.poster = {x + m, y + m, side, side};
        // The page picture becomes an inset 100 twips in from the poster's corner at side / 2.5.
        // Example: side 1520 gives an inset 608 wide and 608 / aspect high.
        l.picture = {x + m + 100, y + m + 100, side / 2.5, side / (2.5 * aspect)};
    } else {
        l.picture = {x + m, y + m, side, side / aspect};
    }
    return l;
}

void StripTitlePage(ViewerState &s, PageSurfaces &p, ThumbStrip &strip, DrawingContext &c)
{
    // The player's picture and loaded image are saved here and put back at the end, because the
    // title cell builds its own p.img.
    const QImage page = s.ImgPicture;
    const LoadedPicture held = p.img;
    // Cleared so that a title without a readable picture leaves p.img empty and the cell shows
    // only its colour.
    s.ImgPicture = QImage();
    c.photoTitle = false;
    // Pages before the window and the counting pass read no picture.
    const QString raw = GetOptionValue(s.PictComment, QStringLiteral("$pic="));
    // The title's picture took the holder's place: the same page line after the title is a page of its own.
    if (!raw.isEmpty())
        s.LoadedPictureLine.clear();
    // No picture is read for pages still skipped (StripSkip) or during the counting pass
    // (KeepOptions); those pages never reach AddCell.
    if (!raw.isEmpty() && s.StripSkip == 0 && !s.KeepOptions) {
        const QString path = ResolveTitlePicturePath(raw, s.ShowFolder);
        try {
            LoadThumb(s, path, 2); // a missing picture leaves the cell its colour alone
        } catch (const ShowError &) {
        }
        const TitlePictureKind kind = KindOfTitlePicture(path);
        // A movie whose img.Tag names an .htm page shows BackGrnd/pichtm.jpg from the program
        // folder, when that file exists.
        if (kind == TitlePictureKind::Movie && s.img.Tag.contains(QLatin1String(".htm"), Qt::CaseInsensitive)) {
            const QString folder = p.programFolder.isEmpty() ? ProgramFolder::path() : p.programFolder;
            const QString web = folder + QStringLiteral("/BackGrnd/pichtm.jpg");
            if (FileExists(web))
                s.ImgPicture = ReadStripPicture(web, s.StripCellSize);
        }
        // An ordinary picture makes the title a photo title: AddCell then uses the photo colours
        // and looks up no poster.
        c.photoTitle = kind == TitlePictureKind::Ordinary;
    }
    p.img.clear();
    if (!s.ImgPicture.isNull()) {
        p.img.image = s.ImgPicture;
        // Pixel sizes become twips at 15 twips per pixel, the units AddCell uses to work out the
        // title's aspect.
        p.img.Width = s.ImgPicture.width() * 15.0;
        p.img.Height = s.ImgPicture.height() * 15.0;
    }
    // An aspect of 0 tells AddCell to lay this cell out as a title cell.
    c.aspect = 0;
    // Both hooks run in order, so the bookkeeping can still consume the page (skip or counting
    // pass) before a cell is added.
    strip.Serve(s, p, c, false);
    strip.Serve(s, p, c, true);
    s.ImgPicture = page;
    p.img = held;
}

QImage ReadCellPicture(const QString &path, double w, double h, bool thumbsFirst)
{
    // An empty path gives a null image. A file that cannot be read also gives a null image,
    // because read() fails.
    if (path.isEmpty())
        return {};
    QString file = path;
    // A path with a folder part tries the Thumbs/ copy beside the picture first and falls back to
    // the picture itself.
    if (thumbsFirst && HasSep(path)) {
        const QString thumb = FolderPart(path) + QStringLiteral("Thumbs/") + NamePart(path);
        if (FileExists(thumb))
            file = thumb;
    }
    QImageReader reader(DiskPath(file));
    // Auto-transform applies the orientation stored in the file, so rotated photos come out
    // upright.
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    const QSize target = pixelSize(w, h);
    // Decoded at the cell's size; a reader that cannot scale gives the whole picture, scaled here.
    if (natural.isValid())
        reader.setScaledSize(target);
    QImage image = reader.read();
    // The result is stretched to the exact cell rectangle without keeping its own proportions. The
    // rectangle was already built from the picture's aspect.
    if (!image.isNull() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

ThumbStrip::ThumbStrip(QWidget *parent, double heightLimit)
    : m_heightLimit(heightLimit)
{
    // With a parent, Qt's parent owns both widgets. Without one, the unique_ptr members own them.
    if (parent) {
        m_pic1 = new forms::PictureBox(parent);
        m_vs1 = new QScrollBar(Qt::Vertical, parent);
    } else {
        m_ownPic = std::make_unique<forms::PictureBox>();
        m_ownBar = std::make_unique<QScrollBar>(Qt::Vertical);
        m_pic1 = m_ownPic.get();
        m_vs1 = m_ownBar.get();
    }
    m_pic1->hide();
    m_vs1->hide();
    // A maximum of 0 means nothing scrolls until AddCell adds rows beyond the first screen.
    m_vs1->setMaximum(0);
    // One scroll step is one row of cells. Example: value 1 with a cell size of 2000 shows the
    // strip from y 2000.
    QObject::connect(m_vs1, &QScrollBar::valueChanged, m_pic1, [this](int value) { ScrollTo(value * double(m_cellSize)); });
}

ThumbStrip::~ThumbStrip() = default;

bool ThumbStrip::Bookkeeping(ViewerState &s)
{
    // Pages still to be skipped are consumed one at a time. Example: a StripSkip of 3 passes three
    // pages without cells.
    if (s.StripSkip > 0) {
        --s.StripSkip;
        return true;
    }
    // The counting pass records count and position in the same format as AddCell, but draws
    // nothing.
    if (s.KeepOptions) {
        ++s.StripCount;
        s.StripPositions += QString::number(s.ScriptPos) + QLatin1Char('|');
        return true;
    }
    return false;
}

void ThumbStrip::setUp(ViewerState &s, PageSurfaces &p)
{
    const double innerWidth = p.pic ? p.pic->ScaleWidth() : 0;
    const double innerHeight = p.pic ? p.pic->ScaleHeight() - p.pic->ViewTop() : 0;
    // The cell size is computed only when none is set. Clear resets m_cellSize, not
    // s.StripCellSize, so a rebuilt strip keeps the same size.
    if (s.StripCellSize <= 0) {
        // The strip's owner measures the cell when it starts the strip; a strip started without it gets the same.
        s.StripCellSize = std::max(1, StripCellSizeFor(innerWidth));
        // The first cell starts 100 twips in from the top-left corner.
        s.StripX = s.StripY = 100;
    }
    m_cellSize = s.StripCellSize;
    m_cells.clear(); // a strip shown again is a new one: the cells of the last are gone from it
    const double S = m_cellSize;
    // The strip lies over the page box, which need not start at the window's corner (menu and tool bars).
    const QPoint origin = p.pic && p.pic->parentWidget() == m_pic1->parentWidget() ? p.pic->pos() : QPoint();
    // Example: with S 2000 the strip is 6 × 2000 + 200 = 12200 twips wide.
    MovePic(*m_pic1, forms::PixelsToTwips(origin.x()), forms::PixelsToTwips(origin.y()), kPerRow * S + 200,
            innerHeight);
    m_pic1->setViewTop(0);
    m_height = innerHeight;
    const double barHeight = (p.pic ? PicHeightOf(p) : innerHeight) - 30;
    // The bar is placed 5 twips to the right of pic1's inner width, 300 twips wide and 30 twips
    // shorter than the page box.
    m_vs1->setGeometry(m_pic1->x() + forms::TwipsToPixels(m_pic1->ScaleWidth() + 5), m_pic1->y(),
                       forms::TwipsToPixels(300), std::max(1, forms::TwipsToPixels(barHeight)));
    {
        // Blocked so that resetting the bar does not call ScrollTo through valueChanged while the
        // strip is only half set up.
        const QSignalBlocker quiet(m_vs1);
        m_vs1->setMaximum(0);
        m_vs1->setValue(0);
    }
    m_pic1->Cls();
    m_pic1->show();
    m_vs1->show();
    // Marking pic1 visible stops AddCell from setting up again on the next cell.
    s.pic1.Visible = true;
}

void ThumbStrip::AddCell(ViewerState &s, PageSurfaces &p, const DrawingContext &c)
{
    // Any time pic1 is hidden, setUp runs again and drops the recorded cells, so a strip hidden
    // through SetShown(false) restarts from its first cell.
    if (!s.pic1.Visible || m_pic1->isHidden() || m_cellSize <= 0)
        setUp(s, p);
    const double S = m_cellSize, X = s.StripX, Y = s.StripY;
    Cell cell;
    const QImage &page = p.img.image;
    if (c.aspect == 0) {
        // A title with no loaded picture height is treated as square.
        const double aspect = p.img.Height > 0 ? p.img.Width / p.img.Height : 1;
        const bool emptyLine = s.CurLine.isEmpty();
        QString poster;
        if (emptyLine && !c.photoTitle)
            poster = posterPath ? posterPath() : MoviePosterPath(s.img.Tag);
        // A poster path must be longer than one character and must name an existing file.
        const bool hasPoster = poster.size() > 1 && FileExists(poster);
        cell.layout = TitleCellLayout(X, Y, S, aspect, c.photoTitle, emptyLine, hasPoster);
        if (hasPoster) {
            cell.posterPath = poster;
            cell.boxed = true;
        }
    } else {
        cell.layout = PictureCellLayout(X, Y, S, c.aspect);
        // A picture cell keeps only its path and reads the picture again whenever it is repainted.
        cell.path = s.LoadedPictureLine;
    }
    // A picture that has no file to read again is kept at the cell's size.
    if ((cell.path.isEmpty() || !page.text(QLatin1String(kPlaceholderKey)).isEmpty()) && !page.isNull())
        cell.small = page.scaled(pixelSize(cell.layout.picture.w, cell.layout.picture.h), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    // Only a cell inside the current view is painted now. The page already in memory is passed
    // along, so this paint needs no file read.
    if (inView(cell.layout.square))
        paintCell(cell, &page);
    m_cells.push_back(std::move(cell));
    p.step(QStringLiteral("strip cell"));

    // Example with S 2000: the sixth cell makes StripCount a multiple of 6, so X returns to 100
    // and Y moves down by 2000.
    s.StripX = X + S;
    ++s.StripCount;
    s.StripPositions += QString::number(s.ScriptPos) + QLatin1Char('|');
    if (s.StripCount % kPerRow != 0)
        return;
    s.StripX = 100;
    s.StripY = Y + S;
    // The strip grows only when the new row would reach the current logical height.
    if (s.StripY + S < m_height)
        return;
    // Each growth adds one row of height and one scroll step, until m_heightLimit would be passed.
    if (m_height + S <= m_heightLimit) {
        m_height += S;
        m_vs1->setMaximum(m_vs1->maximum() + 1);
    }
    if (p.pumpEvents)
        p.pumpEvents();
    // StripMode is cleared once the new row's bottom, StripY + S, is at least m_height + 200.
    if (!(m_height + 200 > s.StripY + S))
        s.StripMode = false; // the strip is full
}

void ThumbStrip::Serve(ViewerState &s, PageSurfaces &p, const DrawingContext &c, bool cellHook)
{
    // The bookkeeping call only stores its verdict. The cell call that follows reads it.
    if (!cellHook) {
        m_passed = Bookkeeping(s);
        return;
    }
    if (!m_passed)
        AddCell(s, p, c);
    // Reset so that a cell call made without a bookkeeping call before it adds a cell.
    m_passed = false;
}

void ThumbStrip::Clear(ViewerState &s)
{
    m_cells.clear();
    // Releases the records' memory, not just their count.
    m_cells.shrink_to_fit();
    m_height = 0;
    // A zero cell size makes the next AddCell run setUp.
    m_cellSize = 0;
    m_pic1->hide();
    m_vs1->hide();
    s.pic1.Visible = false;
}

qint64 ThumbStrip::HeldPictureBytes() const
{
    qint64 bytes = 0;
    // Only kept small pictures count; picture cells hold a path and add nothing.
    for (const Cell &cell : m_cells)
        bytes += cell.small.sizeInBytes();
    return bytes;
}

double ThumbStrip::viewHeight() const
{
    return m_pic1->ScaleHeight() - m_pic1->ViewTop();
}

bool ThumbStrip::inView(const StripRect &r) const
{
    const double top = m_pic1->ViewTop();
    // The overlap test is strict on both sides. Example: with top 2000, a square at y 0 and h 1920
    // counts as out of view.
    return r.y < top + viewHeight() && r.y + r.h > top;
}

void ThumbStrip::paintCell(const Cell &cell, const QImage *decoded)
{
    forms::PictureBox &pic = *m_pic1;
    const StripCellLayout &l = cell.layout;
    // A blank cell is left as BlankCell or Cls painted it.
    if (cell.blank)
        return;
    pic.Line(l.square.x, l.square.y, l.square.x + l.square.w, l.square.y + l.square.h, l.fill, true, true);
    if (l.poster.w > 0) {
        const QImage poster = ReadCellPicture(cell.posterPath, l.poster.w, l.poster.h, false);
        pic.PaintPicture(poster, l.poster.x, l.poster.y, l.poster.w, l.poster.h);
    }
    const StripRect &r = l.picture;
    // The picture source is chosen in this order: the kept small copy, then the page AddCell
    // passed in, then a fresh read of the path (Thumbs copy first).
    if (!cell.small.isNull())
        pic.PaintPicture(cell.small, r.x, r.y, r.w, r.h);
    else if (decoded && !decoded->isNull())
        pic.PaintPicture(*decoded, r.x, r.y, r.w, r.h);
    else
        pic.PaintPicture(ReadCellPicture(cell.path, r.w, r.h), r.x, r.y, r.w, r.h);
    if (cell.boxed)
        pic.Line(r.x, r.y, r.x + r.w, r.y + r.h, PaletteColor(14), true);
}

void ThumbStrip::paintVisible()
{
    m_pic1->Cls();
    const double top = m_pic1->ViewTop();
    // Cells lie in rows from the top: the first one reaching into the view starts the walk.
    auto it = std::lower_bound(m_cells.begin(), m_cells.end(), top, [](const Cell &cell, double y) {
        return cell.layout.square.y + cell.layout.square.h <= y;
    });
    // The walk stops at the first cell below the view. Cells of one row share a y, so a row is
    // painted whole.
    for (; it != m_cells.end() && inView(it->layout.square); ++it)
        paintCell(*it, nullptr);
}

void ThumbStrip::SetShown(ViewerState &s, bool shown)
{
    m_pic1->setVisible(shown);
    m_vs1->setVisible(shown);
    s.pic1.Visible = shown;
}

bool ThumbStrip::MoveCell(long from, long to)
{
    const long n = long(m_cells.size());
    // Entries are 1-based. Out-of-range entries, equal entries or a strip with no cell size change
    // nothing.
    if (from < 1 || to < 1 || from > n || to > n || from == to || m_cellSize <= 0)
        return false;
    // The places stay; what a cell shows moves along with its page.
    std::vector<StripRect> corners;
    // Only the entries between the two places change; the squares of that stretch are recorded
    // first.
    const long lo = std::min(from, to), hi = std::max(from, to);
    for (long k = lo; k <= hi; ++k)
        corners.push_back(m_cells[k - 1].layout.square);
    auto first = m_cells.begin() + (lo - 1), last = m_cells.begin() + hi;
    // Example: from 2 to 5 turns the contents [2,3,4,5] into [3,4,5,2]; from 5 to 2 turns
    // [2,3,4,5] into [5,2,3,4].
    if (from < to)
        std::rotate(first, first + 1, last);
    else
        std::rotate(first, last - 1, last);
    for (long k = lo; k <= hi; ++k) {
        StripCellLayout &l = m_cells[k - 1].layout;
        // Each record is shifted by the offset from its old square to the square recorded for its
        // new entry. Its picture and poster move with it.
        const double dx = corners[k - lo].x - l.square.x, dy = corners[k - lo].y - l.square.y;
        for (StripRect *r : {&l.square, &l.picture, &l.poster}) {
            r->x += dx;
            r->y += dy;
        }
    }
    paintVisible();
    return true;
}

void ThumbStrip::BlankCell(long k)
{
    // An out-of-range entry is ignored. The blank mark lasts until setUp or Clear empties the
    // records.
    if (k < 1 || k > long(m_cells.size()))
        return;
    m_cells[k - 1].blank = true;
    const StripRect &sq = m_cells[k - 1].layout.square;
    m_pic1->Line(sq.x, sq.y, sq.x + sq.w, sq.y + sq.h, m_pic1->BackColor(), true, true);
}

void ThumbStrip::ScrollTo(double top)
{
    // The top is clamped to the range from 0 to the logical height minus the shown height.
    // Example: a height of 20000 and a view of 10000 clamp any larger top to 10000.
    m_pic1->setViewTop(std::clamp(top, 0.0, std::max(0.0, m_height - viewHeight())));
    paintVisible();
}

} // namespace viewer::render
