/*
 * Paints the editor's rows onto two picture surfaces, the text surface and the gutter, with every
 * position in twips. DrawRow turns a row number into a y position and calls DrawLine. DrawLine
 * paints the backgrounds, line marks, focus frame, selection and end-of-text bar and picture. It
 * then draws the text runs between colour marks through drawRuns and leaves the class the line
 * ends in in st.LexState, where the next line starts from it. While st.Loading is set nothing is
 * drawn and only that end state is worked out. ResetSurfaces clears the surfaces for each build;
 * BuildTexture caches a texture, keyed by font size in pic3Tag, for PaintBackground and the plain
 * rows.
 */
#include "controls/editor/EditorPainter.h"

#include "controls/editor/ColourMarks.h"
#include "controls/editor/LineText.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace editor {

using forms::Color;
using namespace vb;

namespace {
constexpr Color EndBarColour = 0xFF00FF;
constexpr Color White = 0xFFFFFF;
constexpr Color TitleInk = 0x800000;
constexpr Color TitleBack = 0xB7FBD3;

// A picture's own size in hundredths of a millimetre, as the picture objects report it.
int himetric(int pixels)
{
    // Takes 2540 hundredths of a millimetre per inch and 96 pixels per inch, so 96 pixels give
    // 2540 and 48 give 1270.
    return forms::CLng(pixels * 2540.0 / 96.0);
}
} // namespace

EditorPainter::EditorPainter(EditorState &state, LineStore &lines, EditorSurfaces &surfaces)
    : st(state)
    , store(lines)
    , sf(surfaces)
{
}

bool EditorPainter::TexturedMode() const
{
    return st.build == ControlBuild::Workbench;
}

// Gives the same answer as TexturedMode; DrawLine uses it to pick the white rows that may leave
// the texture showing instead of a solid fill.
bool EditorPainter::PlainRows() const
{
    return st.build == ControlBuild::Workbench;
}

// Without a gutter surface the width is 0, so gutter fills shrink below one pixel and draw
// nothing.
double EditorPainter::GutterWidth() const
{
    return sf.pic1 ? sf.pic1->ScaleWidth() : 0;
}

double EditorPainter::SurfaceLeft() const
{
    // Where surface x = 0 lies in the frame: left of the shown part by the horizontal offset.
    return sf.pic ? forms::PixelsToTwips(sf.pic->x()) - sf.pic->ViewLeft() : 0;
}

void EditorPainter::fill(forms::PictureBox *pb, double x, double y, double w, double h, Color c)
{
    // The box covers w x h twips exactly; the surface's boxes include both corners.
    if (!pb || w < forms::TwipsPerPixel || h < forms::TwipsPerPixel)
        return;
    // One pixel comes off each far edge, so a w of two pixels runs from x to x plus one pixel and
    // covers exactly two pixels.
    pb->Line(x, y, x + w - forms::TwipsPerPixel, y + h - forms::TwipsPerPixel, c, true, true);
}

void EditorPainter::DrawRule(double y1, double y2)
{
    // GutterWidth is a frame position; taking away SurfaceLeft turns it into a surface position.
    // The rule therefore stays 35 twips inside the gutter's edge however far the surface is
    // scrolled.
    const double g = GutterWidth() - SurfaceLeft() - 35;
    sf.pic->Line(g, y1, g, y2, st.BackColors[2]);
}

Color EditorPainter::ClassColor(int cls) const
{
    // C++ keeps the sign of the dividend in %, so -3 gives -3 and is moved to 8; class 34 wraps to
    // entry 1.
    int k = cls % 11;
    if (k < 0)
        k += 11;
    return st.TextColors[size_t(k)];
}

void EditorPainter::PrintText(const QString &text)
{
    if (st.Loading)
        return;
    sf.pic->Print(text);
}

void EditorPainter::DrawRow(int row, int line, Color back)
{
    // Lines past the end and rows past VisibleRows draw nothing, and rows of 0 or below draw at
    // row 1. With 240-twip lines, row 3 lands at y 480.
    if (line <= store.count() && row <= st.VisibleRows) {
        const double y = forms::CLng(st.LineHeight * (std::max(row, 1) - 1));
        DrawLine(0, y, line, back);
    }
}

void EditorPainter::drawEndOfText(double y)
{
    const double lh = st.LineHeight;
    // The bar sits in the gutter a third of a line down and is a quarter of a line high; the
    // picture below it only appears once there are two or more lines.
    fill(sf.pic1, 60, y + lh / 3, GutterWidth() - 160, lh / 4, EndBarColour);
    if (store.count() < 2)
        return;
    const QImage *picture = &sf.img1;
    double w = sf.img1W, h = sf.img1H;
    if (Val(sf.img2Tag) > 0) {
        // Tag "1" asks for the size to be set from the surface width and PictureWidth and
        // PictureHeight. Tag "2" then keeps that size for later repaints, and any positive tag
        // selects img2 over img1.
        if (Val(sf.img2Tag) == 1 && st.PictureWidth != 0 && st.PictureHeight != 0) {
            sf.img2W = sf.pic->ScaleWidth() / st.PictureWidth;
            sf.img2H = sf.pic->ScaleWidth() / st.PictureHeight;
            sf.img2Tag = QStringLiteral("2");
        }
        picture = &sf.img2;
        w = sf.img2W;
        h = sf.img2H;
    }
    // The picture is centred across the surface, three lines below the last line. Its position
    // stays in st until ResetSurfaces sets it back to 0.
    st.EndPicX = (sf.pic->ScaleWidth() - w) / 2;
    st.EndPicY = y + 3 * lh;
    // Over a plain background the old picture goes first: its translucent edges would darken with every repaint.
    if (Val(sf.pic3Tag) == 0 && sf.backPicturePath.size() < 2)
        fill(sf.pic, st.EndPicX, st.EndPicY, w, h, st.BackColors[0]);
    sf.pic->PaintPicture(*picture, st.EndPicX, st.EndPicY, w, h);
}

// The selection colour covers the selected rows, and the unselected part of a start or end row is
// painted back in b. RowWidth is set only on the start line, so the rows after it reuse that
// width.
void EditorPainter::drawSelection(int line, double y, Color b)
{
    const QString t = GetLineText(store, st, line, false);
    const double lh = st.LineHeight;
    const Color selBack = st.BackColors[6];
    if (line == st.SelStartLine) {
        st.RowWidth = sf.pic->ScaleWidth();
        // Column c starts after c minus 1 characters, and the width includes the margin blank. A
        // start column of 1 therefore leaves only the blank's width unselected.
        const double w = RowTextWidth(t, st.SelStartCol - 1);
        fill(sf.pic, 15, y, st.RowWidth, lh, selBack);
        fill(sf.pic, 15, y, w, lh, b);
    }
    if (line == st.SelEndLine) {
        if (line != st.SelStartLine)
            fill(sf.pic, 15, y, st.RowWidth, lh, selBack);
        const double e = 15 + RowTextWidth(t, st.SelEndCol - 1);
        fill(sf.pic, e, y, st.RowWidth - e, lh, b);
    }
    if (line > st.SelStartLine && line < st.SelEndLine)
        fill(sf.pic, 15, y, st.RowWidth, lh, selBack);
}

void EditorPainter::DrawLine(double x, double y, int line, Color back, std::optional<int> knownEndState)
{
    if (line < 1)
        return;
    const bool helpViewer = st.build == ControlBuild::HelpViewer;
    const bool backPicture = helpViewer && sf.backPicturePath.size() >= 2;
    const qint32 word = store.state(line);
    const QString stored = store.text(line);
    const double lh = st.LineHeight;
    const double surfaceW = sf.pic->ScaleWidth();

    if (!st.Loading) {
        Color b = back;
        // A marked line takes BackColors[4], or BackColors[5] when the caller passed a back colour
        // other than the default.
        if (word & LineMarkBit) {
            b = st.BackColors[4];
            if (back != st.BackColors[0])
                b = st.BackColors[5];
        }
        const bool inSelection = st.SelStartLine != 0 && st.SelStartLine <= line && line <= st.SelEndLine;
        // Only white rows outside the selection in the Workbench build count. When TexturedBack is
        // set their fill is skipped; otherwise the texture strip is painted over them further
        // down.
        const bool plainRow = PlainRows() && !inSelection && b == White;

        if (helpViewer) {
            fill(sf.pic1, 0, y, GutterWidth(), lh, st.BackColors[3]);
            // With a background picture, or on a picture line that starts with Chr(6), the text
            // surface is not filled, so the tiled background or the picture stays visible.
            if (!backPicture && !stored.startsWith(QChar(6))) {
                fill(sf.pic, x, y, surfaceW, lh, b);
                DrawRule(y, y + lh);
            }
        } else {
            if (!plainRow || !st.TexturedBack)
                fill(sf.pic, x, y, surfaceW, lh, b);
            fill(sf.pic1, 0, y, GutterWidth(), lh, st.BackColors[3]);
            DrawRule(y, y + lh);
        }

        if (line == store.count())
            drawEndOfText(y);

        // A row with a non-default back gets a filled and framed box when the control lacks focus
        // and no background picture is set. Otherwise the gutter shows img inset by 10 twips.
        if (back != st.BackColors[0]) {
            if (!st.HasFocus && !backPicture) {
                fill(sf.pic, x, y, surfaceW, lh, st.BackColors[7]);
                sf.pic->Line(x, y, x + surfaceW - forms::TwipsPerPixel, y + lh - forms::TwipsPerPixel,
                             st.BackColors[8], true, false);
                fill(sf.pic1, 0, y, GutterWidth(), lh, st.BackColors[3]);
                DrawRule(y, y + lh);
            } else {
                sf.pic1->PaintPicture(sf.img, 10, y + 10, GutterWidth() - 20, lh - 20);
            }
        }

        if (inSelection)
            drawSelection(line, y, b);

        // The strip starts at the shown left edge and reaches 20 twips above and below the row, so
        // it overlaps the edges of the neighbouring rows.
        if (plainRow && !st.TexturedBack && Val(sf.pic3Tag) > 0)
            sf.pic->PaintPicture(sf.pic3->Image(), std::max(x, sf.pic->ViewLeft()), y - 20,
                                 surfaceW - std::max(x, sf.pic->ViewLeft()), lh + 40);
    }

    // The text: runs between the colour marks, each in its class colour.
    if (word >= 0x400 && word < 0x40000)
        return; // hidden: no text, LexState kept
    int cls = store.kind(line);
    const int startClass = cls;
    if (st.Loading) {
        // Nothing is drawn while loading: only the state at the end of the line is wanted.
        st.LexState = knownEndState ? *knownEndState : EndStateOf(stored, startClass);
        return;
    }
    QString text = stored;
    bool link = false;
    if (helpViewer)
        text = drawHelpViewerLine(line, x, y, text);
    // Only a locked help viewer does this, on lines that start with class mark 2 and "<". If
    // "~#HREF" is followed by "#2>", the line shows just the unmarked text from six characters
    // past where "#2>" starts, underlined in class 34.
    if (helpViewer && st.Locked && text.startsWith(ClassMark(2) + QLatin1Char('<'))) {
        const int h = InStr(text, QStringLiteral("~#HREF"));
        const int p = h > 0 ? InStr(h, text, QStringLiteral("#2>")) : 0;
        if (p > 0) {
            text = StripMarks(Mid(text, p + 6));
            link = true;
            cls = 34;
        }
    }
    if (link)
        sf.pic->setFontUnderline(true);
    cls = drawRuns(text, cls, x, y);
    if (link) {
        sf.pic->setFontUnderline(false);
        // What a link line shows does not change the state the next line starts in.
        cls = EndStateOf(stored, startClass);
    }
    st.LexState = cls;
}

// The measurer is rebuilt only when the surface font changes, so widths follow font-size changes
// without being remeasured on every call.
const TextAdvance &EditorPainter::advances()
{
    const QFont f = sf.pic->SurfaceFont();
    if (!m_advance || m_advance->font() != f)
        m_advance = std::make_unique<TextAdvance>(f);
    return *m_advance;
}

double EditorPainter::RowTextWidth(QStringView text, int chars)
{
    const TextAdvance &adv = advances();
    const double margin = adv.advance(u" ", 0);
    // chars is clamped, so a negative count measures only the margin and a count past the end
    // measures the whole text.
    const QStringView shown = text.left(std::clamp<qsizetype>(chars, 0, text.size()));
    // The text is measured from the pen position after the margin blank, as drawRuns does, so tabs
    // land on the same stops. The sum is rounded to whole pixels before it becomes twips.
    return forms::PixelsToTwips(std::round(margin + adv.advance(shown, margin)));
}

double EditorPainter::HScrollOffset(int columns) const
{
    // Whole pixels, so that the surface's offset and every comparison with it agree.
    if (columns <= 0 || !sf.pic)
        return 0;
    const QFontMetricsF fm(sf.pic->SurfaceFont());
    // An 'A' 7.4 pixels wide and 3 columns give round(22.2), that is 22 pixels.
    return forms::PixelsToTwips(std::round(columns * fm.horizontalAdvance(QLatin1Char('A'))));
}

int EditorPainter::drawRuns(QStringView text, int cls, double x, double y)
{
    // The row is " " & text: one blank of margin, then runs between the colour marks, each run placed where the
    // whole printed prefix ends. Only the pieces that reach into the shown part of the surface are drawn.
    const TextAdvance &adv = advances();
    const double viewLeft = forms::TwipsToPixels(sf.pic->ViewLeft());
    // The drawn window is widened by two line heights plus 8 pixels on each side. With the view
    // left at 100 px, a 500 px surface and 16 px lines, it runs from 60 to 640.
    const double slack = 2 * forms::TwipsToPixels(st.LineHeight) + 8;
    const double from = viewLeft - slack;
    const double to = viewLeft + sf.pic->width() + slack;
    double pen = adv.advance(u" ", 0); // after the margin blank
    bool printedAny = false;

    // Draws one tab-free piece whose measure starts at pen position `at` (pixels).
    auto drawPiece = [&](QStringView piece, double at, double drawX, bool margin) {
        const double end = at + adv.advance(piece, at);
        // A piece wholly outside the window prints nothing, but the returned end still moves the
        // pen, so later pieces keep their places.
        if (end < from || at > to)
            return end;
        // A margin piece prints with its blank in front, so the blank's left edge is what must lie
        // inside the window.
        const double left = margin ? at - adv.advance(u" ", 0) : at;
        if (left >= from && end <= to) {
            sf.pic->setCurrentX(drawX);
            sf.pic->setCurrentY(y);
            sf.pic->PrintInline(margin ? QStringLiteral(" ") + piece.toString() : piece.toString());
            return end;
        }
        // A piece wider than the view: only the characters that show.
        double a = at;
        qsizetype i = adv.fitting(piece, at, from, a);
        // The first index comes from fitting. When it lands on a low surrogate, it steps back one
        // and remeasures the start, so a surrogate pair is never split.
        if (i > 0 && i < piece.size() && piece[i].isLowSurrogate()) {
            --i;
            a = at + adv.advance(piece.left(i), at);
        }
        double b = a;
        // The length runs one character past what fitting returns, is clipped to the piece, and
        // takes in a trailing low surrogate so that pair also stays whole.
        qsizetype len = adv.fitting(piece.mid(i), a, to, b) + 1;
        len = std::min(len, piece.size() - i);
        if (i + len < piece.size() && piece[i + len].isLowSurrogate())
            ++len;
        sf.pic->setCurrentX(forms::PixelsToTwips(std::round(a)));
        sf.pic->setCurrentY(y);
        sf.pic->PrintInline(piece.mid(i, len).toString());
        return end;
    };
    // A run: its pieces between tabs; the first at drawX, the others at their tab stops.
    auto drawRun = [&](QStringView seg, double drawX, bool margin) {
        qsizetype start = 0;
        for (bool first = true;; first = false) {
            const qsizetype tab = seg.indexOf(u'\t', start);
            const QStringView piece = seg.mid(start, (tab < 0 ? seg.size() : tab) - start);
            // The first piece goes at the caller's drawX. Each later piece starts at the pen,
            // rounded to a whole pixel, and only the first piece of the first run carries the
            // margin.
            pen = drawPiece(piece, pen, first ? drawX : forms::PixelsToTwips(std::round(pen)), margin && first);
            if (tab < 0)
                break;
            // The tab's advance is measured from the current pen, so a tab reaches the next stop
            // rather than adding a fixed width.
            pen += adv.advance(u"\t", pen);
            start = tab + 1;
        }
    };

    sf.pic->setForeColor(ClassColor(cls));
    const qsizetype n = text.size();
    qsizetype pos = 0;
    for (;;) {
        // The next mark of either kind: Chr(5) & "#" & digit, or Chr(5) & "~#".
        qsizetype m = text.indexOf(QChar(5), pos);
        while (m >= 0) {
            if (m + 1 < n && text[m + 1] == u'#')
                break;
            if (m + 2 < n && text[m + 1] == u'~' && text[m + 2] == u'#')
                break;
            m = text.indexOf(QChar(5), m + 1);
        }
        if (m < 0)
            break;
        int delta;
        // A mark "#d" adds digit d to the class, so class 3 with "#4" becomes 7; a non-digit adds
        // 0. A "~#" mark sets the class to 33.
        if (text[m + 1] == u'#') {
            const QChar d = m + 2 < n ? text[m + 2] : QChar();
            delta = d.isDigit() ? d.digitValue() : 0;
        } else {
            delta = 33 - cls;
        }
        const QStringView seg = text.mid(pos, m - pos);
        // Each mark is three characters long; the min keeps a mark at the very end from moving pos
        // past the text.
        pos = std::min(n, m + 3);
        if (seg.isEmpty() && printedAny) { // the first run always holds the margin blank
            cls += delta;
            continue;
        }
        sf.pic->setForeColor(ClassColor(cls));
        drawRun(seg, printedAny ? forms::PixelsToTwips(std::round(pen)) : x, !printedAny);
        printedAny = true;
        cls += delta;
    }
    const QStringView rest = text.mid(pos);
    sf.pic->setForeColor(ClassColor(cls));
    drawRun(rest, printedAny ? forms::PixelsToTwips(std::round(pen)) : x, !printedAny);
    // As a printed row leaves it: at the start of the next row.
    int rows = 1;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        // Both \n and a lone \r count as breaks, while \r\n counts once. The position is then left
        // below that many rows, as a Print would leave it.
        if (rest[i] == u'\n' || (rest[i] == u'\r' && (i + 1 >= rest.size() || rest[i + 1] != u'\n')))
            ++rows;
    }
    sf.pic->setCurrentX(0);
    sf.pic->setCurrentY(y + rows * sf.pic->TextHeight(QStringLiteral("A")));
    // This is the class after the last mark, which DrawLine stores as the state the next line
    // starts in.
    return cls;
}

QString EditorPainter::drawHelpViewerLine(int line, double x, double y, QString text)
{
    Q_UNUSED(line);
    // A Chr(6) line names a picture in the program folder's BackGrnd\pics. It is drawn four lines
    // high, so with 240-twip lines a 1200-twip picture is scaled by 0.8, and it is centred across
    // the surface. The function returns " " so that only the margin is printed.
    if (text.startsWith(QChar(6))) {
        const QString name = Trim(StripMarks(text.mid(1)));
        if (!name.isEmpty()) {
            const QString path = ProgramFolder::file(QStringLiteral("\\BackGrnd\\pics\\") + name);
            // The picture is loaded again only when its upper-cased path differs from img1Tag. A
            // load that fails leaves img1 null, so the line shows no picture.
            if (sf.img1Tag != UCase(path)) {
                QImage loaded(path);
                sf.img1 = loaded;
                sf.img1W = forms::PixelsToTwips(loaded.width());
                sf.img1H = forms::PixelsToTwips(loaded.height());
                sf.img1Tag = UCase(path);
            }
            if (!st.Loading && !sf.img1.isNull() && sf.img1H > 0) {
                const double s = 4 * st.LineHeight / sf.img1H;
                const double left = forms::CLng((sf.pic->ScaleWidth() - sf.img1W * s) / 2);
                sf.pic->PaintPicture(sf.img1, left, y, sf.img1W * s, sf.img1H * s);
            }
        }
        return QStringLiteral(" ");
    }
    if (text.startsWith(QChar(7))) {
        // A Chr(7) line loses every Chr(7) and becomes a title. The title is drawn on pic2 at 1.5
        // times the font size over TitleBack, and that image is then copied to the row.
        const QString title = text.remove(QChar(7));
        if (!st.Loading && !title.isEmpty()) {
            forms::PictureBox *c = sf.pic2;
            c->setFontName(sf.pic->FontName());
            c->setFontSize(sf.pic->FontSize() * 1.5);
            c->setForeColor(TitleInk);
            const QString shown = QStringLiteral(" ") + StripMarks(title);
            c->Cls();
            const double h = c->TextHeight(QStringLiteral("W")) + 80;
            const double w = c->TextWidth(shown + QStringLiteral(" "));
            c->resize(forms::TwipsToPixels(w), forms::TwipsToPixels(h));
            c->Cls();
            c->Line(0, 0, w + 50, h, TitleBack, true, true);
            c->setCurrentX(0);
            c->setCurrentY(0);
            c->Print(shown);
            sf.pic->PaintPicture(c->Image(), x, y, c->ScaleWidth(), c->ScaleHeight());
        }
        return QStringLiteral(" ");
    }
    return text;
}

void EditorPainter::tileBackground()
{
    const QImage &p = sf.img3;
    if (p.isNull())
        return;
    const int w = himetric(p.width()), h = himetric(p.height());
    double tw = w, th = h;
    // Tiles over 7500 units wide are scaled by the surface width over their own width, but only
    // when that ratio exceeds 0.9. Tiles over 2000 wide are halved, so 3000 by 2000 gives 1500 by
    // 1000.
    if (w > 7500) {
        const double r = sf.pic->ScaleWidth() / w;
        if (r > 0.9) {
            tw = forms::CLng(w * r);
            th = forms::CLng(h * r);
        }
    } else if (w > 2000) {
        tw = forms::CLng(w / 2.0);
        th = forms::CLng(h / 2.0);
    }
    // Tiles are placed 5 units closer than their size, so neighbours overlap. The step is at least
    // 1, and each loop stops after 1000 tiles.
    const double stepX = std::max(1.0, tw - 5), stepY = std::max(1.0, th - 5);
    const double right = sf.pic->ScaleWidth(), bottom = sf.pic->ScaleHeight();
    double top = 0;
    for (int i = 0; i < 1000 && top < bottom; ++i, top += stepY) {
        double left = 0;
        for (int j = 0; j < 1000 && left < right; ++j, left += stepX)
            sf.pic->PaintPicture(p, left, top, tw, th);
    }
}

void EditorPainter::ResetSurfaces()
{
    const double fs = sf.pic->FontSize();
    // The command library and scheme editor builds only clear. The help viewer also tiles its
    // background picture when a path is set. The other builds clear and set the texture tag to "0"
    // at sizes up to 12.5, and build and paint the texture above that. Fonts of 10 or less are
    // raised to 10.5 in the help viewer and in those other builds.
    switch (st.build) {
    case ControlBuild::CommandLibrary:
    case ControlBuild::SchemeEditor:
        sf.pic->Cls();
        break;
    case ControlBuild::HelpViewer:
        sf.pic->Cls();
        if (!st.Loading && sf.backPicturePath.size() >= 2)
            tileBackground();
        if (fs <= 10)
            sf.pic->setFontSize(10.5);
        break;
    default:
        if (fs <= 12.5) {
            sf.pic->Cls();
            sf.pic3Tag = QStringLiteral("0");
            sf.pic2->Cls();
        } else {
            BuildTexture();
            PaintBackground();
        }
        if (fs <= 10)
            sf.pic->setFontSize(10.5);
        break;
    }
    sf.pic1->Cls();
    sf.pic->setCurrentX(0);
    sf.pic->setCurrentY(0);
    st.EndPicX = 0;
    st.EndPicY = 0;
    st.TexturedBack = false;
}

void EditorPainter::PaintBackground()
{
    // Over the part the window shows, so that a view scrolled far right sees the texture at its own scale.
    const double left = sf.pic->ViewLeft();
    sf.pic->PaintPicture(sf.pic2->Image(), left, 0, sf.pic->ScaleWidth() - left, sf.pic->ScaleHeight());
}

void EditorPainter::BuildTexture()
{
    const double fs = sf.pic->FontSize();
    // The texture is rebuilt only when the font size differs from the one stored in pic3Tag.
    if (Val(sf.pic3Tag) == fs)
        return;
    sf.pic3Tag = NumStr(fs);
    QSize screen(1024, 768);
    // Without a primary screen, the texture surfaces are sized 1024 by 768.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        screen = s->size();
    sf.pic2->setGeometry(0, 0, screen.width(), screen.height());
    sf.pic3->setGeometry(0, 0, screen.width(), std::max(1, forms::TwipsToPixels(st.LineHeight)));
    sf.pic2->Cls();
    sf.pic3->Cls();
    const double tileW = forms::PixelsToTwips(sf.img3.width());
    const double tileH = forms::PixelsToTwips(sf.img3.height());
    // Every third index places a tile drawn three times its size, so the tiles meet edge to edge,
    // at most 49 to a direction. pic3 receives only the top row, one tile high, for the row
    // strips.
    for (int i = 1; i <= 145; i += 3) {
        const double top = forms::CLng(tileH * (i - 1));
        if (top > sf.pic2->ScaleHeight())
            break;
        for (int j = 1; j <= 145; j += 3) {
            const double left = forms::CLng(tileW * (j - 1));
            if (left > sf.pic2->ScaleWidth())
                break;
            sf.pic2->PaintPicture(sf.img3, left, top, 3 * tileW, 3 * tileH);
            if (i == 1)
                sf.pic3->PaintPicture(sf.img3, left, 0, 3 * tileW, tileH);
        }
    }
}

void EditorPainter::ToggleCurLineMark()
{
    const int line = st.CurLine;
    if (!store.isLine(line))
        return;
    const qint32 w = store.state(line);
    // Clearing the mark keeps only the low 20 bits of the state word; setting it ORs in
    // LineMarkBit. A line number that the store does not hold is ignored.
    store.setState(line, (w & LineMarkBit) ? (w & 0xFFFFF) : (w | LineMarkBit));
}

} // namespace editor
