// The grid's model reads a large result in blocks as the view asks for rows, and stops at the record limit.
#include "workbench/tests/grid_fixture.h"

#include "workbench/grid/RecordsetModel.h"

#include <QScrollBar>
#include <QTableView>

namespace {

class GridModel : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        // 10,000 rows: every number from 1 to 10,000, with a NULL in every tenth.
        side.Execute(QStringLiteral("create table tens (d int)"));
        side.Execute(QStringLiteral("insert into tens select 0 union all select 1 union all select 2 union all select 3 "
                                    "union all select 4 union all select 5 union all select 6 union all select 7 "
                                    "union all select 8 union all select 9"));
        side.Execute(QStringLiteral("create table many (id int, note varchar(10))"));
        // Each of the four cross-joined copies of tens gives one decimal digit, so ids run from
        // 0+1 to 9999+1 with each appearing once; note is NULL where the units digit a.d is 0, so
        // for ids 1, 11, 21 and so on.
        side.Execute(QStringLiteral("insert into many select a.d + 10*b.d + 100*c.d + 1000*e.d + 1, "
                                    "case when a.d = 0 then null else 'n' end from tens a, tens b, tens c, tens e"));
        // The create and insert results are not checked one by one; this single check on the side
        // session's errors covers all four statements.
        ASSERT_TRUE(side.Errors().isEmpty()) << side.Errors().toStdString();
    }

    // Ordering by id puts id i+1 at row i, which the checks on row 0 and row 9999 rely on.
    ado::Recordset open() { return side.Execute(QStringLiteral("select id, note from many order by id")); }
};

TEST_F(GridModel, ReadsOneBlockAtFirstAndTheRestAsTheViewScrolls)
{
    grid::RecordsetModel model;
    // With 0 as the limit, the test expects all 10,000 rows to be counted but only one block to be
    // read.
    model.setRecordset(open(), 0);
    EXPECT_EQ(model.FetchedRows(), grid::RecordsetModel::BlockRows);
    EXPECT_EQ(model.rowCount(), grid::RecordsetModel::BlockRows);
    EXPECT_EQ(model.RecordCount(), 10000);
    EXPECT_TRUE(model.canFetchMore());
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("1"));
    // Row 0 is id 1, whose units digit is 0, so its note is NULL.
    EXPECT_FALSE(model.data(model.index(0, 1)).isValid()); // NULL shows as nothing

    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    QScrollBar *bar = view.verticalScrollBar();
    // Scrolling to the bottom of the first block makes the view ask the model for one more block.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(model.FetchedRows(), 2 * grid::RecordsetModel::BlockRows) << "one more block for one scroll to the end";

    model.FetchUpTo(9999);
    EXPECT_EQ(model.FetchedRows(), 10000);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.data(model.index(9999, 0)).toString(), QStringLiteral("10000"));
    model.fetchMore(); // nothing more: no change
    EXPECT_EQ(model.rowCount(), 10000);
}

TEST_F(GridModel, RecordLimitEndsTheReadingWithinABlock)
{
    grid::RecordsetModel model;
    // 300 is not a whole number of blocks, so the limit ends the read partway through one.
    model.setRecordset(open(), 300);
    model.FetchUpTo(100000);
    EXPECT_EQ(model.FetchedRows(), 300);
    EXPECT_EQ(model.RecordCount(), 300);
    EXPECT_FALSE(model.canFetchMore());

    // A second setRecordset replaces the first result, and a limit of 10 leaves nothing more to
    // fetch.
    model.setRecordset(open(), 10);
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_FALSE(model.canFetchMore());
}

TEST_F(GridModel, AClosedRecordSetIsAnEmptyGrid)
{
    grid::RecordsetModel model;
    model.setRecordset(open(), 0);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(model.RecordCount(), 0);
    EXPECT_FALSE(model.canFetchMore());
    // A cell outside the now empty model gives an invalid value.
    EXPECT_FALSE(model.Value(5, 5).isValid());
}

} // namespace
