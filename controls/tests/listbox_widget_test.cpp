// The list control as a real widget under the offscreen platform: what it draws where, scrolling, paging and
// line movement, layout snapping.
#include "controls/listbox/LineStore.h"
#include "controls/ucListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace listbox;
using forms::Color;
using forms::RGB;

namespace {

QString numbered(int n, const QString &prefix = QStringLiteral("line "))
{
    QString s;
    for (int i = 1; i <= n; ++i)
        s += prefix + QString::number(i) + QStringLiteral("\r\n");
    return s;
}

class ListWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = std::make_unique<ucListBox>();
        list->resize(420, 300);
    }

    // Shows the control with the focus on its surface.
    void showFocused()
    {
        list->show();
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
        list->surface()->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(list->state().bHasFocus);
    }

    // Shows the control, exactly `rows` rows high.
    void setRows(int rows)
    {
        list->show();
        list->resize(420, forms::TwipsToPixels(list->state().RowHeight) * rows);
        ASSERT_EQ(list->state().nRows, rows);
    }

    double rowTop(int row) const { return list->state().RowHeight * (row - 1); }
    double rowMid(int row) const { return rowTop(row) + list->state().RowHeight / 2; }
    Color at(double x, double y) const { return list->surface()->Point(x, y); }
    // The colour far right in a row, where no text reaches.
    Color rowBack(int row) const { return at(list->state().RowWidth - 60, rowMid(row)); }

    // Pixels of a row's text area that are close to a colour.
    int pixelsNear(int row, Color target, int tolerance = 60) const
    {
        const QImage &img = list->surface()->Image();
        const int top = forms::TwipsToPixels(rowTop(row));
        const int bottom = forms::TwipsToPixels(rowTop(row + 1));
        const int left = forms::TwipsToPixels(list->state().TextLeft) + 2;
        int n = 0;
        for (int y = top; y < bottom && y < img.height(); ++y) {
            for (int x = left; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (std::abs(c.red() - forms::RedOf(target)) + std::abs(c.green() - forms::GreenOf(target))
                        + std::abs(c.blue() - forms::BlueOf(target))
                    < tolerance)
                    ++n;
            }
        }
        return n;
    }

    std::unique_ptr<ucListBox> list;
};

} // namespace

TEST_F(ListWidgetTest, LevelColoursOfAnOutlinedSqlText)
{
    showFocused();
    list->sGrid(QStringLiteral("SQL"));
    list->Text(QStringLiteral("x\r\nBEGIN\r\nwork here\r\n  BEGIN\r\n  deeper\r\n  END\r\nEND\r\n"));
    // Line 3 sits at level 34 (blue), line 5 at 35 (green); line 1 at 33 (black) and no blue or green in it.
    EXPECT_GT(pixelsNear(3, RGB(0, 0, 255)), 10);
    EXPECT_GT(pixelsNear(5, RGB(0, 128, 0)), 10);
    EXPECT_EQ(pixelsNear(5, RGB(0, 0, 255), 40), 0);
    EXPECT_EQ(pixelsNear(1, RGB(0, 0, 255), 40), 0);
    EXPECT_GT(pixelsNear(1, RGB(0, 0, 0)), 5);
}

TEST_F(ListWidgetTest, CurrentSelectedAndPlainRowBackgrounds)
{
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(numbered(6));
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(rowBack(1), RGB(160, 255, 220));
    EXPECT_EQ(rowBack(2), RGB(255, 255, 255));
    // The margin strip with its edge line.
    EXPECT_EQ(at(list->state().TextLeft / 2, rowMid(4)), forms::ResolveColor(forms::vb3DLight));
    EXPECT_EQ(at(list->state().TextLeft, rowMid(4)), RGB(0, 0, 0));

    list->SetPocket(3, true);
    list->SetPocket(1, true);
    list->RedrawPage();
    EXPECT_EQ(rowBack(3), RGB(192, 192, 192)); // selected, plain
    EXPECT_EQ(rowBack(1), RGB(128, 128, 128)); // selected and current

    // Without the focus the current row is light green and still carries the marker.
    list->ClearSelection();
    list->SetStrPos(2);
    list->surface()->clearFocus();
    QApplication::processEvents();
    ASSERT_FALSE(list->state().bHasFocus);
    EXPECT_EQ(rowBack(2), RGB(210, 255, 230));
    const QImage &img = list->surface()->Image();
    bool marker = false;
    for (int x = 0; x < forms::TwipsToPixels(list->state().TextLeft); ++x) {
        const QColor c = img.pixelColor(x, forms::TwipsToPixels(rowMid(2)));
        if (c.green() > 90 && c.red() < 60)
            marker = true;
    }
    EXPECT_TRUE(marker);
}

TEST_F(ListWidgetTest, LastRowCarriesTheEndDash)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(numbered(3));
    const double dashY = rowTop(3) + list->state().RowHeight / 1.3;
    EXPECT_EQ(at(list->state().TextLeft / 2, dashY), RGB(128, 128, 128));
    EXPECT_NE(at(list->state().TextLeft / 2, rowTop(2) + list->state().RowHeight / 1.3), RGB(128, 128, 128));
}

TEST_F(ListWidgetTest, GridRowsHeaderAndCellBorders)
{
    showFocused();
    list->sGrid(QStringLiteral("\t2000,4000"));
    list->Text(QStringLiteral("\x07Name\tType\tSize\r\nalpha\tint\t4\r\nbeta\tchar\t\r\n"));
    // A header as the first line: the current line moves down to the first data row.
    EXPECT_EQ(list->ListIndex(), 2);
    // Column lines at the given positions on every row.
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(at(2000, rowMid(row)), RGB(0, 0, 0)) << row;
        EXPECT_EQ(at(4000, rowMid(row)), RGB(0, 0, 0)) << row;
    }
    // Header: button-face background, no cell frame across its top.
    EXPECT_EQ(at(3000, rowMid(1) + 30), forms::ResolveColor(forms::vbButtonFace));
    // Data rows are framed: the top edge of the last row is black across its cells.
    EXPECT_EQ(at(3000, rowTop(3)), RGB(0, 0, 0));
    // The first cell of the current row is the selected cell.
    EXPECT_EQ(list->state().SelCellText, QStringLiteral("alpha"));
    EXPECT_EQ(list->state().LastCell, 2);
    EXPECT_FALSE(list->columnBar()->isHidden());
    // Text of the selected cell is white on black.
    EXPECT_GT(pixelsNear(2, RGB(0, 0, 0)), 40);

    // The horizontal bar shifts every cell by 50 twips a step.
    list->horizontalBar()->setMaximum(10);
    list->horizontalBar()->setValue(3);
    EXPECT_EQ(at(4000 - 150, rowMid(3)), RGB(0, 0, 0));
    EXPECT_NE(at(4000, rowMid(3)), RGB(0, 0, 0)); // the empty last cell: nothing drawn there now
}

TEST_F(ListWidgetTest, BackgroundGradientStaysWithinEachChannel)
{
    list->iColor = RGB(250, 250, 250);
    list->sGrid(QStringLiteral("TEXT"));
    auto *pic = list->surface();
    pic->Cls();
    const double w = pic->ScaleWidth();
    list->painter().RectPic(0, 0, w, pic->ScaleHeight(), 1);
    const double stepWidth = forms::CLng(w / (w < 7000 ? 48 : 44));
    // Right edge 22 below the base colour, from the 28th strip on 20 above, clamped at 255 in every channel.
    EXPECT_EQ(at(w - stepWidth / 2, 300), RGB(228, 228, 228));
    EXPECT_EQ(at(w - 28 * stepWidth - stepWidth / 2, 300), RGB(255, 255, 255));

    list->iColor = RGB(0, 10, 200);
    pic->Cls();
    list->painter().RectPic(0, 0, w, pic->ScaleHeight(), 1);
    EXPECT_EQ(at(w - stepWidth / 2, 300), RGB(0, 0, 178));
    EXPECT_EQ(at(w - 28 * stepWidth - stepWidth / 2, 300), RGB(20, 30, 220));

    // iColor 0: plain white rows.
    list->iColor = 0;
    list->Text(numbered(3));
    EXPECT_EQ(rowBack(2), RGB(255, 255, 255));
}

TEST_F(ListWidgetTest, SetStrPosPlacesTheLine)
{
    setRows(30);
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(numbered(1000));
    list->SetStrPos(10);
    EXPECT_EQ(list->state().iTopLine, 1);
    EXPECT_EQ(list->state().iCurRow, 10);
    EXPECT_EQ(list->verticalBar()->value(), 0);
    list->SetStrPos(10, true);
    EXPECT_EQ(list->state().iTopLine, 8);
    EXPECT_EQ(list->state().iCurRow, 3);
    EXPECT_EQ(list->verticalBar()->value(), 7);
    list->SetStrPos(500);
    EXPECT_EQ(list->state().iTopLine, 498);
    // bScroll: positions only, nothing redrawn or scrolled.
    list->SetStrPos(700, false, true);
    EXPECT_EQ(list->ListIndex(), 700);
    EXPECT_EQ(list->verticalBar()->value(), 497);
    list->SetStrPos(0);
    list->SetStrPos(1001);
    EXPECT_EQ(list->ListIndex(), 700);
    list->GoHome();
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(list->state().iBackLine, 700);
}

TEST_F(ListWidgetTest, PagingMovesByRowsLessOneAndTwo)
{
    setRows(20);
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(numbered(1000));
    QSignalSpy click(list.get(), &ucListBox::Click);
    list->PageForward();
    EXPECT_EQ(list->state().iTopLine, 20);
    EXPECT_EQ(list->ListIndex(), 20);
    EXPECT_EQ(list->verticalBar()->value(), 19);
    list->PageBack();
    EXPECT_EQ(list->state().iTopLine, 2);
    EXPECT_EQ(list->ListIndex(), 2);
    list->PageBack();
    EXPECT_EQ(list->state().iTopLine, 1);
    list->PageBack(); // at the top: nothing
    EXPECT_EQ(list->state().iTopLine, 1);
    EXPECT_EQ(click.count(), 3);

    // Less than a page left: PageForward does nothing.
    list->SetStrPos(990);
    const int top = list->state().iTopLine;
    list->PageForward();
    EXPECT_EQ(list->state().iTopLine, top);
}

TEST_F(ListWidgetTest, LineMovementScrollsAtTheEdges)
{
    setRows(10);
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(numbered(50));
    QSignalSpy click(list.get(), &ucListBox::Click);
    // Down to the last full row: the row behind the horizontal bar scrolls the page one line.
    for (int i = 0; i < 8; ++i)
        list->LineDown();
    EXPECT_EQ(list->ListIndex(), 9);
    EXPECT_EQ(list->state().iTopLine, 1);
    list->LineDown();
    EXPECT_EQ(list->ListIndex(), 10);
    EXPECT_EQ(list->state().iTopLine, 2);
    EXPECT_EQ(list->state().iCurRow, 9);
    EXPECT_EQ(click.count(), 9);

    // LineUp on the top row with the top line 5: the page goes back a line, the current row stays 1.
    list->SetStrPos(7, true);
    EXPECT_EQ(list->state().iTopLine, 5);
    list->LineUp();
    list->LineUp();
    EXPECT_EQ(list->state().iCurRow, 1);
    list->LineUp();
    EXPECT_EQ(list->state().iTopLine, 4);
    EXPECT_EQ(list->ListIndex(), 4);
    EXPECT_EQ(list->state().iCurRow, 1);

    // Hidden lines are skipped.
    list->SetStrPos(20, true);
    for (int i = 21; i <= 23; ++i)
        list->state().lines.setWord(i, 34 | HiddenFlag);
    list->LineDown();
    EXPECT_EQ(list->ListIndex(), 24);
    list->LineUp();
    EXPECT_EQ(list->ListIndex(), 20);

    // While the thumb is dragged no Click is raised.
    click.clear();
    list->state().bNoClickEvent = true;
    list->LineDown();
    list->state().bNoClickEvent = false;
    EXPECT_EQ(click.count(), 0);

    // At the last line LineDown does nothing.
    list->SetStrPos(50);
    list->LineDown();
    EXPECT_EQ(list->ListIndex(), 50);
}

TEST_F(ListWidgetTest, VerticalBarPutsTheExpectedLineOnTop)
{
    setRows(20);
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(numbered(300));
    QScrollBar *vs = list->verticalBar();
    QSignalSpy click(list.get(), &ucListBox::Click);
    vs->setValue(1); // one line down: line 2 on top, the current line scrolled out
    EXPECT_EQ(list->state().iTopLine, 2);
    EXPECT_EQ(list->ListIndex(), 2);
    QTest::qWait(80);
    vs->setValue(100);
    EXPECT_EQ(list->state().iTopLine, 101);
    EXPECT_EQ(list->ListIndex(), 101);
    EXPECT_EQ(click.count(), 2);
    // A second change within 70 ms is dropped.
    vs->setValue(150);
    EXPECT_EQ(list->state().iTopLine, 101);

    // One line down keeps the same current line one row higher.
    QTest::qWait(80);
    list->SetStrPos(110, true);
    const int row = list->state().iCurRow;
    QTest::qWait(80);
    vs->setValue(vs->value() + 1);
    EXPECT_EQ(list->ListIndex(), 110);
    EXPECT_EQ(list->state().iCurRow, row - 1);

    // Scrolling up over a folded block lands on its visible head.
    QTest::qWait(80);
    for (int i = 41; i <= 60; ++i)
        list->state().lines.setWord(i, 34 | HiddenFlag);
    list->state().lines.setWord(40, 34 | HeadFlag | FoldFlag);
    list->SetStrPos(63, true);
    ASSERT_EQ(list->state().iTopLine, 61);
    QTest::qWait(80);
    vs->setValue(50);
    EXPECT_EQ(list->state().iTopLine, 40);
    EXPECT_EQ(list->ListIndex(), 40);
    EXPECT_EQ(vs->value(), 39);
}

TEST_F(ListWidgetTest, HeightSnapsToWholeRowsHalfToEven)
{
    list->show();
    // Find a font whose row is an even number of pixels, so that half rows are whole pixels.
    int rowPx = 0;
    for (int size = 8; size <= 16; ++size) {
        list->FontSize(size);
        rowPx = forms::TwipsToPixels(list->state().RowHeight);
        if (rowPx % 2 == 0)
            break;
    }
    ASSERT_EQ(rowPx % 2, 0);
    const struct {
        double rows;
        int snapped;
    } cases[] = {{10.4, 10}, {10.5, 10}, {11.5, 12}, {9.6, 10}};
    for (const auto &c : cases) {
        list->resize(300, int(c.rows * rowPx));
        EXPECT_EQ(list->state().nRows, c.snapped) << c.rows;
        EXPECT_EQ(list->height(), c.snapped * rowPx) << c.rows;
    }
}

TEST_F(ListWidgetTest, FontSizeKeepsTheCurrentLine)
{
    setRows(20);
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(numbered(200));
    list->SetStrPos(120, true);
    const double rowBefore = list->state().RowHeight;
    list->FontSize(list->FontSize() + 6);
    EXPECT_GT(list->state().RowHeight, rowBefore);
    EXPECT_EQ(list->ListIndex(), 120);
    EXPECT_EQ(list->FontSize(), 16);
}

TEST_F(ListWidgetTest, AppendedLinesFillTheirRows)
{
    list->sGrid(QStringLiteral("SQL"));
    list->AddStr(QStringLiteral("BEGIN"));
    list->AddStr(QStringLiteral("SELECT 1"));
    list->AddStr(QStringLiteral("END"));
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->state().iTopLine, 1);
    EXPECT_EQ(list->verticalBar()->maximum(), 3);
    // The first appended line is the current row; the second is drawn on row 2 in its level colour.
    EXPECT_EQ(rowBack(1), RGB(210, 255, 230));
    EXPECT_GT(pixelsNear(2, RGB(0, 0, 255)), 10);
    EXPECT_EQ(rowBack(3), RGB(255, 255, 255));
}

TEST_F(ListWidgetTest, TreeRowsShowExpanderBoxes)
{
    list->sGrid(QStringLiteral("TREE"));
    list->show();
    list->Text(QStringLiteral("root\r\n+open\r\n++inside\r\n+closed\r\n++hidden\r\n"));
    // "open" has a hidden child: collapsed, the box shows a plus; rows of hidden lines are not drawn.
    EXPECT_EQ(list->NextVisibleLine(2), 4);
    const double boxLeftGuess = list->state().TextLeft + list->surface()->TextWidth(QString(7, u' ')) + 2;
    // The box's left edge is drawn in the row's level colour (level 34: blue).
    bool edge = false;
    for (double x = boxLeftGuess - 30; x <= boxLeftGuess + 30; x += 15) {
        if (at(x, rowMid(2)) == RGB(0, 0, 255))
            edge = true;
    }
    EXPECT_TRUE(edge);
}

TEST_F(ListWidgetTest, MarkUpAsDrawn)
{
    showFocused();
    list->sGrid(QStringLiteral("SQL"));
    list->Text(QStringLiteral("first\r\n::Chapter\r\n<HREF=page.nlg>Open the page\r\nx = 1 -- note here\r\n"));
    // Title: navy, from 20 blanks in.
    EXPECT_GT(pixelsNear(2, RGB(0, 0, 128), 40), 10);
    // Link caption: light blue, starting at 500 twips.
    EXPECT_GT(pixelsNear(3, RGB(0, 0, 255), 40), 10);
    bool blueLeftOf500 = false;
    const QImage &img = list->surface()->Image();
    for (int y = forms::TwipsToPixels(rowTop(3)); y < forms::TwipsToPixels(rowTop(4)); ++y) {
        for (int x = forms::TwipsToPixels(list->state().TextLeft) + 1; x < forms::TwipsToPixels(500) - 1; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                blueLeftOf500 = true;
        }
    }
    EXPECT_FALSE(blueLeftOf500);
    // Comment: grey.
    EXPECT_GT(pixelsNear(4, RGB(151, 151, 151), 30), 10);
    EXPECT_EQ(pixelsNear(1, RGB(151, 151, 151), 30), 0);
}

TEST_F(ListWidgetTest, DrawRowAtKeepsToTheSurface)
{
    list->show();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(QStringLiteral("a\r\nb\r\nc\r\n"));
    list->SetPocket(3, true);
    list->DrawRowAt(0, 3, 0xFFFFFF); // row 0 counts as row 1
    EXPECT_EQ(rowBack(1), RGB(192, 192, 192));
    const Color before = rowBack(2);
    list->DrawRowAt(2, 4, 0xFFFFFF); // past the list: nothing
    list->DrawRowAt(list->state().nRows + 1, 1, 0xFFFFFF);
    EXPECT_EQ(rowBack(2), before);
}

TEST_F(ListWidgetTest, EndPictureIsDrawnBelowTheLastRow)
{
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QDir().mkpath(ProgramFolder::path() + QStringLiteral("/Pictures"));
    ASSERT_TRUE(red.save(ProgramFolder::path() + QStringLiteral("/Pictures/endpic.png")));
    list->show();
    list->sGrid(QStringLiteral("TEXT"));
    // Without a parenthesis, or with it first, nothing is loaded.
    list->SetPicture(QStringLiteral("endpic.png"));
    list->SetPicture(QStringLiteral("(4,4)"));
    EXPECT_EQ(list->state().EndPicTag, 0);
    EXPECT_TRUE(list->state().EndPicture.isNull());
    list->SetPicture(QStringLiteral(" endpic.png (4, 8)"));
    EXPECT_EQ(list->state().EndPicTag, 1);
    list->Text(QStringLiteral("one\r\ntwo\r\n"));
    const auto &st = list->state();
    EXPECT_EQ(st.EndPicTag, 2);
    const double sw = list->surface()->ScaleWidth();
    EXPECT_DOUBLE_EQ(st.EndPicWidth, sw / 4);
    EXPECT_DOUBLE_EQ(st.EndPicHeight, sw / 8);
    EXPECT_DOUBLE_EQ(st.EndPicX, (sw - sw / 4) / 2);
    EXPECT_DOUBLE_EQ(st.EndPicY, rowTop(2) + 3 * st.RowHeight);
    EXPECT_EQ(at(st.EndPicX + st.EndPicWidth / 2, st.EndPicY + st.EndPicHeight / 2), RGB(255, 0, 0));

    // Divisors below 1 keep the picture from being drawn; a missing file loads nothing.
    list->SetPicture(QStringLiteral("endpic.png(0.5,2)"));
    EXPECT_EQ(list->state().EndPicTag, 0);
    list->SetPicture(QStringLiteral("missing.png(2,2)"));
    EXPECT_TRUE(list->state().EndPicture.isNull());
}

TEST_F(ListWidgetTest, NarrowFileListHidesItsScrollBars)
{
    list->show();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    list->resize(screenWidth / 3 - 10, 200);
    list->sGrid(QStringLiteral("FILE"));
    list->Text(QStringLiteral("a.txt\r\nb.txt\r\n"));
    EXPECT_TRUE(list->horizontalBar()->isHidden());
    EXPECT_TRUE(list->verticalBar()->isHidden()); // every line fits
    // With more lines than rows the vertical bar stays.
    list->Text(numbered(200, QStringLiteral("file")));
    EXPECT_TRUE(list->horizontalBar()->isHidden());
    EXPECT_FALSE(list->verticalBar()->isHidden());
    // Outside FILE mode ofScroll does nothing.
    ucListBox other;
    other.show();
    other.resize(screenWidth / 3 - 10, 200);
    other.sGrid(QStringLiteral("TEXT"));
    other.Text(QStringLiteral("a\r\n"));
    EXPECT_FALSE(other.horizontalBar()->isHidden());
    EXPECT_FALSE(other.verticalBar()->isHidden());
}

TEST_F(ListWidgetTest, HtmlModeLoadsTheConvertedText)
{
    ucListBox::setHtmlConverter([](const QString &html) {
        return html.contains(QStringLiteral("<b>")) ? QStringLiteral("/+\\<b>\r\nbold/-\\\r\n") : html;
    });
    list->sGrid(QStringLiteral("HTML"));
    list->Text(QStringLiteral("<b>bold</b>"));
    ucListBox::setHtmlConverter(nullptr);
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->List(1), QStringLiteral("<b>"));
    EXPECT_EQ(list->LineCode(2), 34);
}

TEST(ListHelpViewerBuild, PlainRowsPageMarksAndPictureStyle)
{
    ucListBox viewer(nullptr, ControlBuild::HelpViewer);
    viewer.resize(400, 300);
    viewer.show();
    viewer.iColor = RGB(200, 220, 240);
    viewer.sGrid(QStringLiteral("TEXT"));
    viewer.Text(QStringLiteral("::Page\r\n/@2,back.jpg\r\nsome /!+\\bold/!-\\ text\r\nlast\r\n"));
    // The "/@" line sets the picture style and the font, and is not added.
    EXPECT_EQ(viewer.state().PictureStyle, 2);
    EXPECT_EQ(viewer.FontSize(), 11);
    ASSERT_EQ(viewer.ListCount(), 3);
    EXPECT_EQ(viewer.state().lines.line(2), QStringLiteral("some \x02" "bold/-\\/+\\ text"));
    EXPECT_EQ(viewer.List(2), QStringLiteral("some bold text"));
    // No gradient: a plain row is white whatever iColor says.
    const auto &st = viewer.state();
    EXPECT_EQ(viewer.surface()->Point(st.RowWidth - 60, st.RowHeight * 2.5), RGB(255, 255, 255));

    // A "/@" line anywhere but second is an ordinary line.
    viewer.Text(QStringLiteral("a\r\nb\r\n/@3\r\n"));
    EXPECT_EQ(viewer.ListCount(), 3);
}
