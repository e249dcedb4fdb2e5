// The DTS tool's grids: header rows with their own column layouts, hidden columns, ColumnOnOff, and the
// column border dragged with the mouse.
#include "controls/listbox/DtsGrid.h"
#include "controls/tests/listbox2_fixture.h"

using namespace listbox2test;

namespace {

// Hd begins a grid header row; E1 separates the layout entries that follow "[[" in a header.
const QString Hd(QChar(7));
const QString E1(QChar(1));
// Each entry is a flag letter and a width in twips; an F entry is hidden. The final T0 entry
// closes the layout.
const QString Layout = QStringLiteral("\tT2000,F1500,T3000,T0");

TEST(DtsGridLayouts, HeaderRowsBringTheirLayouts)
{
    // The part from "[[" on is cut off the stored header. Its entries T2000, F1500 and T3000
    // become the layout, with a leading tab, commas between them and a final T0.
    const listbox::GridHeader h = listbox::LoadGridHeader(
        Hd + QStringLiteral("A\tB\tC[[\tT2000") + E1 + QStringLiteral("F1500") + E1 + QStringLiteral("T3000"),
        QStringLiteral("\tT10,T0"));
    EXPECT_EQ(h.stored, Hd + QStringLiteral("A\tB\tC"));
    EXPECT_EQ(h.layout, Layout);
    const listbox::GridHeader plain = listbox::LoadGridHeader(Hd + QStringLiteral("A\tB"), QStringLiteral("\tT10,T0"));
    EXPECT_EQ(plain.stored, Hd + QStringLiteral("A\tB"));
    // Without "[[" the header keeps all its text, and the fallback layout passed in is used.
    EXPECT_EQ(plain.layout, QStringLiteral("\tT10,T0"));
    // "[[" as the first character is no column layout.
    EXPECT_EQ(listbox::LoadGridHeader(QStringLiteral("[[x"), QStringLiteral("f")).layout, QStringLiteral("f"));

    const QStringList layouts{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    struct Case {
        int code;
        QString layout;
    };
    // Code 33 picks the first layout, 34 the second and 35 the third. Codes 32 and 36 fall back to
    // the first.
    for (const Case &c : QList<Case>{{33, QStringLiteral("1")}, {34, QStringLiteral("2")}, {35, QStringLiteral("3")},
                                     {36, QStringLiteral("1")}, {32, QStringLiteral("1")}})
        EXPECT_EQ(listbox::LayoutOfRow(layouts, c.code, QStringLiteral("mode")), c.layout) << c.code;
    // With no layouts at all, the mode string passed in is returned.
    EXPECT_EQ(listbox::LayoutOfRow({}, 35, QStringLiteral("mode")), QStringLiteral("mode"));
}

TEST(DtsGridLayouts, ColumnsToggleAndHiddenOnesTakeNoRoom)
{
    struct Case {
        int nCol;
        QString out;
    };
    // Entry nCol, counted from 0, has its T and F swapped. An index outside the four entries gives
    // an empty string.
    for (const Case &c : QList<Case>{{0, QStringLiteral("\tF2000,F1500,T3000,T0")},
                                     {1, QStringLiteral("\tT2000,T1500,T3000,T0")},
                                     {2, QStringLiteral("\tT2000,F1500,F3000,T0")},
                                     {3, QStringLiteral("\tT2000,F1500,T3000,F0")},
                                     {4, QString()},
                                     {-1, QString()}})
        EXPECT_EQ(listbox::ToggleColumn(Layout, c.nCol), c.out) << c.nCol;

    // The hidden second cell sits at 2000, and the third cell starts there too, since a hidden
    // column takes no width.
    const listbox::GridPlan g = listbox::PlanLayoutRow(QStringLiteral(" a\tb\tc"), Layout);
    ASSERT_EQ(g.cells.size(), 3);
    EXPECT_EQ(g.cells.at(1).column, 2000);
    EXPECT_TRUE(g.cells.at(1).hidden);
    EXPECT_EQ(g.cells.at(2).column, 2000) << "the third cell starts where the hidden one would";
    EXPECT_FALSE(g.cells.at(2).hidden);
    // The edges are running sums of the shown widths: 2000, 2000 again for the hidden 1500, 5000
    // after the 3000, and 5000 for T0.
    EXPECT_EQ(listbox::LayoutEdges(Layout), (QList<double>{2000, 2000, 5000, 5000}));
    // More cells than entries: the rest stays in the last cell; a row of 100,000 separators stays linear.
    EXPECT_EQ(listbox::PlanLayoutRow(QStringLiteral(" a\tb\tc\td\te"), Layout).cells.last().text, QStringLiteral("d\te"));
    // 100,000 tabs still give only four cells, one per entry.
    EXPECT_EQ(listbox::PlanLayoutRow(QString(100000, u'\t'), Layout).cells.size(), 4);
}

TEST(DtsGridLayouts, BorderFoundWithinNinetyTwipsAndWidthsAtLeastEighty)
{
    struct Case {
        double x;
        double scroll;
        bool found;
        double left;
        int entry;
    };
    // 2050 and 1911 lie within 89 twips of the edge at 2000 and hit it; 1910 and 5090 are 90 away
    // and miss. 4911 hits 5000, whose column starts at 2000. entryPos is the index of the width's
    // first digit in the layout string: 2 for "2000" and 14 for "3000". With scroll 1000, x 1050
    // reaches 2050, and left is reported as 0 minus 1000.
    const QList<Case> cases{
        {2050, 0, true, 0, 2},       {1911, 0, true, 0, 2},        {1910, 0, false, 0, 0},
        {3000, 0, false, 0, 0},      {4911, 0, true, 2000, 14},    {5090, 0, false, 0, 0},
        {1050, 1000, true, -1000, 2},
    };
    for (const Case &c : cases) {
        const listbox::BorderHit hit = listbox::FindBorder(Layout, c.x, c.scroll);
        EXPECT_EQ(hit.found, c.found) << c.x;
        if (c.found) {
            EXPECT_EQ(hit.left, c.left) << c.x;
            EXPECT_EQ(hit.entryPos, c.entry) << c.x;
        }
    }
    // The new width is x minus left. 2010 minus 2000 is 10, which is raised to 80; 2500.4 gives
    // 2500; 900 replaces 100.
    EXPECT_EQ(listbox::ResizeColumn(Layout, 14, 2000, 2010), QStringLiteral("\tT2000,F1500,T80,T0"));
    EXPECT_EQ(listbox::ResizeColumn(Layout, 2, 0, 2500.4), QStringLiteral("\tT2500,F1500,T3000,T0"));
    EXPECT_EQ(listbox::ResizeColumn(QStringLiteral("\tT100"), 2, 0, 900), QStringLiteral("\tT900"));
}

// ---- the DTS tool's build on a real control ----

class DtsGridTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        list = std::make_unique<ucListBox>(nullptr, ControlBuild::DtsTool);
        list->resize(560, 300);
        // This layout serves the header row that has no "[[", the second grid's.
        list->sGrid(QStringLiteral("\t3000,6000"));
        list->Text(Lines({
            Hd + QStringLiteral("Name\tWWWWWW\tC[[\tT2000") + E1 + QStringLiteral("F1500") + E1 + QStringLiteral("T3000"),
            QStringLiteral("a\tWWWWWW\ti"),
            QStringLiteral("b\tWWWWWW\ti"),
            Hd + QStringLiteral("Step\tState"),
            QStringLiteral("s1\tdone"),
            Hd + QStringLiteral("Time\tText[[\tT1500") + E1 + QStringLiteral("T4000"),
            QStringLiteral("t1\tstarted"),
        }));
        list->show();
        showFocused();
    }
    // Dark pixels of row `row` between two x positions (twips).
    int darkIn(int row, double x1, double x2) const
    {
        const QImage &img = pic()->Image();
        const double rh = list->state().RowHeight;
        int n = 0;
        // Only rows of pixels at least two pixels inside the row's top and bottom are counted.
        for (int y = forms::TwipsToPixels(rh * (row - 1)) + 2; y < forms::TwipsToPixels(rh * row) - 2; ++y)
            for (int x = forms::TwipsToPixels(x1); x < forms::TwipsToPixels(x2); ++x)
                n += qGray(img.pixel(x, y)) < 100;
        return n;
    }
};

TEST_F(DtsGridTest, ThreeGridsLoadWithTheirLayoutsAndLevels)
{
    const listbox::ListState &st = list->state();
    ASSERT_EQ(st.GridLayouts.size(), 3);
    EXPECT_EQ(st.GridLayouts.at(0), Layout);
    // The positions 3000 and 6000 become two widths of 3000, followed by T0.
    EXPECT_EQ(st.GridLayouts.at(1), QStringLiteral("\tT3000,T3000,T0")) << "the column layout given to sGrid";
    EXPECT_EQ(st.GridLayouts.at(2), QStringLiteral("\tT1500,T4000,T0"));
    EXPECT_EQ(st.lines.line(1), Hd + QStringLiteral("Name\tWWWWWW\tC"));
    // Each header row starts a new level: the first grid's rows have code 33, the second's 34 and
    // the third's 35.
    const QList<int> codes{33, 33, 33, 34, 34, 35, 35};
    for (int i = 1; i <= codes.size(); ++i)
        EXPECT_EQ(list->LineCode(i), codes.at(i - 1)) << i;
    // The hidden column's text is not drawn: right of the third cell's short text the row stays empty.
    const double third = 2000 + 100 + pic()->TextWidth(QStringLiteral("i")) + 60;
    const double wide = 2000 + 100 + pic()->TextWidth(QStringLiteral("WWWWWW"));
    EXPECT_EQ(darkIn(3, third, wide), 0);

    int nRow = 1;
    int nCol = 1;
    // ColumnOnOff takes row and column by reference. Row 1 is the first grid's header, and column
    // 1 is its hidden second column.
    list->ColumnOnOff(nRow, nCol);
    EXPECT_EQ(st.GridLayouts.at(0), QStringLiteral("\tT2000,T1500,T3000,T0"));
    EXPECT_GT(darkIn(3, third, wide), 0) << "the column shows again";
    nRow = 4;
    // Row 4 is the second grid's header, and row 0 is outside the list; neither changes the first
    // grid's layout.
    list->ColumnOnOff(nRow, nCol);
    nRow = 0;
    list->ColumnOnOff(nRow, nCol);
    EXPECT_EQ(st.GridLayouts.at(0), QStringLiteral("\tT2000,T1500,T3000,T0"));

    // A new text starts without grids.
    list->Text(Lines({QStringLiteral("x\ty")}));
    EXPECT_TRUE(st.GridLayouts.isEmpty());
}

TEST_F(DtsGridTest, CellUnderTheMouseCountsOnlyShownColumns)
{
    // The third cell starts at 2000 twips: the hidden second column takes no room.
    click(at(3000, rowMid(3)));
    EXPECT_EQ(list->ListIndex(), 3);
    EXPECT_EQ(list->state().SelCol, 2);
    EXPECT_EQ(list->state().SelCellText, QStringLiteral("i"));
    click(at(1000, rowMid(3)));
    EXPECT_EQ(list->state().SelCol, 0);
    // A row of the third grid uses that grid's columns.
    click(at(1700, rowMid(7)));
    EXPECT_EQ(list->ListIndex(), 7);
    EXPECT_EQ(list->state().SelCol, 1);
    EXPECT_EQ(list->state().SelCellText, QStringLiteral("started"));
}

TEST_F(DtsGridTest, DraggingAHeaderBorderSetsTheWidth)
{
    list->SetStrPos(3);
    const double y = rowMid(1);
    const double border = 2000;
    // Hovering near the border shows the sizing arrow.
    QTest::mouseMove(pic(), at(border + 30, y));
    EXPECT_EQ(pic()->cursor().shape(), Qt::SizeHorCursor);
    // A press on the header row leaves the current line.
    QTest::mousePress(pic(), Qt::LeftButton, {}, at(border + 30, y));
    EXPECT_EQ(list->ListIndex(), 3);
    // The first argument is the button state: 1 keeps dragging, and 0 ends the drag and hides the
    // guide.
    ui().MouseMove(1, 0, border + 30, y);
    ASSERT_NE(ui().guideLine(), nullptr);
    EXPECT_TRUE(ui().guideLine()->isVisible());
    ui().MouseMove(1, 0, 2600, y);
    // The guide line follows the pointer, converted from twips to pixels.
    EXPECT_EQ(ui().guideLine()->x(), forms::TwipsToPixels(2600));
    QTest::mouseRelease(pic(), Qt::LeftButton, {}, at(2600, y));
    ui().MouseMove(0, 0, 2600, y);
    EXPECT_FALSE(ui().guideLine()->isVisible());
    // The dragged border belongs to the first column, which starts at 0, so its width becomes
    // 2600.
    EXPECT_EQ(list->state().GridLayouts.at(0), QStringLiteral("\tT2600,F1500,T3000,T0"));

    // Dragged almost onto the column's left edge: the column keeps 80 twips.
    QTest::mouseMove(pic(), at(2600 + 20, y));
    ui().MouseMove(1, 0, 2620, y);
    ASSERT_TRUE(ui().guideLine()->isVisible());
    // x 30 is less than 80 past the column's left edge at 0, so the width is held at 80.
    ui().MouseMove(1, 0, 30, y);
    ui().MouseMove(0, 0, 30, y);
    EXPECT_EQ(list->state().GridLayouts.at(0), QStringLiteral("\tT80,F1500,T3000,T0"));

    // Away from a border, or over a data row, the pointer is the default one.
    QTest::mouseMove(pic(), at(1000, y));
    EXPECT_NE(pic()->cursor().shape(), Qt::SizeHorCursor);
    // The pointer is 30 twips from the new border at 80, but row 2 is a data row, so no sizing
    // arrow appears.
    QTest::mouseMove(pic(), at(80 + 30, rowMid(2)));
    EXPECT_NE(pic()->cursor().shape(), Qt::SizeHorCursor);
}

} // namespace
