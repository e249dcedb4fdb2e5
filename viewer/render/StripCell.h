// The thumbnail strip: one cell per page while the strip is filled, six cells a row in pic1 with its scroll bar
// vs1. pic1 is a viewport over the strip's logical height; the cells are kept as small records (place, colours,
// picture path) and painted when they come into view, so thousands of cells cost no image beyond the window.
#pragma once
#include "platform/forms/Colors.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QScrollBar;
class QWidget;
namespace forms {
class PictureBox;
}
namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct DrawingContext;
struct PageSurfaces;

// The strip stops growing at this logical height (twips): a strip that reaches it is full and the filling ends.
constexpr double kStripHeightLimit = 60'000'000;

struct StripRect {
    double x = 0, y = 0, w = 0, h = 0;
};

// Where a cell paints: its square, the page picture and, for a title cell with a poster, the poster square and
// the boxed inset of the page picture.
struct StripCellLayout {
    StripRect square;   // filled in the cell colour, sides S - 80
    StripRect picture;  // the page picture (the inset when there is a poster)
    StripRect poster;   // w 0 when there is none
    forms::Color fill = 0;
};

// The side of a cell for a page box of that inner width: the whole number nearest to (width - 1000) / 6.
int StripCellSizeFor(double picInnerWidth);
// A picture page's cell at (x, y): the picture centred in a dark grey square, filling its longer side.
StripCellLayout PictureCellLayout(double x, double y, double S, double aspect);
// A title page's cell: pictureAspect is width / height of the page picture (below 1 taken as 1).
StripCellLayout TitleCellLayout(double x, double y, double S, double pictureAspect, bool photoTitle, bool emptyLine,
                                bool poster);

class ThumbStrip {
public:
    // pic1 and vs1 are made as hidden children of parent (none without a parent: a test gives its own).
    explicit ThumbStrip(QWidget *parent, double heightLimit = kStripHeightLimit);
    ~ThumbStrip();

    forms::PictureBox &pic1() { return *m_pic1; }
    QScrollBar &vs1() { return *m_vs1; }
    // The poster of the picture a title cell shows (empty: none); unset, the poster of the file img stands for.
    std::function<QString()> posterPath;

    // Pages before the first cell and the counting pass. True when the page leaves no cell.
    bool Bookkeeping(ViewerState &s);
    // One cell for the page in img (c.aspect 0: a title page), then the advance; the strip is set up on the first
    // cell. Clears StripMode when the strip cannot grow any more.
    void AddCell(ViewerState &s, PageSurfaces &p, const DrawingContext &c);
    // Both strip hooks of a page drawing in one call: the bookkeeping, then the cell unless it left.
    void Serve(ViewerState &s, PageSurfaces &p, const DrawingContext &c, bool cellHook);
    // Empties the strip and hides it (the strip's owner, when it closes it).
    void Clear(ViewerState &s);

    double LogicalHeight() const { return m_height; }
    int CellCount() const { return int(m_cells.size()); }
    // Bytes of pictures the records hold (title cells keep their picture at cell size; picture cells a path).
    qint64 HeldPictureBytes() const;
    // Shows the strip from that surface y down, painting the cells that come into view.
    void ScrollTo(double top);
    // Shows or hides pic1 and vs1 keeping the cells (a strip opened again without a new build).
    void SetShown(ViewerState &s, bool shown);
    // The page moved from entry `from` to entry `to` (1-based): the cells' pictures between move one place
    // toward the old place and the moved one lands on `to`. False when either is not a cell.
    bool MoveCell(long from, long to);
    // The cell shows nothing more until the next build (its page was cut to the clipboard).
    void BlankCell(long k);

private:
    struct Cell {
        StripCellLayout layout;
        QString path;       // the page picture, read again at cell size when painted
        QString posterPath; // empty when none
        QImage small;       // a picture without a file (title picture), at cell size
        bool boxed = false; // the inset carries a yellow box
        bool blank = false;
    };
    void setUp(ViewerState &s, PageSurfaces &p);
    void paintCell(const Cell &cell, const QImage *decoded);
    void paintVisible();
    double viewHeight() const; // twips the window shows
    bool inView(const StripRect &r) const;

    std::unique_ptr<forms::PictureBox> m_ownPic;
    forms::PictureBox *m_pic1 = nullptr;
    QScrollBar *m_vs1 = nullptr;
    std::unique_ptr<QScrollBar> m_ownBar;
    std::vector<Cell> m_cells;
    double m_height = 0;
    double m_heightLimit;
    int m_cellSize = 0;
    bool m_passed = false; // the bookkeeping left the page without a cell
};

// A title page in the strip: the title's "$pic=" picture (its "Thumbs/hdr_" copy first; a web page's movie shows
// the web placeholder) on the colour of its kind, a movie's poster behind it when the poster exists. The page
// picture the player holds is back in place afterwards.
void StripTitlePage(ViewerState &s, PageSurfaces &p, ThumbStrip &strip, DrawingContext &c);

// The page picture read for a cell of w x h twips, decoded at that size; thumbsFirst: the "Thumbs/" copy when
// there is one. Null when missing or no picture.
QImage ReadCellPicture(const QString &path, double w, double h, bool thumbsFirst = true);
// A page picture that could not be read carries this text key: its cell keeps it, as nothing can be read again.
inline constexpr const char *kPlaceholderKey = "nelgar-placeholder";

} // namespace viewer::render
