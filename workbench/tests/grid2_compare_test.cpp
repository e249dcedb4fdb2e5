// The grid compare on texts made by the quiet row walk, as of_Ins makes them for both grids.
#include "workbench/tests/grid2_support.h"

#include "workbench/grid/GridCompare.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {
// Expected texts are built with this because every line the walk and the compare write ends in a
// carriage return and line feed.
const QString CRLF = QStringLiteral("\r\n");

// Literals go through UTF-8 so the Cyrillic and emoji cell values in the large test compare as the
// same characters the walk writes.
QString L(const char *s)
{
    return QString::fromUtf8(s);
}

// of_Ins of a grid with the given mode.
QString OfIns(TableRows &t, int mode, int column = 0)
{
    // Mode 1 sets firstColumn to leave the ID column out, mode 2 asks for value lists of whole
    // rows, mode 3 for value lists of the given column only, and mode 0 gives full statements; the
    // walk always starts at row 0 with no selection.
    WalkOptions o;
    o.quiet = true;
    o.firstColumn = mode == 1 ? 1 : 0;
    o.valuesOnly = mode == 2 ? 1 : mode == 3 ? 2 : 0;
    return Walk(t, o, {}, 0, column).text;
}

TableRows Items(const std::vector<std::vector<const char *>> &rows)
{
    TableRows t;
    t.captions = {L("ID"), L("Name"), L("Qty")};
    // Type 3 values are written bare and type 200 values quoted, so ID and Qty read as numbers and
    // Name as text in the statements.
    t.types = {3, 200, 3};
    for (const auto &r : rows) {
        std::vector<std::optional<QString>> cells;
        for (const char *c : r)
            cells.push_back(c ? std::optional<QString>(L(c)) : std::nullopt);
        t.rows.push_back(cells);
    }
    return t;
}
} // namespace

TEST(Grid2Compare, SameRowsInAnotherOrderAreEqualInEveryMode)
{
    TableRows a = Items({{"1", "Ann", "10"}, {"2", "Bob", nullptr}, {"3", "Cy", "7"}});
    TableRows b = Items({{"3", "Cy", "7"}, {"1", "Ann", "10"}, {"2", "Bob", nullptr}});
    // Each mode must find the same three rows on both sides, ignoring their order, and must write
    // no text when they match.
    for (int mode = 0; mode <= 3; ++mode) {
        const CompareOutcome out = CompareTexts(OfIns(a, mode, 1), OfIns(b, mode, 1), mode);
        EXPECT_TRUE(out.equal) << mode;
        EXPECT_EQ(out.text, QString()) << mode;
    }
    // Names a and b sit on different IDs in the two grids.
    TableRows v1 = Items({{"1", "a", "1"}, {"2", "b", "1"}});
    TableRows v2 = Items({{"5", "b", "1"}, {"6", "a", "1"}});
    // Mode 3 on column 1 lists only the names, so both sides hold a and b and are equal.
    EXPECT_TRUE(CompareTexts(OfIns(v1, 3, 1), OfIns(v2, 3, 1), 3).equal);
    // Mode 2 lists every value, so IDs 1, 2 against 5, 6 make the rows differ.
    EXPECT_FALSE(CompareTexts(OfIns(v1, 2), OfIns(v2, 2), 2).equal);
}

TEST(Grid2Compare, RestAndTheOtherGridsRows)
{
    TableRows a = Items({{"1", "a", "1"}, {"2", "b", "1"}, {"3", "c", "1"}});
    TableRows b = Items({{"2", "b", "1"}, {"3", "c", "1"}, {"4", "d", "1"}});
    // Mode 1 drops the ID, so rows b and c match by their values; a's row a is the rest, and b's
    // row d follows the "-- Grid2 -> Grid1" heading.
    const CompareOutcome out = CompareTexts(OfIns(a, 1), OfIns(b, 1), 1);
    EXPECT_FALSE(out.equal);
    EXPECT_EQ(out.note, L("INSERT statements placed into ClipBoard."));
    EXPECT_EQ(out.text, L("Insert into Orders (Name, Qty)") + CRLF + L(" Values ('a', 1)  ") + CRLF + L("-- GO") + CRLF
                            + CRLF + L("-- Grid2 -> Grid1") + CRLF + CRLF + L("Insert into Orders (Name, Qty)") + CRLF
                            + L("Values ('d', 1)  ") + CRLF + L("-- GO") + CRLF);
    // Value lists: the rest's character 1 becomes a line break; whole lines only match.
    TableRows v1 = Items({{"1", "alpha", "1"}, {"2", "alphabet", "1"}});
    TableRows v2 = Items({{"1", "alphabet", "1"}, {"9", "omega", "1"}});
    const CompareOutcome values = CompareTexts(OfIns(v1, 3, 1), OfIns(v2, 3, 1), 3);
    // "alpha" is not matched by "alphabet", because only whole lines count as a match.
    EXPECT_EQ(values.text, L("alpha") + CRLF + CRLF + L("-- Grid2 -> Grid1") + CRLF + CRLF + L("omega") + CRLF);
    // A rest under 5 characters with a short other side counts as equal.
    TableRows s1 = Items({{"1", "a", "1"}, {"2", "ab", "1"}});
    TableRows s2 = Items({{"1", "ab", "1"}, {"9", "x", "1"}});
    EXPECT_TRUE(CompareTexts(OfIns(s1, 3, 1), OfIns(s2, 3, 1), 3).equal);
}

// In mode 0 a row whose first column (here ID) is found on the other side with other values
// becomes an Update of just the changed columns, and a row found only in the first grid stays an
// Insert.
TEST(Grid2Compare, ModeZeroWritesUpdatesForChangedRows)
{
    TableRows a = Items({{"1", "Ann", "10"}, {"2", "Bob", "5"}, {"3", "Cy", "1"}});
    TableRows b = Items({{"1", "Ann", "12"}, {"3", "Cy", "1"}, {"7", "Only", "1"}});
    const CompareOutcome out = CompareTexts(OfIns(a, 0), OfIns(b, 0), 0);
    EXPECT_EQ(out.note, L("Statements placed into ClipBoard."));
    EXPECT_EQ(out.text, L("Update Orders set Qty=10") + CRLF + L("Where ID=1") + CRLF + L("-- GO") + CRLF
                            + L("Insert into Orders (ID, Name, Qty)") + CRLF + L("Values (2, 'Bob', 5)  ") + CRLF + L("-- GO")
                            + CRLF);
    // Row 7 exists only in the second grid; statements for the second grid's rows are not written
    // in mode 0.
    EXPECT_FALSE(out.text.contains(L("Only")));
    // Nothing on the other side: the rest as it is.
    TableRows c = Items({{"3", "Cy", "1"}});
    // Only Cy has a match, so rows Ann and Bob are the rest; with no other statements to pair them
    // with, both stay as Inserts.
    const CompareOutcome rest = CompareTexts(OfIns(a, 0), OfIns(c, 0), 0);
    EXPECT_EQ(rest.text.count(L("Insert into")), 2);
    EXPECT_FALSE(rest.text.contains(L("Update")));
}

TEST(Grid2Compare, InsertToUpdate)
{
    // Both statements share key 1 in the first column K and the same A; only B and C differ.
    const QString s1 = L("Insert into T (K, A, B, C)") + CRLF + L("Values (1, 'x', 2, 'y')  ") + CRLF + L("-- GO") + CRLF;
    const QString s2 = L("Insert into T (K, A, B, C)") + CRLF + L("Values (1, 'x', 3, 'z')  ") + CRLF + L("-- GO") + CRLF;
    // The Update sets the differing columns with statement 1's values and uses the first column as
    // the Where key.
    EXPECT_EQ(InsertToUpdate(s1, s2), L("Update T set B=2, C='y'") + CRLF + L("Where K=1") + CRLF + L("-- GO") + CRLF);
    // Statement 2 whose values do not end in the text taken, no "(", no differing value: statement 1.
    EXPECT_EQ(InsertToUpdate(s1, L("Insert into T (K, A, B, C)") + CRLF + L("Values (1, 'x', 3")), s1);
    // A text that is no Insert statement comes back unchanged.
    EXPECT_EQ(InsertToUpdate(L("garbage"), s2), L("garbage"));
    // With no differing value there is nothing to update, so statement 1 is returned.
    EXPECT_EQ(InsertToUpdate(s1, s1), s1);
}

TEST(Grid2Compare, TidyLeavesNoEmptyLines)
{
    // Runs of empty lines collapse, leading blanks and character 1 are removed, and only the
    // single line break at the start stays.
    EXPECT_EQ(TidyRows(L("\r\n\r\n  a\x01\r\n\r\n\r\n\r\n\r\n\r\n\r\n b\r\n")), L("\r\na\r\nb\r\n"));
}

TEST(Grid2Compare, LargeAndOddTextsStayFast)
{
    // 20,000 rows compared both ways; a quadratic match would take minutes here.
    TableRows a;
    a.captions = {L("ID"), L("Name")};
    a.types = {3, 200};
    // Name repeats every 97 rows, so many rows share values and the matching has to pair them by
    // whole row.
    for (int i = 0; i < 20000; ++i)
        a.rows.push_back({QString::number(i), L("Имя 😀 ") + QString::number(i % 97)});
    TableRows b = a;
    std::reverse(b.rows.begin(), b.rows.end());
    // After the reverse, row 0 is the row with ID 19999, so exactly one row differs, giving one
    // Update.
    b.rows[0][1] = L("changed");
    const CompareOutcome out = CompareTexts(OfIns(a, 0), OfIns(b, 0), 0);
    EXPECT_EQ(out.text.count(L("Update Orders")), 1);
    // Value lists hold the changed name on both sides, so each side has a rest and the heading
    // appears.
    EXPECT_TRUE(CompareTexts(OfIns(a, 2), OfIns(b, 2), 2).text.contains(L("-- Grid2 -> Grid1")));
    // Texts without rows end at once with nothing left over.
    const CompareOutcome none = CompareTexts(QString(100000, QLatin1Char('x')), QString(100000, QLatin1Char('y')), 0);
    EXPECT_FALSE(none.equal);
    EXPECT_EQ(none.text, QString());
}
