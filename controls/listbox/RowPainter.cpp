/*
 * Paints list rows in twips onto a PictureBox surface, reading and updating the shared ListState
 * and asking the PainterHost for focus, scroll values and icons. PaintRow is the entry point. It
 * lays the background (RectPic for plain rows, fillBox otherwise), the margin strip and its marks,
 * then passes the line to paintTextRow or paintGridRow. Both print through DrawLineText, which
 * turns each segment's markup plan into coloured, underlined, bold or pictured output and hands
 * back the drawn text so its width can be measured. Pictures placed by DrawLineText use m_rowTop,
 * the top of the row PaintRow last began. ClearSurface repaints the whole background and margin
 * before a page of rows.
 */
#include "controls/listbox/RowPainter.h"
#include "controls/listbox/DtsGrid.h"

#include "controls/listbox/ListPictures.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"

#include <algorithm>

namespace listbox {

using forms::Color;
using forms::RGB;

namespace {
constexpr Color White = RGB(255, 255, 255);
constexpr Color Black = RGB(0, 0, 0);
constexpr Color LightGrey = RGB(192, 192, 192);
constexpr Color DarkGrey = RGB(128, 128, 128);
constexpr Color CommentGrey = RGB(151, 151, 151);
constexpr Color Yellow = RGB(255, 255, 0);
constexpr Color Red = RGB(255, 0, 0);
constexpr Color Green = RGB(0, 255, 0);
constexpr Color LightBlue = RGB(0, 0, 255);
// One screen pixel in twips; boxes stop this far short of their size so the far edge is the last
// pixel inside.
constexpr double Pixel = forms::TwipsPerPixel;

// Keeps a gradient channel inside 0..255, e.g. a base channel of 250 with offset +20 gives 255
// rather than 270.
int clampChannel(int v)
{
    return std::clamp(v, 0, 255);
}
} // namespace

RowPainter::RowPainter(forms::PictureBox &surface, ListState &state, const ListVariables &vars, PainterHost &host)
    : m_pic(surface)
    , m_st(state)
    , m_vars(vars)
    , m_host(host)
{
}

// Gathers the code style, title flag, help-viewer build and picture style that PlanSegment needs
// to read a segment's markup.
MarkupOptions RowPainter::markupOptions() const
{
    MarkupOptions o;
    o.style = m_st.iCodeStyle;
    o.bTitle = m_vars.bTitle;
    o.helpViewer = m_st.build == ControlBuild::HelpViewer;
    o.pictureStyle = m_st.PictureStyle;
    return o;
}

// LevelIndex maps the level code to a slot of TextColors, which at() reads.
Color RowPainter::LevelColor(int code) const
{
    return m_st.TextColors.at(size_t(LevelIndex(code)));
}

// Boxes cover w by h twips: the far corner is the last pixel inside.
void RowPainter::fillBox(double x, double y, double w, double h, Color c)
{
    if (w <= 0 || h <= 0)
        return;
    // A filled Line box, e.g. w = 1000 ends at x + 1000 - Pixel.
    m_pic.Line(x, y, x + w - Pixel, y + h - Pixel, c, true, true);
}

void RowPainter::frameBox(double x, double y, double w, double h, Color c)
{
    // A non-negative size ends one pixel in but never before the start; a negative size is used as
    // given, so the frame reaches left or up.
    const double x2 = w >= 0 ? x + std::max(w - Pixel, 0.0) : x + w;
    const double y2 = h >= 0 ? y + std::max(h - Pixel, 0.0) : y + h;
    // The fill style is made transparent only for this frame and then put back, so a solid fill
    // set by the caller survives.
    const int fill = m_pic.FillStyle();
    m_pic.setFillStyle(forms::vbFSTransparent);
    m_pic.Line(x, y, x2, y2, c, true, false);
    m_pic.setFillStyle(fill);
}

void RowPainter::marginStrip(double x, double y)
{
    // The light strip covers the margin's TextLeft width, and a black line marks its right edge.
    fillBox(x, y, m_st.TextLeft, m_st.RowHeight, forms::vb3DLight);
    m_pic.Line(x + m_st.TextLeft, y, x + m_st.TextLeft, y + m_st.RowHeight - Pixel, Black);
}

void RowPainter::DrawRowAt(int row, int line, Color colour)
{
    if (line > m_st.lines.count() || row > m_st.nRows)
        return;
    if (row < 1)
        row = 1;
    // Row 1 starts at top 0 and row 3 at 2 * RowHeight; CLng rounds the top to whole twips and x
    // is always 0.
    PaintRow(0, forms::CLng(m_st.RowHeight * (row - 1)), line, colour);
}

void RowPainter::PaintRow(double x, double y, int line, Color backColour)
{
    // While loading nothing is drawn; the levels are carried by the appender.
    if (line < 1 || line > m_st.lines.count() || m_st.bLoading)
        return;
    // Rows below the surface are not visible; appending far below the page costs nothing.
    if (y >= m_pic.ScaleHeight())
        return;
    // Kept for DrawLineText, whose pictures are placed against the row top rather than the print
    // position.
    m_rowTop = y;
    // Grid rows start their background 8 twips below the row top, leaving a gap between grid rows.
    const double dy = m_st.iCodeStyle == StyleGrid ? 8 : 0;
    // The line's word carries the selected, head and hidden flags and, in its LevelMask bits, the
    // level.
    const int word = m_st.lines.word(line);
    const double rh = m_st.RowHeight;

    Color back = backColour;
    // A selected line is light grey on a plain or current row (white or 0) and dark grey on a row
    // with its own colour; a current row passed as 0 then takes CurLineColor.
    if (word & SelectedFlag)
        back = (backColour == White || backColour == 0) ? LightGrey : DarkGrey;
    if (back == 0)
        back = m_st.CurLineColor;
    // White rows go through RectPic, so they show the gradient and tile frames when a background
    // colour is set.
    if (back == White)
        RectPic(x, y + dy, m_st.RowWidth, rh - dy, 0);
    else
        fillBox(x, y + dy, m_st.RowWidth, rh - dy, back);
    // Drawn after the background because the row fill starts at x and covers the margin too.
    marginStrip(x, y);

    // The last line gets a dash across the margin and, when an end picture is set, that picture
    // centred three rows below it.
    if (line == m_st.lines.count()) {
        const double dashY = y + rh / 1.3;
        m_pic.Line(80, dashY, m_st.TextLeft - 80, dashY, DarkGrey);
        if (m_st.EndPicTag > 0 && !m_st.EndPicture.isNull()) {
            const double sw = m_pic.ScaleWidth();
            // Tag 1 means the size is not yet known: it is taken once from the surface width and
            // the two divisors, and tag 2 keeps it for later paints; the position is recomputed on
            // every paint.
            if (m_st.EndPicTag == 1) {
                m_st.EndPicWidth = sw / m_st.EndPicWidthDiv;
                m_st.EndPicHeight = sw / m_st.EndPicHeightDiv;
                m_st.EndPicTag = 2;
            }
            m_st.EndPicX = (sw - m_st.EndPicWidth) / 2;
            m_st.EndPicY = y + 3 * rh;
            m_pic.PaintPicture(m_st.EndPicture, m_st.EndPicX, m_st.EndPicY, m_st.EndPicWidth, m_st.EndPicHeight);
        }
    }

    // A head line gets a yellow dot with a red outline in the middle of the margin; the fill style
    // and colour are put back afterwards.
    if (word & HeadFlag) {
        const int fs = m_pic.FillStyle();
        const Color fc = m_pic.FillColor();
        m_pic.setFillStyle(forms::vbFSSolid);
        m_pic.setFillColor(Yellow);
        m_pic.Circle(x + m_st.TextLeft / 2, y + rh / 2, 40, Red);
        m_pic.setFillStyle(fs);
        m_pic.setFillColor(fc);
    }

    // Any backColour other than white marks a current row or a row in its own colour. Without
    // focus, the current row is filled with UnfocusedCurLineColor and the others only get a green
    // frame; the margin is redrawn, and the grid cells see the unfocused colour. The marker
    // picture is drawn either way.
    if (backColour != White) {
        if (!m_host.surfaceHasFocus()) {
            if (backColour == 0 || backColour == m_st.CurLineColor)
                fillBox(x, y + dy, m_st.RowWidth, rh - dy, UnfocusedCurLineColor);
            else
                frameBox(x, y + dy, m_st.RowWidth, rh - dy, Green);
            marginStrip(x, y);
            back = UnfocusedCurLineColor;
        }
        m_pic.PaintPicture(ListPictures::builtIn().marker, x + 10, y + 10, m_st.TextLeft - 20, rh - 20);
    }

    // A blank is put before the text; hidden rows keep their background and margin but get no
    // text.
    const QString display = u' ' + m_st.lines.line(line);
    const int level = word & LevelMask;
    x += m_st.TextLeft;
    if (IsDrawHidden(word))
        return;
    if (m_st.iCodeStyle == StyleGrid)
        paintGridRow(x, y, display, level, dy, back);
    else
        paintTextRow(x, y, line, display, level);
}

void RowPainter::paintTextRow(double x, double y, int line, const QString &display, int level)
{
    // SplitRow cuts the text into level-coloured pieces as far as the horizontal scroll; each
    // drawn piece moves x by the width of what DrawLineText handed back, so marks add no width.
    const RowSplit split = SplitRow(display, level, m_st.HScrollChars);
    for (const RowPiece &piece : split.pieces) {
        m_pic.setCurrentX(x);
        m_pic.setCurrentY(y);
        m_pic.setForeColor(LevelColor(piece.level));
        if (piece.drawn) {
            QString seg = piece.text;
            DrawLineText(seg);
            x += m_pic.TextWidth(seg);
        }
    }
    m_pic.setCurrentX(x);
    m_pic.setCurrentY(y);
    m_pic.setForeColor(LevelColor(split.tailLevel));
    if (!m_st.bTree) {
        // split.k is 1-based, so the tail is printed from its k-th character, skipping what is
        // scrolled off.
        QString seg = split.tail.mid(split.k - 1);
        DrawLineText(seg);
        return;
    }
    // Tree lists print the tree plan's text instead of the raw tail; a skipped plan prints nothing
    // more.
    const TreePlan tree = PlanTreeRow(display, split.tail, split.tailLevel, m_st.build == ControlBuild::HelpViewer);
    if (tree.skip)
        return;
    QString seg = tree.text.mid(split.k - 1);
    DrawLineText(seg);
    // The fold box appears only on an unscrolled row (k == 1) with an indent: a 150-twip square
    // placed the width of indent - 5 blanks past x.
    if (tree.indent > 0 && split.k == 1) {
        const Color fore = m_pic.ForeColor();
        const double boxLeft = x + m_pic.TextWidth(vb::Space(tree.indent - 5)) + 2;
        frameBox(boxLeft, y + 40, 150, m_st.RowHeight - 80, fore);
        const int nextWord = m_st.lines.word(line + 1);
        // A row counts as collapsed when the next line's word lies from HiddenFlag up to but not
        // including FoldFlag; then a vertical stroke at 74 turns the bar into a plus.
        const bool collapsed = line < m_st.lines.count() && nextWord >= HiddenFlag && nextWord < FoldFlag;
        // Open rows use t = 3, which moves the bar from 35..115 to 38..109 inside the box.
        const int t = collapsed ? 0 : 3;
        m_pic.Line(boxLeft + 35 + t, y + 120, boxLeft + 35 + t + 80 - 3 * t, y + 120, fore);
        if (collapsed)
            m_pic.Line(boxLeft + 74, y + 78, boxLeft + 74, y + 162, fore);
    }
}

void RowPainter::DrawLineText(QString &segment)
{
    if (m_st.bLoading)
        return;
    // While loading nothing is drawn; otherwise PlanSegment decides what kind of segment this is
    // and what is handed back.
    const SegmentPlan p = PlanSegment(segment, markupOptions());
    const double rh = m_st.RowHeight;
    switch (p.kind) {
    case SegmentPlan::Nothing:
        // An emptied segment adds no width to the caller's x.
        segment.clear();
        return;
    case SegmentPlan::Title: {
        if (m_st.build == ControlBuild::HelpViewer) {
            drawHelpTitle(p);
        } else {
            // The current bold state is saved because the title may switch bold on; the underline
            // is only on while the title prints.
            const bool bold = m_pic.FontBold();
            if (p.colour)
                m_pic.setForeColor(*p.colour);
            if (p.boldFont)
                m_pic.setFontBold(true);
            m_pic.setFontUnderline(true);
            m_pic.Print(p.text);
            m_pic.setFontUnderline(false);
            m_pic.setFontBold(bold);
        }
        segment = p.handedBack;
        return;
    }
    case SegmentPlan::Link:
    case SegmentPlan::PictureLink: {
        m_pic.setForeColor(*p.colour);
        // A link with a picture gets the link picture in the margin and starts its text at the
        // width of "WWM"; other links start at 500 twips.
        if (p.linkPicture) {
            m_pic.PaintPicture(ListPictures::builtIn().linkPicture, m_st.TextLeft + 60, m_rowTop + 10,
                               m_st.TextLeft, rh - 40);
            m_pic.setCurrentX(m_pic.TextWidth(QStringLiteral("WWM")));
        } else {
            m_pic.setCurrentX(500);
        }
        const double y0 = m_pic.CurrentY();
        m_pic.setFontUnderline(true);
        m_pic.Print(p.text);
        m_pic.setFontUnderline(false);
        // Picture links get yellow dots on both sides: one at 420 twips and one just after the
        // text, at 530 twips plus the text width.
        if (p.kind == SegmentPlan::PictureLink) {
            const int fs = m_pic.FillStyle();
            const Color fc = m_pic.FillColor();
            m_pic.setFillStyle(forms::vbFSSolid);
            m_pic.setFillColor(Yellow);
            m_pic.Circle(530 + m_pic.TextWidth(p.text), y0 + rh / 2, 40, Red);
            m_pic.Circle(420, y0 + rh / 2, 40, Red);
            m_pic.setFillStyle(fs);
            m_pic.setFillColor(fc);
        }
        segment = p.handedBack;
        return;
    }
    case SegmentPlan::Bold:
    case SegmentPlan::Comment: {
        if (p.colour)
            m_pic.setForeColor(*p.colour);
        double x = m_pic.CurrentX();
        const double y0 = m_pic.CurrentY();
        m_pic.Print(p.head);
        x += m_pic.TextWidth(p.head);
        // The check-mark picture sits just past the width of checkBasis: the checked picture for
        // 2, the unchecked one otherwise.
        if (p.checkMark) {
            const auto &pics = ListPictures::builtIn();
            m_pic.PaintPicture(p.checkMark == 2 ? pics.checked : pics.unchecked,
                               m_pic.TextWidth(p.checkBasis) + 10, y0 + 10, m_st.TextLeft, rh - 40);
        }
        if (p.kind == SegmentPlan::Bold) {
            // The list's bold face: the text printed twice, 8 twips apart.
            m_pic.setCurrentX(x - 8);
            m_pic.setCurrentY(y0);
            m_pic.Print(p.rest);
            m_pic.setCurrentX(x);
            m_pic.setCurrentY(y0);
            m_pic.Print(p.rest);
        } else {
            const Color saved = m_pic.ForeColor();
            m_pic.setForeColor(CommentGrey);
            m_pic.setCurrentX(x);
            m_pic.setCurrentY(y0);
            // With greyLength 3, only the first three characters of the rest are grey, and what
            // follows prints in the saved colour right after their width.
            if (p.greyLength >= 0) {
                const QString grey = p.rest.left(p.greyLength);
                m_pic.Print(grey);
                m_pic.setForeColor(saved);
                m_pic.setCurrentX(x + m_pic.TextWidth(grey));
                m_pic.setCurrentY(y0);
                m_pic.Print(p.rest.mid(p.greyLength));
            } else {
                m_pic.Print(p.rest);
            }
        }
        segment = p.handedBack;
        return;
    }
    case SegmentPlan::Plain:
        break;
    }

    if (p.colour)
        m_pic.setForeColor(*p.colour);
    // The key "*" takes the built-in checked picture and a number takes the host's icon; any other
    // key gives no picture, but the text still starts 240 twips right of the old print position.
    if (!p.iconKey.isEmpty()) {
        const double x = m_pic.CurrentX() + 60;
        QImage picture;
        if (p.iconKey == QStringLiteral("*")) {
            picture = ListPictures::builtIn().checked;
        } else {
            bool ok = false;
            const int n = p.iconKey.toInt(&ok);
            if (ok)
                picture = m_host.icon(n);
        }
        if (!picture.isNull())
            m_pic.PaintPicture(picture, x, m_rowTop + 10, m_st.TextLeft, rh - 40);
        m_pic.setCurrentX(x + 180);
        m_pic.setCurrentY(m_rowTop);
    }
    m_pic.Print(p.text);
    if (p.pathLine) {
        // Print leaves the print position on the next row, so one row height above it is this
        // row's top; the white box clears the margin area before the checked picture goes on it.
        const double y = m_pic.CurrentY() - rh;
        fillBox(m_st.TextLeft + 8, y, m_st.TextLeft, rh, White);
        m_pic.PaintPicture(ListPictures::builtIn().checked, m_st.TextLeft + 8, y, m_st.TextLeft, rh - 40);
    }
    segment = p.handedBack;
}

void RowPainter::drawHelpTitle(const SegmentPlan &p)
{
    const auto &pics = ListPictures::builtIn();
    const double rh = m_st.RowHeight;
    const double x0 = m_pic.CurrentX();
    const double y0 = m_pic.CurrentY();
    const Color titleColour = p.colour.value_or(Black);
    m_pic.PaintPicture(pics.titleBar, m_st.TextLeft + 8, m_rowTop, m_pic.TextWidth(p.text), rh);
    m_pic.PaintPicture(pics.titleIcon, 2 * m_st.TextLeft, m_rowTop + 35, 1.5 * m_st.TextLeft, rh - 60);
    auto printAt = [&](double x, Color c) {
        m_pic.setForeColor(c);
        m_pic.setCurrentX(x);
        m_pic.setCurrentY(y0);
        m_pic.Print(p.text);
    };
    // A title at the left edge prints once, underlined.
    if (x0 == 0) {
        m_pic.setFontUnderline(true);
        printAt(x0, titleColour);
        m_pic.setFontUnderline(false);
        return;
    }
    // Other titles glow: printed in their colour, then twice in the glow colour 16 and 24 twips to
    // the right, then again at x0 and at x0 - 8 so the title colour sits on top and looks bold.
    const Color glow = m_st.PictureStyle ? RGB(255, 255, 128) : White;
    printAt(x0, titleColour);
    printAt(x0 + 16, glow);
    printAt(x0 + 24, glow);
    printAt(x0, titleColour);
    printAt(x0 - 8, titleColour);
}

void RowPainter::paintGridRow(double x, double y, const QString &display, int level, double dy, Color back)
{
    // Reset for each grid row; only the current row's selected cell sets them again.
    m_st.LastCell = 0;
    m_st.SelCellText.clear();
    // Each step of the horizontal scroll bar shifts the row 50 twips, e.g. a value of 4 shifts it
    // 200 twips left.
    const double h = m_host.horizontalValue() * 50.0;
    const double rh = m_st.RowHeight;
    x -= h;
    const bool dts = m_st.build == ControlBuild::DtsTool;
    // Rows of the DTS tool's grids take their grid's column layout and are drawn in the top level's colour.
    m_pic.setForeColor(LevelColor(dts && !m_st.GridLayouts.isEmpty() ? TopLevel : level));
    const GridPlan g = dts ? PlanLayoutRow(display, LayoutOfRow(m_st.GridLayouts, level, m_st.sMode))
                           : PlanGridRow(display, m_st.sMode);
    const bool focus = m_host.surfaceHasFocus();
    // The help viewer's build has no line scroll bar, so its grid rows have no selected cell.
    const bool cellScroller = m_st.build != ControlBuild::HelpViewer;
    const QString placeholder{QChar(EmptyCell)};
    const int last = int(g.cells.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const QString &cell = g.cells.at(i).text;
        // Cells of a cut row are numbered by position; an uncut row uses 1000 for its only cell.
        const int cellIdx = g.anyCut ? i : 1000;
        // The first cell of a cut row frames the whole row in black; a header row gets a
        // button-face fill with a white line, and back becomes white so none of its cells counts
        // as current.
        if (i == 0 && g.anyCut) {
            frameBox(x, y, m_st.RowWidth - x, rh, Black);
            if (g.header) {
                fillBox(x + 8, y, m_st.RowWidth - x, rh - dy, forms::vbButtonFace);
                frameBox(x + 16, y + 2 * dy, m_st.RowWidth - x, 2 * Pixel, White);
                back = White;
            }
        }
        // A row is current only in builds with the cell scroller and only when it is neither
        // selected-grey nor plain white.
        const bool current = cellScroller && back != LightGrey && back != White;
        if (i == last) {
            if (g.anyCut) {
                m_st.LastCell = cellIdx;
                // If the scroller points past the last cell, the column scroll is pulled back,
                // e.g. LastCell 4 and value 6 give ColScrollCol 3, SelCol 4 and the scroller set
                // to 4 of 4.
                if (current) {
                    int v = m_host.cellScrollValue();
                    if (v > m_st.LastCell) {
                        m_st.ColScrollCol = m_st.LastCell - 1;
                        m_st.SelCol = m_st.LastCell;
                        v = m_st.ColScrollCol + 1;
                    }
                    m_host.setCellScroll(v, m_st.LastCell);
                }
            } else if (current) {
                // An uncut current row hides the scroller and sets it to zero; if the columns were
                // scrolled, the scroll is reset and the whole page redrawn.
                m_host.setCellScrollVisible(false);
                m_host.setCellScroll(0, 0);
                m_st.SelCol = 0;
                if (m_st.ColScrollCol > 0) {
                    m_st.ColScrollX = 0;
                    m_st.ColScrollCol = 0;
                    m_host.redrawPage();
                }
            }
        }
        const double cx = x - m_st.ColScrollX;
        // Placeholder cells, hidden cells and cells that start past the row's width are not
        // printed.
        const bool printable = cell != placeholder && !g.cells.at(i).hidden && cx < m_st.RowWidth;
        if (printable) {
            m_pic.setCurrentX(cx);
            m_pic.setCurrentY(y);
            m_pic.Print(cell);
        }
        if (!g.header) {
            // The selected cell of the current row: with focus it is white text on a black box as
            // wide as its text, the scroller is shown, and SelCellText keeps its text without
            // placeholders and without the blank PaintRow put before the first cell. Without focus
            // it is only blue.
            if (current && cellIdx == m_st.SelCol) {
                QString shown = cell;
                shown.remove(QChar(EmptyCell));
                if (focus) {
                    m_pic.setForeColor(White);
                    fillBox(cx, y + 2 * dy, m_pic.TextWidth(shown), rh - 4 * dy, Black);
                    m_host.setCellScrollVisible(true);
                    m_st.SelCellText = (i == 0 && shown.startsWith(u' ')) ? shown.mid(1) : shown;
                } else {
                    m_pic.setForeColor(LightBlue);
                }
            }
            // The cell is printed again so its text shows over the selected box.
            if (printable) {
                m_pic.setCurrentX(cx);
                m_pic.setCurrentY(y);
                m_pic.Print(cell);
            }
            m_pic.setForeColor(Black);
        }
        if (i < last) {
            // The next cell starts at its column less the horizontal shift. The rest of the row is
            // filled in the row colour to cover any overflow from this cell, a frame is added when
            // the column lies at or past the margin, and the separator line is drawn; the next
            // text starts 100 twips past the separator.
            x = g.cells.at(i + 1).column - h;
            const double lx = x - m_st.ColScrollX;
            if (!g.header) {
                fillBox(x, y + dy, m_st.RowWidth - x, rh - 2 * dy, back == White ? White : back);
                if (lx >= m_st.TextLeft)
                    frameBox(lx, y, m_st.RowWidth - x + m_st.ColScrollX, rh, Black);
            }
            m_pic.Line(lx, y, lx, y + rh - Pixel, Black);
            x += 100;
        }
    }
}

void RowPainter::ClearSurface()
{
    m_pic.Cls();
    const double w = m_pic.ScaleWidth();
    const double h = m_pic.ScaleHeight();
    // With a background colour (not in the help viewer), one mode-1 pass paints the gradient over
    // the whole surface, then a mode-2 pass per row adds the tile frames; the RowHeight > 0 test
    // keeps the loop from never ending.
    if (m_vars.iColor != 0 && m_st.build != ControlBuild::HelpViewer) {
        RectPic(0, 0, w, h, 1);
        for (double y = 0; y <= h && m_st.RowHeight > 0; y += m_st.RowHeight)
            RectPic(0, y, w, m_st.RowHeight, 2);
    }
    // A surface that was shifted sideways is put back at x = 0.
    if (m_pic.x() != 0)
        m_pic.move(0, m_pic.y());
    // The margin strip covers only nRows rows, and its line is skipped when there are none.
    const double stripHeight = m_st.RowHeight * m_st.nRows;
    fillBox(0, 0, m_st.TextLeft, stripHeight, forms::vb3DLight);
    if (stripHeight > 0)
        m_pic.Line(m_st.TextLeft, 0, m_st.TextLeft, stripHeight - Pixel, Black);
    m_pic.setCurrentX(0);
    m_pic.setCurrentY(0);
    // Resetting the end picture's position here means PaintRow places it afresh on the next page.
    m_st.EndPicX = 0;
    m_st.EndPicY = 0;
}

void RowPainter::RectPic(double ix, double iy, double iw, double ih, int icd)
{
    // The help viewer's build has no background gradient.
    if (m_vars.iColor == 0 || m_st.build == ControlBuild::HelpViewer) {
        fillBox(ix, iy, iw, ih, White);
        return;
    }
    // While bPainting is set, coloured backgrounds are skipped entirely.
    if (m_st.bPainting)
        return;
    const Color base = forms::ResolveColor(Color(m_vars.iColor));
    // For these two pale base colours the inner frames appear only past 800 twips rather than 120.
    const double threshold = (base == RGB(230, 234, 223) || base == RGB(234, 234, 234)) ? 800 : 120;
    // m cycles 1, 2, 3 with the row index, e.g. iy = 2 * RowHeight gives 2 % 3 + 1 = 3. The frames
    // then shift by the width of "W" divided by m, minus 40 when m is 3, so neighbouring rows are
    // offset.
    const int m = (m_st.RowHeight > 0 ? forms::CLng(iy / m_st.RowHeight) : 0) % 3 + 1;
    const double tw = forms::CLng(m_pic.TextWidth(QStringLiteral("W")) / m) - (m == 3 ? 40 : 0);
    // The width is cut into 48 strips below 7000 twips and into 44 from there on.
    const int steps = iw < 7000 ? 48 : 44;
    const double stepWidth = forms::CLng(iw / steps);
    // Per channel, clamped, so that light or dark base colours never carry into the next channel.
    int offset = -23;
    bool haveLast = false;
    double last = 0;
    for (int i = 1; i <= steps; ++i) {
        // Strips run right to left: i = 1 covers iw - stepWidth to iw.
        const double xs = iw - (i - 1) * stepWidth - stepWidth;
        if (icd != 2) {
            // The offset rises by 1 for strips 1 to 11 (to -12) and by 2 for strips 12 to 27 (to
            // +20), then stays: the rightmost strip is base - 22, and everything from strip 27 on
            // is base + 20.
            offset += i < 12 ? 1 : (i <= 27 ? 2 : 0);
            fillBox(xs, iy, stepWidth, ih,
                    RGB(clampChannel(forms::RedOf(base) + offset), clampChannel(forms::GreenOf(base) + offset),
                        clampChannel(forms::BlueOf(base) + offset)));
        }
        if (icd != 1 && xs > 120) {
            if (!haveLast) {
                last = xs + stepWidth;
                haveLast = true;
            }
            // A set of tile frames is drawn each time the strips have moved more than 120 twips
            // past the last frame's edge; the two inner frames are drawn only past the threshold.
            if (last - xs > 120) {
                const double d = last - xs;
                if (xs > threshold) {
                    frameBox(xs + 75 + tw, iy + 88, d - 150, ih - 176, White);
                    frameBox(xs + 45 + tw, iy + 50, d - 90, ih - 100, White);
                }
                frameBox(xs + 15 + tw, iy + 15, d - 30, ih - 30, White);
                last = xs;
            }
        }
    }
}

} // namespace listbox
