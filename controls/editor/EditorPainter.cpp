#include "controls/editor/EditorPainter.h"

#include "controls/editor/ColourMarks.h"
#include "controls/editor/LineText.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"

#include <QGuiApplication>
#include <QScreen>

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

bool EditorPainter::PlainRows() const
{
    return st.build == ControlBuild::Workbench;
}

double EditorPainter::GutterWidth() const
{
    return sf.pic1 ? sf.pic1->ScaleWidth() : 0;
}

double EditorPainter::SurfaceLeft() const
{
    return sf.pic ? forms::PixelsToTwips(sf.pic->x()) : 0;
}

void EditorPainter::fill(forms::PictureBox *pb, double x, double y, double w, double h, Color c)
{
    // The box covers w x h twips exactly; the surface's boxes include both corners.
    if (!pb || w < forms::TwipsPerPixel || h < forms::TwipsPerPixel)
        return;
    pb->Line(x, y, x + w - forms::TwipsPerPixel, y + h - forms::TwipsPerPixel, c, true, true);
}

void EditorPainter::DrawRule(double y1, double y2)
{
    const double g = GutterWidth() - SurfaceLeft() - 35;
    sf.pic->Line(g, y1, g, y2, st.BackColors[2]);
}

Color EditorPainter::ClassColor(int cls) const
{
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

void EditorPainter::printPieces(const QString &text, const QString &before, double x, double y)
{
    // Tabs stop where the whole line's measure puts them, as the caret is placed by that measure too.
    if (!text.contains(QLatin1Char('\t'))) {
        PrintText(text);
        return;
    }
    const QStringList pieces = text.split(QLatin1Char('\t'));
    QString acc = before;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (k > 0) {
            acc += QLatin1Char('\t');
            sf.pic->setCurrentX(sf.pic->TextWidth(acc));
            sf.pic->setCurrentY(y);
        } else {
            sf.pic->setCurrentX(x);
            sf.pic->setCurrentY(y);
        }
        if (k + 1 < pieces.size()) {
            if (!st.Loading && !pieces.at(k).isEmpty())
                sf.pic->PrintInline(pieces.at(k));
        } else {
            PrintText(pieces.at(k));
        }
        acc += pieces.at(k);
    }
}

void EditorPainter::DrawRow(int row, int line, Color back)
{
    if (line <= store.count() && row <= st.VisibleRows) {
        const double y = forms::CLng(st.LineHeight * (std::max(row, 1) - 1));
        DrawLine(0, y, line, back);
    }
}

void EditorPainter::drawEndOfText(double y)
{
    const double lh = st.LineHeight;
    fill(sf.pic1, 60, y + lh / 3, GutterWidth() - 160, lh / 4, EndBarColour);
    if (store.count() < 2)
        return;
    const QImage *picture = &sf.img1;
    double w = sf.img1W, h = sf.img1H;
    if (Val(sf.img2Tag) > 0) {
        if (Val(sf.img2Tag) == 1 && st.PictureWidth != 0 && st.PictureHeight != 0) {
            sf.img2W = sf.pic->ScaleWidth() / st.PictureWidth;
            sf.img2H = sf.pic->ScaleWidth() / st.PictureHeight;
            sf.img2Tag = QStringLiteral("2");
        }
        picture = &sf.img2;
        w = sf.img2W;
        h = sf.img2H;
    }
    st.EndPicX = (sf.pic->ScaleWidth() - w) / 2;
    st.EndPicY = y + 3 * lh;
    // Over a plain background the old picture goes first: its translucent edges would darken with every repaint.
    if (Val(sf.pic3Tag) == 0 && sf.backPicturePath.size() < 2)
        fill(sf.pic, st.EndPicX, st.EndPicY, w, h, st.BackColors[0]);
    sf.pic->PaintPicture(*picture, st.EndPicX, st.EndPicY, w, h);
}

void EditorPainter::drawSelection(int line, double y, Color b)
{
    const QString t = GetLineText(store, st, line, false);
    const double lh = st.LineHeight;
    const Color selBack = st.BackColors[6];
    if (line == st.SelStartLine) {
        st.RowWidth = sf.pic->ScaleWidth();
        const double w = sf.pic->TextWidth(QStringLiteral(" ") + Left(t, st.SelStartCol - 1));
        fill(sf.pic, 15, y, st.RowWidth, lh, selBack);
        fill(sf.pic, 15, y, w, lh, b);
    }
    if (line == st.SelEndLine) {
        if (line != st.SelStartLine)
            fill(sf.pic, 15, y, st.RowWidth, lh, selBack);
        const double e = 15 + sf.pic->TextWidth(QStringLiteral(" ") + Left(t, st.SelEndCol - 1));
        fill(sf.pic, e, y, st.RowWidth - e, lh, b);
    }
    if (line > st.SelStartLine && line < st.SelEndLine)
        fill(sf.pic, 15, y, st.RowWidth, lh, selBack);
}

void EditorPainter::DrawLine(double x, double y, int line, Color back)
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
        if (word & LineMarkBit) {
            b = st.BackColors[4];
            if (back != st.BackColors[0])
                b = st.BackColors[5];
        }
        const bool inSelection = st.SelStartLine != 0 && st.SelStartLine <= line && line <= st.SelEndLine;
        const bool plainRow = PlainRows() && !inSelection && b == White;

        if (helpViewer) {
            fill(sf.pic1, 0, y, GutterWidth(), lh, st.BackColors[3]);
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

        if (plainRow && !st.TexturedBack && Val(sf.pic3Tag) > 0)
            sf.pic->PaintPicture(sf.pic3->Image(), x, y - 20, surfaceW, lh + 40);
    }

    // The text: runs between the colour marks, each in its class colour.
    if (word >= 0x400 && word < 0x40000)
        return; // hidden: no text, LexState kept
    int cls = store.kind(line);
    const int startClass = cls;
    if (st.Loading) {
        // Nothing is drawn while loading: only the state at the end of the line is wanted.
        st.LexState = EndStateOf(stored, startClass);
        return;
    }
    QString text = stored;
    bool link = false;
    if (helpViewer)
        text = drawHelpViewerLine(line, x, y, text);
    if (helpViewer && st.Locked && text.startsWith(ClassMark(2) + QLatin1Char('<'))) {
        const int h = InStr(text, QStringLiteral("~#HREF"));
        const int p = h > 0 ? InStr(h, text, QStringLiteral("#2>")) : 0;
        if (p > 0) {
            text = StripMarks(Mid(text, p + 6));
            link = true;
            cls = 34;
        }
    }
    QString s = QStringLiteral(" ") + text;
    if (link)
        sf.pic->setFontUnderline(true);
    QString printed;
    const QString &pre = MarkPrefix();
    const QString &end = EndMark();
    for (;;) {
        const int p = InStr(s, pre);
        const int q = InStr(s, end);
        if (p == 0 && q == 0)
            break;
        sf.pic->setCurrentX(x);
        sf.pic->setCurrentY(y);
        sf.pic->setForeColor(ClassColor(cls));
        int delta, m;
        if (p > 0 && (p < q || q == 0)) {
            const QChar d = p + 2 <= s.size() ? s.at(p + 1) : QChar();
            delta = d.isDigit() ? d.digitValue() : 0;
            m = p;
        } else {
            delta = 33 - cls;
            m = q;
        }
        const QString seg = Left(s, m - 1);
        s = Mid(s, m + 3);
        if (seg.isEmpty()) {
            cls += delta;
            continue;
        }
        printPieces(seg, printed, x, y);
        printed += seg;
        cls += delta;
        x = sf.pic->TextWidth(printed);
    }
    sf.pic->setCurrentX(x);
    sf.pic->setCurrentY(y);
    sf.pic->setForeColor(ClassColor(cls));
    printPieces(s, printed, x, y);
    if (link) {
        sf.pic->setFontUnderline(false);
        // What a link line shows does not change the state the next line starts in.
        cls = EndStateOf(stored, startClass);
    }
    st.LexState = cls;
}

QString EditorPainter::drawHelpViewerLine(int line, double x, double y, QString text)
{
    Q_UNUSED(line);
    if (text.startsWith(QChar(6))) {
        const QString name = Trim(StripMarks(text.mid(1)));
        if (!name.isEmpty()) {
            const QString path = ProgramFolder::file(QStringLiteral("\\BackGrnd\\pics\\") + name);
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
            sf.pic->PaintPicture(sf.pic2->Image(), 0, 0, sf.pic->ScaleWidth(), sf.pic->ScaleHeight());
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

void EditorPainter::BuildTexture()
{
    const double fs = sf.pic->FontSize();
    if (Val(sf.pic3Tag) == fs)
        return;
    sf.pic3Tag = NumStr(fs);
    QSize screen(1024, 768);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        screen = s->size();
    sf.pic2->setGeometry(0, 0, screen.width(), screen.height());
    sf.pic3->setGeometry(0, 0, screen.width(), std::max(1, forms::TwipsToPixels(st.LineHeight)));
    sf.pic2->Cls();
    sf.pic3->Cls();
    const double tileW = forms::PixelsToTwips(sf.img3.width());
    const double tileH = forms::PixelsToTwips(sf.img3.height());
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
    store.setState(line, (w & LineMarkBit) ? (w & 0xFFFFF) : (w | LineMarkBit));
}

} // namespace editor
