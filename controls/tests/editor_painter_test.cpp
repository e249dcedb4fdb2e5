// The painter on a real control: class colours of the runs, row backgrounds, selection band, end of text,
// the textured mode and the colour schemes, read from the pixels the control drew.
#include "controls/editor/ColourMarks.h"
#include "controls/editor/HostSettings.h"
#include "controls/tests/editor_test_support.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestHome.h"

#include <QFile>

using namespace editor;
using namespace edtest;

namespace {

struct Span {
    double x1, x2; // twips of the surface
};

// Where a part of a line is drawn: the painter puts one blank of margin before every line.
Span runOf(ucEditor &e, const QString &line, const QString &part)
{
    const int p = int(line.indexOf(part));
    const double x1 = e.Surface()->TextWidth(QStringLiteral(" ") + line.left(p));
    const double x2 = e.Surface()->TextWidth(QStringLiteral(" ") + line.left(p + part.size()));
    return {x1, x2};
}

// Which text colour (index into TextColors 0..6) the ink of a run is drawn in: the one most of its pixels blend with.
int inkClass(ucEditor &e, int row, const Span &r, forms::Color background)
{
    const double lh = e.State().LineHeight;
    const auto &tc = e.State().TextColors;
    const std::vector<forms::Color> candidates(tc.begin(), tc.begin() + 7);
    const std::vector<int> n = inkByColour(e.Surface(), r.x1, lh * (row - 1), r.x2, lh * row, background, candidates);
    int best = -1, total = 0;
    for (size_t k = 0; k < n.size(); ++k) {
        total += n[k];
        // Classes 4 and 6 share one colour in the light scheme: the lower index stands for both.
        if (best < 0 || n[k] > n[size_t(best)])
            best = int(k);
    }
    return total >= 5 ? best : -1;
}

} // namespace

TEST(EditorPainter, RunsCarryTheirClassColours)
{
    auto e = shownEditor(10);
    const QString l1 = QStringLiteral("SELECT name FROM t -- the note");
    const QString l2 = QStringLiteral("WHERE x = 'some text' AND y = GETDATE()");
    e->Text(l1 + QStringLiteral("\r\n") + l2 + QStringLiteral("\r\n/* block\r\ncomment */ SELECT 1\r\n"));
    const auto &tc = e->State().TextColors;

    struct Case {
        int row;
        QString line, part;
        int cls;
    };
    const std::vector<Case> cases = {
        {1, l1, QStringLiteral("SELECT"), 1},      {1, l1, QStringLiteral("-- the note"), 4},
        {2, l2, QStringLiteral("'some text'"), 3}, {2, l2, QStringLiteral("AND"), 5},
        {2, l2, QStringLiteral("GETDATE"), 2},     {3, QStringLiteral("/* block"), QStringLiteral("/* block"), 6},
        {4, QStringLiteral("comment */ SELECT 1"), QStringLiteral("comment */"), 6},
    };
    for (const Case &c : cases) {
        const forms::Color back = c.row == e->State().CurRow ? e->State().CurLineBack : e->State().BackColors[0];
        const int expected = c.cls == 6 ? 4 : c.cls; // the light scheme draws classes 4 and 6 alike
        EXPECT_EQ(inkClass(*e, c.row, runOf(*e, c.line, c.part), back), expected) << c.part.toStdString();
    }
    EXPECT_EQ(tc[4], tc[6]);
    // Plain text is drawn in the plain colour.
    EXPECT_EQ(inkClass(*e, 1, runOf(*e, l1, QStringLiteral("name")), e->State().CurLineBack), 0);
    EXPECT_EQ(inkClass(*e, 2, runOf(*e, l2, QStringLiteral("x")), e->State().BackColors[0]), 0);
}

TEST(EditorPainter, MarkWalkAndCarriedClass)
{
    auto e = shownEditor(10);
    e->Clear();
    const QString run1 = QStringLiteral("ab") + ClassMark(2) + QStringLiteral("cd") + EndMark() + QStringLiteral("ef");
    const QString run2 = QStringLiteral("gh") + ClassMark(2) + QStringLiteral("ij");
    e->StoreLine(run1);
    EXPECT_EQ(e->State().LexState, 33);
    e->StoreLine(run2);
    EXPECT_EQ(e->State().LexState, 35); // the run stays open
    e->StoreLine(QStringLiteral("klmn"));
    EXPECT_EQ(e->Lines().state(3), 35);
    e->Redraw();

    const forms::Color white = e->State().BackColors[0];
    const forms::Color cur = e->State().CurLineBack;
    const QString plain1 = QStringLiteral("abcdef");
    EXPECT_EQ(inkClass(*e, 1, runOf(*e, plain1, QStringLiteral("ab")), cur), 0);
    EXPECT_EQ(inkClass(*e, 1, runOf(*e, plain1, QStringLiteral("cd")), cur), 2);
    EXPECT_EQ(inkClass(*e, 1, runOf(*e, plain1, QStringLiteral("ef")), cur), 0);
    EXPECT_EQ(inkClass(*e, 3, runOf(*e, QStringLiteral("klmn"), QStringLiteral("klmn")), white), 2);
    EXPECT_EQ(e->GetLineText(1, false), plain1);
}

TEST(EditorPainter, HiddenStateWordDrawsNoText)
{
    auto e = shownEditor(10);
    e->Text(QStringLiteral("first\r\nsecond line\r\nthird\r\n"));
    e->Lines().setState(2, 0x500);
    e->State().LexState = 77;
    e->Painter().DrawRow(2, 2, e->State().BackColors[0]);
    EXPECT_EQ(e->State().LexState, 77);
    const double lh = e->State().LineHeight;
    const std::vector<int> ink = inkByColour(e->Surface(), 0, lh, e->Surface()->ScaleWidth(), 2 * lh,
                                             e->State().BackColors[0], {e->State().TextColors[0]});
    EXPECT_EQ(ink[0], 0);
    // The background and the gutter cell are painted.
    EXPECT_EQ(pixel(e->Gutter(), 30, lh + 30), forms::ResolveColor(e->State().BackColors[3]));
}

TEST(EditorPainter, CurrentAndMarkedRowBackgrounds)
{
    auto e = shownEditor(10);
    e->Text(QStringLiteral("abc\r\ndef\r\nabc\r\n"));
    const auto &bc = e->State().BackColors;
    const double lh = e->State().LineHeight;
    const double farX = e->Surface()->ScaleWidth() - 300; // right of any text
    auto rowPixel = [&](int row) { return pixel(e->Surface(), farX, lh * (row - 1) + lh / 2); };

    // Without the focus: fill 7 and outline 8, whatever CurLineBack is.
    e->State().HasFocus = false;
    e->Painter().DrawRow(1, 1, e->State().CurLineBack);
    EXPECT_EQ(rowPixel(1), bc[7]);
    EXPECT_EQ(pixel(e->Surface(), farX, 0), bc[8]);
    // With the focus: CurLineBack and the marker in the gutter.
    e->State().HasFocus = true;
    e->Painter().DrawRow(1, 1, e->State().CurLineBack);
    EXPECT_EQ(rowPixel(1), e->State().CurLineBack);
    const std::vector<int> marker = inkByColour(e->Gutter(), 0, 0, e->Gutter()->ScaleWidth(), lh, bc[3],
                                                {forms::RGB(255, 214, 0)});
    EXPECT_GT(marker[0], 5);

    // A marked line: back 4; as the current row with the focus back 5; without the focus the current-row fill.
    e->Lines().setState(2, e->Lines().state(2) | LineMarkBit);
    e->Painter().DrawRow(2, 2, bc[0]);
    EXPECT_EQ(rowPixel(2), bc[4]);
    e->Painter().DrawRow(2, 2, e->State().CurLineBack);
    EXPECT_EQ(rowPixel(2), bc[5]);
    e->State().HasFocus = false;
    e->Painter().DrawRow(2, 2, e->State().CurLineBack);
    EXPECT_EQ(rowPixel(2), bc[7]);
}

TEST(EditorPainter, SelectionBandGeometry)
{
    auto e = shownEditor(10);
    e->Text(QStringLiteral("l1\r\nl2\r\nl3\r\nl4\r\nabcdef\r\nabcdef\r\nabcdef\r\nl8\r\n"));
    auto &s = e->State();
    s.SelStartLine = 5;
    s.SelStartCol = 3;
    s.SelEndLine = 7;
    s.SelEndCol = 1;
    e->Redraw();
    const forms::Color sel = s.BackColors[6];
    const forms::Color white = s.BackColors[0];
    const double lh = s.LineHeight;
    const double w = e->Surface()->ScaleWidth();
    auto at = [&](double x, int row) { return pixel(e->Surface(), x, lh * (row - 1) + 15); };

    const double start5 = 15 + e->Surface()->TextWidth(QStringLiteral(" ab"));
    EXPECT_EQ(at(start5 - 30, 5), white);
    EXPECT_EQ(at(start5 + 30, 5), sel);
    EXPECT_EQ(at(w - 30, 5), sel);
    EXPECT_EQ(at(30, 6), sel);
    EXPECT_EQ(at(w - 30, 6), sel);
    const double end7 = 15 + e->Surface()->TextWidth(QStringLiteral(" "));
    EXPECT_EQ(at(end7 - 30, 7), sel);
    EXPECT_EQ(at(end7 + 30, 7), white);
    EXPECT_EQ(at(w - 30, 7), white);
    EXPECT_EQ(at(w - 30, 8), white);
}

TEST(EditorPainter, EndOfTextBarAndPicture)
{
    auto e = shownEditor(10);
    const double lh = e->State().LineHeight;
    e->Text(QStringLiteral("only\r\n"));
    // The current row's marker covers the gutter cell; drawn as a normal row the bar shows.
    e->Painter().DrawRow(1, 1, e->State().BackColors[0]);
    EXPECT_EQ(pixel(e->Gutter(), 75, lh / 3 + 15), 0xFF00FFu);
    EXPECT_EQ(e->State().EndPicX, 0);
    EXPECT_EQ(e->State().EndPicY, 0);

    e->Text(QStringLiteral("one\r\ntwo\r\nthree\r\n"));
    EXPECT_EQ(pixel(e->Gutter(), 75, 2 * lh + lh / 3 + 15), 0xFF00FFu);
    EXPECT_EQ(pixel(e->Gutter(), 75, lh + lh / 3 + 15), forms::ResolveColor(e->State().BackColors[3]));
    const auto &sf = e->Surfaces();
    EXPECT_DOUBLE_EQ(e->State().EndPicY, 2 * lh + 3 * lh);
    EXPECT_DOUBLE_EQ(e->State().EndPicX, (e->Surface()->ScaleWidth() - sf.img1W) / 2);
    // The picture is drawn there: its pixels differ from the white background.
    const std::vector<int> ink = inkByColour(e->Surface(), e->State().EndPicX, e->State().EndPicY,
                                             e->State().EndPicX + sf.img1W, e->State().EndPicY + sf.img1H,
                                             e->State().BackColors[0], {forms::RGB(70, 110, 200)});
    EXPECT_GT(ink[0], 10);

    // Repainting the last row draws the same picture, not one darkened over the old.
    const QRect area(forms::TwipsToPixels(e->State().EndPicX), forms::TwipsToPixels(e->State().EndPicY),
                     forms::TwipsToPixels(sf.img1W), forms::TwipsToPixels(sf.img1H));
    const QImage before = e->Surface()->Image().copy(area);
    for (int i = 0; i < 5; ++i)
        e->Painter().DrawRow(3, 3, e->State().BackColors[0]);
    EXPECT_EQ(e->Surface()->Image().copy(area), before);
}

TEST(EditorPainter, TexturedModeAboveTwelveAndAHalfPoints)
{
    auto e = shownEditor(6);
    e->Text(QStringLiteral("first\r\nsecond\r\nthird\r\n"));
    const auto &sf = e->Surfaces();
    EXPECT_EQ(sf.pic3Tag, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(e->Surface()->FontSize(), 10.5); // 10 points never survive a full repaint

    e->FontSize(14);
    EXPECT_EQ(sf.pic3Tag, QStringLiteral("14"));
    const QImage canvas = sf.pic2->Image();
    e->Redraw();
    EXPECT_EQ(sf.pic3Tag, QStringLiteral("14"));
    EXPECT_TRUE(sf.pic2->Image() == canvas); // built once per size
    const double lh = e->State().LineHeight;
    const double farX = e->Surface()->ScaleWidth() - 300;
    // A plain row shows the texture; the current row is filled.
    const forms::Color plain = pixel(e->Surface(), farX, lh + lh / 2);
    EXPECT_NE(plain, 0xFFFFFFu);
    EXPECT_EQ(pixel(e->Surface(), farX, lh / 2), e->State().CurLineBack);

    e->FontSize(12);
    EXPECT_EQ(sf.pic3Tag, QStringLiteral("0"));
    EXPECT_EQ(pixel(e->Surface(), farX, e->State().LineHeight * 1.5), 0xFFFFFFu);
}

TEST(EditorPainter, ColourSchemesRepaint)
{
    auto e = shownEditor(6);
    e->Text(QStringLiteral("select 1\r\nselect 2\r\n"));
    const double lh = e->State().LineHeight;
    const double farX = e->Surface()->ScaleWidth() - 300;
    bool refresh = true;
    e->ColorSchema(2, refresh);
    EXPECT_EQ(pixel(e->Surface(), farX, lh * 1.5), 0x000000u);
    EXPECT_EQ(e->State().CurLineBack, 0x755555u);
    e->ColorSchema(7, refresh);
    EXPECT_EQ(pixel(e->Surface(), farX, lh * 1.5), 0xFFFFFFu);

    // With the setting "USER" the light scheme takes the file's colours; the dark one does not.
    const QString def = ProgramFolder::file(QStringLiteral("\\ColorSch.def"));
    testsupport::writeFile(def, QStringLiteral("%1\r\n11255\r\n").arg(QString(60, QLatin1Char(' '))).toUtf8());
    SetColorSchemeSetting(QStringLiteral("USER"));
    e->ColorSchema(1, refresh);
    EXPECT_EQ(e->State().CurLineBack, 255u);
    e->State().HasFocus = true;
    e->Painter().DrawRow(e->State().CurRow, e->State().CurLine, e->State().CurLineBack);
    EXPECT_EQ(pixel(e->Surface(), farX, lh / 2), 255u);
    e->ColorSchema(2, refresh);
    EXPECT_EQ(e->State().CurLineBack, 0x755555u);
    SetColorSchemeSetting(QString());
    QFile::remove(def);
}

TEST(EditorPainter, SetColorOfTheSchemeEditorBuild)
{
    auto e = shownEditor(6, ControlBuild::SchemeEditor);
    e->Text(QStringLiteral("select a\r\nselect b\r\n"));
    const auto before = e->State().BackColors;
    const auto beforeText = e->State().TextColors;
    struct Bad {
        qint32 idx, code;
    };
    for (Bad b : {Bad{13, 1}, Bad{-1, 1}, Bad{11, 0}, Bad{-1, 0}}) {
        qint32 idx = b.idx, code = b.code, colour = 0x123456;
        EXPECT_TRUE(e->SetColor(idx, code, colour).startsWith(QLatin1String("Error:"))) << b.idx << " " << b.code;
    }
    EXPECT_EQ(e->State().BackColors, before);
    EXPECT_EQ(e->State().TextColors, beforeText);

    qint32 idx = 1, code = 1, colour = 0x123456;
    EXPECT_EQ(e->SetColor(idx, code, colour), QStringLiteral("OK"));
    EXPECT_EQ(e->State().CurLineBack, 0x123456u);
    idx = 12; // background slots go up to 12
    EXPECT_EQ(e->SetColor(idx, code, colour), QStringLiteral("OK"));
    idx = 10, code = 0, colour = 0x0000FF;
    EXPECT_EQ(e->SetColor(idx, code, colour), QStringLiteral("OK"));
    idx = 1, colour = 0x0000FF; // keywords red
    e->SetColor(idx, code, colour);
    const double lh = e->State().LineHeight;
    const Span kw = runOf(*e, QStringLiteral("select b"), QStringLiteral("select"));
    const std::vector<int> ink = inkByColour(e->Surface(), kw.x1, lh, kw.x2, 2 * lh, e->State().BackColors[0],
                                             {beforeText[1], 0x0000FF});
    EXPECT_GT(ink[1], 5);
    EXPECT_EQ(ink[0], 0);

    // Other builds refuse the member.
    ucEditor wb;
    idx = 1, code = 1;
    EXPECT_TRUE(wb.SetColor(idx, code, colour).startsWith(QLatin1String("Error:")));
}

TEST(EditorPainter, HelpViewerTitleAndPictureLines)
{
    auto e = shownEditor(10, ControlBuild::HelpViewer);
    int done = 0;
    QObject::connect(e.get(), &ucEditor::TextDone, [&] { ++done; });
    e->Text(QStringLiteral("$TIT My title\r\n$IMG none.png\r\n$SET x=1\r\n"));
    EXPECT_EQ(done, 0);
    ASSERT_EQ(e->ListCount(), 7);
    EXPECT_EQ(e->List(1), QChar(7) + QStringLiteral("My title"));
    EXPECT_EQ(e->List(2), QString(QChar(6)));
    EXPECT_EQ(e->List(3), QChar(6) + QStringLiteral("none.png"));
    EXPECT_EQ(e->List(6), QString(QChar(6)));
    EXPECT_EQ(e->List(7), QStringLiteral("$SET x=1"));
    // The title is drawn on its own background.
    const double lh = e->State().LineHeight;
    EXPECT_GT(countColour(e->Surface(), 0, 0, e->Surface()->ScaleWidth(), lh, 0xB7FBD3), 20);
    // Script words are coloured.
    EXPECT_EQ(inkClass(*e, 7, runOf(*e, QStringLiteral("$SET x=1"), QStringLiteral("$SET")), e->State().BackColors[0]),
              1);
}

TEST(EditorPainter, HelpViewerLinkLineWhenLocked)
{
    auto e = shownEditor(10, ControlBuild::HelpViewer);
    e->Locked = true;
    e->Text(QStringLiteral("plain\r\n<HREF=page.nlg>Caption\r\nafter\r\n"));
    // The link shows its caption only, in the keyword colour; the next line keeps its own colouring.
    const double lh = e->State().LineHeight;
    const Span cap = runOf(*e, QStringLiteral("Caption"), QStringLiteral("Caption"));
    EXPECT_EQ(inkClass(*e, 2, cap, e->State().BackColors[0]), 1);
    EXPECT_EQ(e->Lines().kind(3), 33);
    EXPECT_EQ(inkClass(*e, 3, runOf(*e, QStringLiteral("after"), QStringLiteral("after")), e->State().BackColors[0]), 0);
    // Unlocked, the line is drawn as it is stored.
    e->Locked = false;
    e->Redraw();
    const std::vector<int> ink = inkByColour(e->Surface(), runOf(*e, QStringLiteral("<HREF"), QStringLiteral("<")).x1,
                                             lh, runOf(*e, QStringLiteral("<HREF"), QStringLiteral("<")).x2, 2 * lh,
                                             e->State().BackColors[0], {e->State().TextColors[2]});
    EXPECT_GT(ink[0], 2);
}

TEST(EditorPainter, TextAfterATabStandsWhereTheCaretMeasuresIt)
{
    auto e = shownEditor(6);
    const QString line = QStringLiteral("SELECT\tabc");
    e->Text(QStringLiteral("x\r\n") + line + QStringLiteral("\r\n"));
    auto *s = e->Surface();
    const double lh = e->State().LineHeight;
    const double gapFrom = s->TextWidth(QStringLiteral(" SELECT")) + 15;
    const double textFrom = s->TextWidth(QStringLiteral(" SELECT\t"));
    const double textTo = s->TextWidth(QStringLiteral(" SELECT\tabc"));
    ASSERT_GT(textFrom - gapFrom, 150);
    const auto &tc = e->State().TextColors;
    const std::vector<int> gap = inkByColour(s, gapFrom, lh, textFrom - 15, 2 * lh, e->State().BackColors[0], {tc[0], tc[1]});
    EXPECT_EQ(gap[0] + gap[1], 0);
    EXPECT_EQ(inkClass(*e, 2, Span{textFrom, textTo}, e->State().BackColors[0]), 0);
    // The caret before "a" stands at the start of the drawn "abc".
    e->SelStart(3 + 7);
    EXPECT_EQ(e->State().CaretX, forms::TwipsToPixels(textFrom));
}

TEST(EditorPainter, HelpViewerBackgroundAndPictureLines)
{
    auto save = [](const QString &rel, const QColor &c, QSize size) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(c);
        const QString path = ProgramFolder::file(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(img.save(path));
    };
    save(QStringLiteral("\\BackGrnd\\paper.png"), QColor(0, 0, 200), QSize(40, 20));
    save(QStringLiteral("\\BackGrnd\\pics\\shot.png"), QColor(200, 0, 0), QSize(60, 30));

    auto e = shownEditor(12, ControlBuild::HelpViewer);
    e->Text(QStringLiteral("$BCK paper.png\r\nfirst\r\n$IMG shot.png\r\nlast\r\n"));
    EXPECT_EQ(e->ListCount(), 6);
    const double lh = e->State().LineHeight;
    const double w = e->Surface()->ScaleWidth();
    const forms::Color paper = forms::RGB(0, 0, 200);
    // The tiled picture covers the surface, under the rows and below the text.
    EXPECT_EQ(pixel(e->Surface(), w - 100, lh / 2), paper);
    EXPECT_EQ(pixel(e->Surface(), w - 100, 10 * lh), paper);
    EXPECT_EQ(pixel(e->Surface(), 100, 11 * lh), paper);
    // The picture line shows its picture four rows high, centred.
    const double s = 4 * lh / (30 * 15.0);
    const double left = forms::CLng((w - 60 * 15.0 * s) / 2);
    EXPECT_EQ(pixel(e->Surface(), left + 60 * 15.0 * s / 2, lh + 2 * lh), forms::RGB(200, 0, 0));
    EXPECT_EQ(pixel(e->Surface(), left - 100, lh + 2 * lh), paper);
}
