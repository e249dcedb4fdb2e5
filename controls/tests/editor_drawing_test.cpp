// Drawing long lines: the caret column against the horizontal offset, runs placed by the whole prefix's measure,
// a surface no wider than the window, ink that stays inside its row, and the load's carried line states.
#include "controls/editor/ColourMarks.h"
#include "controls/tests/editor_test_support.h"

#include <QResizeEvent>
#include <QScrollBar>

using namespace editor;
using namespace edtest;

namespace {

QString repeated(const QString &pattern, int length)
{
    QString s;
    s.reserve(length + pattern.size());
    while (s.size() < length)
        s += pattern;
    s.truncate(length);
    return s;
}

std::unique_ptr<ucEditor> sizedEditor(int width, int height, ControlBuild build = ControlBuild::Workbench)
{
    auto e = std::make_unique<ucEditor>(build);
    e->resize(width, height);
    e->show();
    QApplication::processEvents();
    return e;
}

// Pixels of a rectangle (twips, surface coordinates; the part the window shows) that differ from the colour.
int notColour(const forms::PictureBox *pb, double x1, double y1, double x2, double y2, forms::Color c)
{
    const QImage &img = pb->Image();
    const int left = forms::TwipsToPixels(pb->ViewLeft());
    const QRect r = QRect(QPoint(forms::TwipsToPixels(x1) - left, forms::TwipsToPixels(y1)),
                          QPoint(forms::TwipsToPixels(x2) - left - 1, forms::TwipsToPixels(y2) - 1))
                        .intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (forms::FromQColor(img.pixelColor(x, y)) != forms::ResolveColor(c))
                ++n;
    return n;
}

} // namespace

TEST(EditorDrawing, EndThenTypingOnALineLongerThanTheViewAppendsAtTheEnd)
{
    // Font sizes where ten letters "A" measured at once round differently from one "A" times ten, and line
    // lengths through a whole ten-column step from the sizes reported.
    struct Case {
        int width;
        double fontSize;
        int length;
        const char *pattern;
    };
    for (const Case &c : std::vector<Case>{{640, 10, 740, "abcdefghij"},
                                           {1200, 10, 206, "abcdefghij"},
                                           {640, 20, 740, "abcdefghij"},
                                           {1200, 20, 206, "select a, b from t "},
                                           {640, 24, 740, "select a, b from t "},
                                           {1200, 24, 206, "abcdefghij"},
                                           {640, 10, 5000, "AAAAAAAAAA"}}) {
        auto e = sizedEditor(c.width, 300);
        e->FontSize(c.fontSize);
        for (int length = c.length; length < c.length + 20; ++length) {
            const QString line = repeated(QString::fromLatin1(c.pattern), length);
            e->Text(QStringLiteral("first\r\n") + line + QStringLiteral("\r\nlast\r\n"));
            caretTo(*e, 2, 1);
            e->Surface()->setFocus();
            QTest::keyClick(e->Surface(), Qt::Key_End);
            ASSERT_GT(e->HScrollBar()->value(), 0) << c.width << " " << length;
            QTest::keyClick(e->Surface(), 'x');
            const std::string at = QStringLiteral("%1 px, %2 pt, %3 characters").arg(c.width).arg(c.fontSize).arg(length).toStdString();
            EXPECT_EQ(e->List(2), line + QLatin1Char('x')) << at;
            EXPECT_EQ(e->State().CaretCol, length + 2) << at;
            // The caret shows on the part of the surface the window shows.
            const int viewLeft = forms::TwipsToPixels(e->Surface()->ViewLeft());
            EXPECT_GE(e->State().CaretX, viewLeft) << at;
            EXPECT_LE(e->State().CaretX, viewLeft + e->Surface()->width()) << at;
        }
    }
}

TEST(EditorDrawing, RunsOfALongColouredLineStandWhereTheWholePrefixMeasuresThem)
{
    const QString pattern = QStringLiteral("select a, b from t ");
    const QString line = repeated(pattern, 20000);
    auto e = sizedEditor(640, 300);
    e->Text(QStringLiteral("first\r\n") + line + QStringLiteral("\r\n"));
    caretTo(*e, 1, 1);
    const std::vector<forms::Color> inks = {e->State().TextColors[0], e->State().TextColors[1]};
    const double lh = e->State().LineHeight;
    const forms::PictureBox *pic = e->Surface();
    for (int scroll : {0, 1200, 9000}) {
        e->setHScrollValue(scroll);
        const double shownFrom = pic->ViewLeft();
        const double shownTo = pic->ScaleWidth();
        int checked = 0;
        for (qsizetype j = 0; j < line.size(); j += pattern.size()) {
            // "select" in the keyword colour, " a" after it in the plain colour, where the whole prefix ends.
            const double x0 = pic->TextWidth(QStringLiteral(" ") + line.left(j));
            const double x1 = pic->TextWidth(QStringLiteral(" ") + line.left(j + 6));
            const double x2 = pic->TextWidth(QStringLiteral(" ") + line.left(j + 8));
            if (x0 < shownFrom)
                continue;
            if (x2 > shownTo)
                break;
            const std::vector<int> word = inkByColour(pic, x0, lh, x1, 2 * lh, e->State().BackColors[0], inks);
            const std::vector<int> name = inkByColour(pic, x1, lh, x2, 2 * lh, e->State().BackColors[0], inks);
            EXPECT_GT(word[1], 10) << scroll << " at " << j;
            EXPECT_EQ(word[0], 0) << scroll << " at " << j;
            EXPECT_GT(name[0], 0) << scroll << " at " << j;
            EXPECT_EQ(name[1], 0) << scroll << " at " << j;
            ++checked;
        }
        EXPECT_GE(checked, 3) << scroll;
    }
}

TEST(EditorDrawing, TheSurfaceStaysAsWideAsTheWindowAtTheEndOfAVeryLongLine)
{
    const QString line = repeated(QStringLiteral("select a, b from t "), 100000);
    auto e = sizedEditor(640, 300);
    e->Text(line + QStringLiteral("\r\nnext\r\n"));
    caretTo(*e, 1, 1);
    e->Surface()->setFocus();
    QTest::keyClick(e->Surface(), Qt::Key_End);
    const forms::PictureBox *pic = e->Surface();
    EXPECT_GT(e->HScrollBar()->value(), 90000);
    EXPECT_LE(pic->width(), e->width());
    EXPECT_LE(pic->Image().width(), e->width());
    EXPECT_LE(pic->ScreenImage().width(), e->width());
    // The view shows the end of the line, drawn: ink just left of the caret, none right of the line's end.
    const double lh = e->State().LineHeight;
    const double end = pic->TextWidth(QStringLiteral(" ") + line);
    EXPECT_NEAR(forms::TwipsToPixels(end), e->State().CaretX, 1);
    EXPECT_GE(e->State().CaretX, forms::TwipsToPixels(pic->ViewLeft()));
    // (Two pixels off the row's edges, where an outline of the current row may run.)
    const forms::Color back = pic->Point(end + 60, lh / 2);
    EXPECT_GT(notColour(pic, end - 1500, 30, end, lh - 30, back), 20);
    EXPECT_EQ(notColour(pic, end + 60, 30, end + 1500, lh - 30, back), 0);
    // Typing there lands at the end and shows.
    QTest::keyClick(e->Surface(), 'q');
    EXPECT_EQ(e->List(1), line + QLatin1Char('q'));
    EXPECT_LE(pic->Image().width(), e->width());
    const double after = pic->TextWidth(QStringLiteral(" ") + line + QLatin1Char('q'));
    EXPECT_GT(notColour(pic, after - 150, 30, after, lh - 30, back), 0);
}

TEST(EditorDrawing, UnderscoresSurviveTheRowBelow)
{
    struct Case {
        ControlBuild build;
        double size;
    };
    // 10 points is drawn at 10.5 (14 pixels), where the font's "_" reaches below the row height.
    for (const Case &c : std::vector<Case>{{ControlBuild::Workbench, 10},
                                           {ControlBuild::Workbench, 12},
                                           {ControlBuild::CommandLibrary, 14},
                                           {ControlBuild::CommandLibrary, 20}}) {
        auto e = sizedEditor(640, 300, c.build);
        e->FontSize(c.size);
        e->Text(QStringLiteral("customer_total\r\nnext_row\r\nthird\r\n"));
        caretTo(*e, 3, 1);
        e->Redraw();
        const forms::PictureBox *pic = e->Surface();
        const double lh = e->State().LineHeight;
        const forms::Color back = e->State().BackColors[0];
        // The "_" is the only glyph between "customer" and "total": its ink must show inside row 1.
        const double x1 = pic->TextWidth(QStringLiteral(" customer"));
        const double x2 = pic->TextWidth(QStringLiteral(" customer_"));
        EXPECT_GT(notColour(pic, x1, 0, x2, lh, back), 0) << pic->FontSize();
        // Row 2 drawn again (the caret line moving over it) keeps row 1's underscore.
        caretTo(*e, 2, 1);
        caretTo(*e, 3, 1);
        EXPECT_GT(notColour(pic, x1, 0, x2, lh, back), 0) << pic->FontSize();
        const double y2 = pic->TextWidth(QStringLiteral(" next"));
        const double y3 = pic->TextWidth(QStringLiteral(" next_"));
        EXPECT_GT(notColour(pic, y2, lh, y3, 2 * lh, back), 0) << pic->FontSize();
    }
}

TEST(EditorDrawing, AResizeToTheSameSizeLeavesTheRowsAlone)
{
    auto e = sizedEditor(640, 300);
    e->Text(numberedLines(40));
    e->SetStrPos(20);
    const int top = e->State().TopLine;
    forms::PictureBox *pic = e->Surface();
    const double x = pic->TextWidth(QStringLiteral(" line 20")) + 600;
    const double y = e->State().LineHeight / 2;
    pic->PSet(x, y, 0x0000FF);
    QResizeEvent same(e->size(), e->size());
    QApplication::sendEvent(e.get(), &same);
    EXPECT_EQ(pic->Point(x, y), 0x0000FFu);
    EXPECT_EQ(e->State().TopLine, top);
    // A real change of size lays the rows out again and repaints them.
    e->resize(620, 300);
    QApplication::processEvents();
    EXPECT_NE(pic->Point(x, y), 0x0000FFu);
}

TEST(EditorDrawing, ALoadCarriesEachLinesEndStateToTheNextLine)
{
    const QStringList lines = {QStringLiteral("select a /* open"),  QStringLiteral("still comment"),
                               QStringLiteral("end */ x = 'abc"),   QStringLiteral("def"),
                               QStringLiteral("ghi' from t -- c"),  QStringLiteral(""),
                               QStringLiteral("/* a */ b /* c */"), QStringLiteral("done")};
    auto e = sizedEditor(640, 300);
    e->Text(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    ASSERT_EQ(e->ListCount(), lines.size());
    int state = StateNone;
    for (int i = 1; i <= e->ListCount(); ++i) {
        EXPECT_EQ(e->GetLineKind(i), state) << i;
        state = EndStateOf(e->Lines().text(i), e->GetLineKind(i));
    }
    EXPECT_EQ(e->GetLineKind(2), 39);
    EXPECT_EQ(e->GetLineKind(4), 36);
    EXPECT_EQ(e->GetLineKind(6), StateNone);
}

TEST(EditorDrawing, PlainTextOfAStoredLineDropsEveryMarkOnce)
{
    auto e = sizedEditor(640, 300);
    e->Text(QStringLiteral("x\r\n"));
    const QChar m(5);
    struct Case {
        QString stored, plain;
    };
    const QString mark2 = ClassMark(2);
    for (const Case &c : std::vector<Case>{
             {mark2 + QStringLiteral("ab") + EndMark() + QStringLiteral("c"), QStringLiteral("abc")},
             // A mark that the removal of another brings together is text.
             {QString(m) + mark2 + QStringLiteral("#2"), QString(m) + QStringLiteral("#2")},
             {QStringLiteral("a") + QString(m) + QStringLiteral("#"), QStringLiteral("a")},
             {QString(m) + QStringLiteral("#") + QString(m) + QStringLiteral("#1z"), QStringLiteral("#1z")},
         }) {
        e->Lines().setText(1, c.stored);
        EXPECT_EQ(e->GetLineText(1, false), c.plain);
    }
    // A long line of many runs comes back whole.
    const QString line = repeated(QStringLiteral("select a, b from t "), 100000);
    e->Text(line + QStringLiteral("\r\n"));
    EXPECT_EQ(e->GetLineText(1, false), line);
    EXPECT_EQ(e->Text(), line + QStringLiteral("\r\n"));
}
