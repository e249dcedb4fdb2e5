// Layout, paging, row moves, the vertical scroll handler and its throttle, the caret in pixels and the timers.
#include "controls/editor/EditorCaret.h"
#include "controls/tests/editor_test_support.h"
#include "platform/forms/System.h"

#include <QScrollBar>
#include <QSignalSpy>

using namespace editor;
using namespace edtest;

namespace {
void hide(ucEditor &e, int from, int to)
{
    for (int i = from; i <= to; ++i)
        e.Lines().setState(i, 0x300); // folded away
}
} // namespace

TEST(EditorScroll, VisibleRowsNeverOverlapTheScrollBar)
{
    ucEditor probe;
    const double lh = rowHeight(probe);
    struct Case {
        double avail; // twips for rows: H - 200
        int rows;
    };
    // 3 rows and a pixel; 2.6 rows rounds to 3 and drops to 2; a pixel short of 3 rows.
    for (const Case &c : std::vector<Case>{{3 * lh + 15, 3}, {2.6 * lh, 2}, {3 * lh - 15, 2}, {7.45 * lh, 7}}) {
        ucEditor e;
        const int h = int(std::ceil((200 + c.avail) / 15));
        e.resize(400, h);
        e.show();
        QApplication::processEvents();
        const double H = h * 15.0;
        EXPECT_EQ(e.State().VisibleRows, c.rows) << c.avail / lh;
        EXPECT_LE(c.rows * lh, H - 200);
        EXPECT_DOUBLE_EQ(e.State().LineHeight, lh);
    }
}

TEST(EditorScroll, GutterAndHorizontalOffset)
{
    auto e = shownEditor(6);
    const double lh = e->State().LineHeight;
    EXPECT_EQ(e->Gutter()->width(), forms::TwipsToPixels(lh + 80));
    EXPECT_EQ(e->Surface()->x(), e->Gutter()->width());
    e->Text(QString(200, QLatin1Char('x')) + QStringLiteral("\r\n"));
    e->HScrollBar()->setValue(5);
    const double off = e->Surface()->TextWidth(QStringLiteral("AAAAA"));
    // Surface x = 0 lies five widths of "A" left of the gutter's edge; the surface itself is the shown part only.
    EXPECT_EQ(forms::TwipsToPixels(e->Painter().SurfaceLeft()), forms::TwipsToPixels(e->Gutter()->ScaleWidth() - off));
    EXPECT_EQ(e->Surface()->x(), e->Gutter()->width());
    EXPECT_EQ(e->Surface()->ViewLeft(), off);
    EXPECT_EQ(e->Surface()->x() + e->Surface()->width(), e->Surface()->parentWidget()->width());
    // The scroll bars sit right of and below the rows.
    EXPECT_EQ(e->VScroll()->geometry().left(), e->Surface()->parentWidget()->width());
    EXPECT_EQ(e->HScrollBar()->geometry().top(), e->Surface()->height());
}

TEST(EditorScroll, PageDownAndPageUpCounts)
{
    auto e = shownEditor(20);
    e->Text(numberedLines(100));
    QSignalSpy click(e.get(), &ucEditor::Click);
    e->PageDown();
    EXPECT_EQ(e->State().TopLine, 20); // down by VisibleRows - 1
    EXPECT_EQ(e->ListIndex(), 20);
    EXPECT_EQ(e->State().CurRow, 1);
    EXPECT_EQ(e->VScroll()->value(), 19);
    e->PageUp();
    EXPECT_EQ(e->State().TopLine, 2); // up by VisibleRows - 2
    EXPECT_EQ(e->ListIndex(), 2);
    EXPECT_EQ(click.count(), 2);
    // Hidden lines are skipped by the count.
    hide(*e, 5, 9);
    e->SetStrPos(1);
    e->PageDown();
    EXPECT_EQ(e->State().TopLine, 25);

    // Nothing happens when the line VisibleRows - 2 below the top is the last one or beyond.
    e->Text(numberedLines(19));
    e->PageDown();
    EXPECT_EQ(e->State().TopLine, 1);
    EXPECT_EQ(e->ListIndex(), 1);
    e->PageUp(); // already at the top
    EXPECT_EQ(e->State().TopLine, 1);
}

TEST(EditorScroll, RowMovesAtTheEdges)
{
    auto e = shownEditor(5);
    e->Text(numberedLines(12));
    QSignalSpy click(e.get(), &ucEditor::Click);
    e->MoveCaretUp(); // top row, top line 1: nothing
    EXPECT_EQ(e->ListIndex(), 1);
    EXPECT_EQ(click.count(), 0);
    for (int i = 0; i < 4; ++i)
        e->MoveCaretDown();
    EXPECT_EQ(e->State().CurRow, 5);
    EXPECT_EQ(e->State().TopLine, 1);
    e->MoveCaretDown(); // from the last row the view scrolls
    EXPECT_EQ(e->State().TopLine, 2);
    EXPECT_EQ(e->State().CurRow, 5);
    EXPECT_EQ(e->ListIndex(), 6);
    EXPECT_EQ(e->VScroll()->value(), 1);
    EXPECT_EQ(click.count(), 5);
    // The new current line is highlighted on the last row.
    const double lh = e->State().LineHeight;
    EXPECT_EQ(pixel(e->Surface(), e->Surface()->ScaleWidth() - 200, 4 * lh + lh / 2),
              e->State().HasFocus ? e->State().CurLineBack : e->State().BackColors[7]);

    e->SetStrPos(2);
    EXPECT_EQ(e->State().CurRow, 1);
    e->MoveCaretUp(); // top row, top line 2: the view moves up one line
    EXPECT_EQ(e->State().TopLine, 1);
    EXPECT_EQ(e->State().CurRow, 1);
    EXPECT_EQ(e->ListIndex(), 1);
}

TEST(EditorScroll, PositioningKeepsOrMovesTheView)
{
    auto e = shownEditor(10);
    e->Text(numberedLines(50));
    e->SetStrPos(4);
    EXPECT_EQ(e->State().TopLine, 1);
    EXPECT_EQ(e->State().CurRow, 4);
    e->SetStrPos(30);
    EXPECT_EQ(e->State().TopLine, 28);
    EXPECT_EQ(e->State().CurRow, 3);
    EXPECT_EQ(e->VScroll()->value(), 27);
    e->SetStrPos(2);
    EXPECT_EQ(e->State().TopLine, 1);
    EXPECT_EQ(e->State().CurRow, 2);
    EXPECT_EQ(e->SetStrPos(99), 0); // outside: nothing
    EXPECT_EQ(e->ListIndex(), 2);
}

TEST(EditorScroll, VerticalScrollHandler)
{
    auto e = shownEditor(8);
    e->Text(numberedLines(60));
    QSignalSpy click(e.get(), &ucEditor::Click);
    e->State().LastUpScrollTick = forms::GetTickCount() - 1000;
    e->VScroll()->setValue(20);
    EXPECT_EQ(e->State().TopLine, 21);
    EXPECT_EQ(e->ListIndex(), 21);
    EXPECT_EQ(click.count(), 1);

    // Within 70 ms a value above 4 is dropped; 4 and below are carried out.
    e->VScroll()->setValue(10);
    EXPECT_EQ(e->State().TopLine, 21);
    e->VScroll()->setValue(3);
    EXPECT_EQ(e->State().TopLine, 4);
    e->VScroll()->setValue(2);
    EXPECT_EQ(e->State().TopLine, 3);

    // One line down keeps the caret on its text line, a row higher.
    e->SetStrPos(5); // row 3 after positioning
    const int line = e->ListIndex();
    const int row = e->State().CurRow;
    e->State().LastUpScrollTick = forms::GetTickCount() - 1000;
    e->VScroll()->setValue(e->State().TopLine);
    EXPECT_EQ(e->ListIndex(), line);
    EXPECT_EQ(e->State().CurRow, row - 1);

    // Dragging the thumb notifies nobody.
    const int before = click.count();
    e->State().ScrollByThumb = true;
    e->NotifyClick();
    e->State().ScrollByThumb = false;
    EXPECT_EQ(click.count(), before);
}

TEST(EditorScroll, ScrollingUpOverHiddenLines)
{
    auto e = shownEditor(8);
    e->Text(numberedLines(40));
    hide(*e, 5, 9);
    e->SetStrPos(12); // top line 10
    ASSERT_EQ(e->State().TopLine, 10);
    e->State().LastUpScrollTick = forms::GetTickCount() - 1000;
    e->VScroll()->setValue(8);
    EXPECT_EQ(e->State().TopLine, 4);
    int l = 4;
    EXPECT_EQ(e->NextVisibleLine(l), 10);
    l = 10;
    EXPECT_EQ(e->PrevVisibleLine(l), 4);
    l = -1;
    EXPECT_EQ(e->NextVisibleLine(l), 41);
}

TEST(EditorScroll, CaretStandsWhereTheTextEnds)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("select a\r\nfrom table_name\r\nx\r\n"));
    auto *s = e->Surface();
    EXPECT_EQ(EditorCaret::Owner(), s);
    EXPECT_TRUE(EditorCaret::IsShown());
    EXPECT_EQ(e->State().CaretX, forms::TwipsToPixels(s->TextWidth(QStringLiteral(" "))));
    EXPECT_EQ(e->State().CaretY, 0);
    EXPECT_EQ(EditorCaret::Geometry(),
              QRect(e->State().CaretX, 0, 2, forms::TwipsToPixels(s->TextHeight(QStringLiteral("A")))));

    e->SelStart(10 + 4); // line 2, column 5
    EXPECT_EQ(e->State().CaretCol, 5);
    EXPECT_EQ(e->State().CaretX, forms::TwipsToPixels(s->TextWidth(QStringLiteral(" from"))));
    EXPECT_EQ(e->State().CaretY, forms::TwipsToPixels(s->TextHeight(QStringLiteral("A"))));
    EXPECT_EQ(EditorCaret::Geometry().topLeft(), QPoint(e->State().CaretX, e->State().CaretY));

    // A column before the start means the end of the line.
    e->State().CaretCol = 0;
    e->PlaceCaret();
    EXPECT_EQ(e->State().CaretCol, 16);
    e->State().CaretCol = 40;
    e->PlaceCaret();
    EXPECT_EQ(e->State().CaretCol, 16);

    // A selection hides the caret; without one it shows again.
    e->State().SelStartLine = e->State().SelEndLine = 2;
    e->State().SelStartCol = 1, e->State().SelEndCol = 3;
    e->PlaceCaret();
    EXPECT_FALSE(EditorCaret::IsShown());
    e->ClearSelection();
    e->PlaceCaret();
    EXPECT_TRUE(EditorCaret::IsShown());
    EXPECT_EQ(EditorCaret::Geometry().topLeft(), QPoint(e->State().CaretX, e->State().CaretY));
}

TEST(EditorScroll, KeepingTheCaretColumnVisible)
{
    auto e = shownEditor(6, ControlBuild::Workbench, 300);
    const QString longLine = QString(150, QLatin1Char('w'));
    e->Text(longLine + QStringLiteral("\r\n"));
    e->State().CaretCol = 120;
    e->ScrollToCaretColumn();
    const int pos = e->HScrollBar()->value();
    EXPECT_GT(pos, 0);
    EXPECT_EQ(pos % 10, 0);
    // The caret lies inside the visible part of the surface.
    const int left = forms::TwipsToPixels(e->Surface()->ViewLeft());
    EXPECT_GE(e->State().CaretX, left);
    EXPECT_LT(e->State().CaretX, left + e->Surface()->width());
    // Near the start of the line the view goes back to 0.
    e->State().CaretCol = 1;
    e->ScrollToCaretColumn();
    EXPECT_EQ(e->HScrollBar()->value(), 0);
}

namespace {
// Records the quick search that the gesture timer starts.
class SearchWatcher : public ucEditor {
public:
    using ucEditor::ucEditor;
    int searched = 0;
    void QuickSearch(int code) override { searched = code; }
};
} // namespace

TEST(EditorScroll, Timers)
{
    auto e = shownEditorOf<SearchWatcher>(6);
    e->Text(numberedLines(20));
    EXPECT_EQ(e->AutoScrollTimer()->interval(), 80);
    EXPECT_EQ(e->GestureTimer()->interval(), 400);
    EXPECT_EQ(e->CaretTimer()->interval(), 150);
    EXPECT_FALSE(e->AutoScrollTimer()->isActive());
    EXPECT_FALSE(e->GestureTimer()->isActive());
    EXPECT_FALSE(e->CaretTimer()->isActive());

    // The delayed caret placement puts the caret at the selection's moving end and stops.
    e->SetStrPos(3);
    e->State().SelActiveCol = 4;
    e->CaretTimer()->start();
    QTRY_VERIFY(!e->CaretTimer()->isActive());
    EXPECT_EQ(e->State().CaretCol, 4);

    // The gesture timer hands its word to the quick search once and stops.
    e->Tmr1Tag = QStringLiteral("line");
    e->GestureTimer()->start();
    QTRY_VERIFY(!e->GestureTimer()->isActive());
    EXPECT_EQ(e->State().FindText, QStringLiteral("line"));
    EXPECT_EQ(e->Tmr1Tag, QStringLiteral("*"));
    EXPECT_EQ(e->searched, 15002);
}
