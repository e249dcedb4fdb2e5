// The client-side record set: navigation, Filter, Sort, GetString, NULL values and several result sets.
#include "ado_fake_provider.h"
#include "platform/data/Ado.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace ado;
using adotest::col;

namespace {

// Five rows chosen for Filter and Sort edges: mixed-case names, a quote in O'Hara, a negative
// amount, a null Born in row 5, and a null note (row 2) next to an empty one (row 3).
ResultSet people()
{
    ResultSet s;
    s.columns = {col("ID", adInteger, 4, 10), col("Name", adVarChar, 50), col("Amount", adNumeric, 19, 10, 2),
                 col("Born", adDBTimeStamp, 16, 23, 3), col("Note", adVarChar, 20)};
    auto dt = [](int y, int m, int d) { return QVariant(QDateTime(QDate(y, m, d), QTime(0, 0))); };
    // A QVariant typed as QString but without a value: null, unlike the "" in row 3.
    const QVariant nullText = QVariant(QMetaType::fromType<QString>());
    s.rows = {
        {1, "Smith", 10.5, dt(2020, 1, 5), "a"},
        {2, "jones", 200.0, dt(2021, 3, 1), nullText},
        {3, "Brown", 35.0, dt(2019, 12, 31), ""},
        {4, "O'Hara", 10.5, dt(2020, 6, 30), "x"},
        {5, "smithers", -1.0, QVariant(), "y"},
    };
    return s;
}

class AdoRecordset : public ::testing::Test {
protected:
    // Each command text is a key of the fake answers: "people" one set, "empty" columns without
    // rows, "three" three sets with 7 rows affected, "update" no set and 2 rows affected.
    void SetUp() override
    {
        ExecResult all;
        all.sets.append(people());
        ExecResult empty;
        empty.sets.append(ResultSet{people().columns, {}});
        ExecResult three;
        three.sets.append(ResultSet{{col("a", adInteger, 4, 10)}, {{1}, {2}}});
        three.sets.append(ResultSet{{col("b", adVarWChar, 10), col("c", adBoolean, 2)}, {{"x", true}}});
        three.sets.append(ResultSet{{col("d", adInteger, 4, 10)}, {}});
        three.rowsAffected = 7;
        ExecResult none;
        none.rowsAffected = 2;
        fake = std::make_unique<adotest::FakeFactory>(QHash<QString, ExecResult>{
            {"people", all}, {"empty", empty}, {"three", three}, {"update", none}});
        // The fake factory builds its provider without looking at the parameters, so any string
        // Open accepts reaches the fake.
        ASSERT_TRUE(conn.Open("Provider=SQLOLEDB.1;Data Source=x"));
    }

    // Reads ID from the current row until EOF, so it starts wherever the cursor is and always
    // leaves it at EOF.
    std::vector<int> ids(Recordset &rs)
    {
        std::vector<int> out;
        while (!rs.EOF_()) {
            out.push_back(rs.Fields("ID").Value().toInt());
            rs.MoveNext();
        }
        return out;
    }

    std::unique_ptr<adotest::FakeFactory> fake;
    Connection conn;
};

} // namespace

TEST_F(AdoRecordset, NavigationEndsAndPositions)
{
    Recordset rs = conn.Execute("people");
    ASSERT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_FALSE(rs.BOF());
    EXPECT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.AbsolutePosition(), 1);

    // From row 1 MovePrevious succeeds into BOF, where the position is adPosBOF; a second
    // MovePrevious fails with a BOF/EOF error and field values read as null.
    EXPECT_TRUE(rs.MovePrevious());
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(rs.AbsolutePosition(), adPosBOF);
    EXPECT_FALSE(rs.MovePrevious());
    EXPECT_TRUE(rs.Error().contains("BOF or EOF")) << rs.Error().toStdString();
    EXPECT_TRUE(rs.Fields("ID").Value().isNull());
    // A successful move clears the previous error.
    EXPECT_TRUE(rs.MoveNext());
    EXPECT_TRUE(rs.Error().isEmpty());
    EXPECT_EQ(rs.Fields("ID").Value().toInt(), 1);

    EXPECT_TRUE(rs.MoveLast());
    EXPECT_EQ(rs.AbsolutePosition(), 5);
    EXPECT_TRUE(rs.MoveNext());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.AbsolutePosition(), adPosEOF);
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_FALSE(rs.Error().isEmpty());

    // Moves are relative and start from EOF after row 5: -2 lands on 4, -3 on 1, -1 on BOF; 10 and
    // -10 overshoot yet succeed and stop at EOF or BOF, while moving further from an end fails.
    struct Step {
        qint64 move;
        bool ok;
        qint64 position;
    } steps[] = {{-2, true, 4}, {0, true, 4}, {-3, true, 1}, {-1, true, adPosBOF}, {-1, false, adPosBOF},
                 {2, true, 2},  {10, true, adPosEOF}, {1, false, adPosEOF}, {-10, true, adPosBOF}};
    for (const auto &s : steps) {
        EXPECT_EQ(rs.Move(s.move), s.ok) << s.move;
        EXPECT_EQ(rs.AbsolutePosition(), s.position) << s.move;
    }
    // Positions run 1..5; 0 and 6 are refused and the cursor stays on row 3.
    EXPECT_TRUE(rs.setAbsolutePosition(3));
    EXPECT_EQ(rs.Fields("ID").Value().toInt(), 3);
    EXPECT_FALSE(rs.setAbsolutePosition(6));
    EXPECT_FALSE(rs.setAbsolutePosition(0));
    EXPECT_EQ(rs.AbsolutePosition(), 3);

    rs.MoveFirst();
    EXPECT_EQ(ids(rs), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(AdoRecordset, EmptyAndClosedRecordSets)
{
    Recordset rs = conn.Execute("empty");
    ASSERT_EQ(rs.State(), adStateOpen);
    // With no rows BOF and EOF are both true and the position is unknown; MoveFirst and MoveLast
    // still succeed, MoveNext does not.
    EXPECT_TRUE(rs.BOF());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.AbsolutePosition(), adPosUnknown);
    EXPECT_TRUE(rs.MoveFirst());
    EXPECT_TRUE(rs.MoveLast());
    EXPECT_TRUE(rs.EOF_());
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_EQ(rs.Fields().Count(), 5); // the columns are there without rows

    qint64 n = 0;
    // A command without a result set gives a closed record set with RecordCount -1, where every
    // operation fails with the closed-object error.
    Recordset none = conn.Execute("update", &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(none.State(), adStateClosed);
    EXPECT_EQ(none.RecordCount(), -1);
    EXPECT_TRUE(none.EOF_());
    EXPECT_FALSE(none.MoveNext());
    EXPECT_EQ(none.Error(), "Operation is not allowed when the object is closed.");
    EXPECT_FALSE(none.setFilter("ID = 1"));
    EXPECT_EQ(none.Fields().Count(), 0);

    Recordset rs2 = conn.Execute("people");
    // A Field taken before Close reads null afterwards.
    Field f = rs2.Fields("Name");
    rs2.Close();
    EXPECT_EQ(rs2.State(), adStateClosed);
    EXPECT_TRUE(f.Value().isNull());
    EXPECT_EQ(rs2.Error(), "Operation is not allowed when the object is closed.");
}

TEST_F(AdoRecordset, FieldsByIndexAndNameAndFollowingTheCursor)
{
    Recordset rs = conn.Execute("people");
    ado::Fields fields = rs.Fields();
    ASSERT_EQ(fields.Count(), 5);
    EXPECT_EQ(fields[2].Name(), "Amount");
    EXPECT_EQ(fields[2].Type(), adNumeric);
    EXPECT_EQ(fields[2].DefinedSize(), 19);
    EXPECT_EQ(fields[2].Precision(), 10);
    EXPECT_EQ(fields[2].NumericScale(), 2);
    // Field names match without regard to case or surrounding spaces.
    EXPECT_EQ(fields["NAME"].Name(), "Name");
    EXPECT_EQ(rs.Fields(" name ").Type(), adVarChar);
    EXPECT_EQ(rs.Fields("name").DefinedSize(), 50);

    // An unknown name or an index outside 0..4 gives an invalid Field; the name miss also sets an
    // error.
    Field missing = rs.Fields("Nope");
    EXPECT_FALSE(missing.isValid());
    EXPECT_TRUE(rs.Error().startsWith("Item cannot be found")) << rs.Error().toStdString();
    EXPECT_FALSE(rs.Fields(5).isValid());
    EXPECT_FALSE(rs.Fields(-1).isValid());

    // A Field reads the current row of its record set; the copy alias shares the cursor, so moving
    // it moves what id reads.
    Field id = rs.Fields("id");
    EXPECT_EQ(id.Value().toInt(), 1);
    rs.MoveNext();
    EXPECT_EQ(id.Value().toInt(), 2);
    Recordset alias = rs; // the same record set
    alias.MoveNext();
    EXPECT_EQ(id.Value().toInt(), 3);
}

TEST_F(AdoRecordset, NullIsNotEmptyText)
{
    Recordset rs = conn.Execute("people");
    // ValueText writes a null as "" too, so only isNull tells row 2 from row 3, and ActualSize is
    // 0 for both.
    Field note = rs.Fields("Note");
    struct Want {
        bool isNull;
        const char *text;
        qint64 actualSize;
    } want[] = {{false, "a", 1}, {true, "", 0}, {false, "", 0}, {false, "x", 1}, {false, "y", 1}};
    for (const auto &w : want) {
        ASSERT_FALSE(rs.EOF_());
        const QVariant v = note.Value();
        EXPECT_EQ(v.isNull(), w.isNull) << rs.AbsolutePosition();
        EXPECT_EQ(ValueText(v), w.text);
        EXPECT_EQ(note.ActualSize(), w.actualSize);
        rs.MoveNext();
    }
    EXPECT_EQ(rs.Fields().Count(), 5);
}

TEST_F(AdoRecordset, FilterCriteria)
{
    // Cases show the rules: = compares whole text ignoring case, LIKE takes * or % as wildcards,
    // AND binds tighter than OR ("ID = 1 OR ID = 2 AND Name = 'x'" gives only 1), dates take
    // #yyyy-mm-dd# or #m/d/yyyy#, row 5's null Born matches no comparison, and '2' and $200
    // compare as numbers.
    struct Case {
        const char *criteria;
        std::vector<int> ids;
    } cases[] = {
        {"Name = 'smith'", {1}},
        {"Name LIKE 'smith*'", {1, 5}},
        {"Name like '%o%'", {2, 3, 4}},
        {"Name LIKE '*s'", {2, 5}},
        {"Amount > 10 AND Amount < 100", {1, 3, 4}},
        {"Amount = 10.5 OR ID = 2", {1, 2, 4}},
        {"(ID = 1 OR ID = 2) AND Name <> 'smith'", {2}},
        {"ID = 1 OR ID = 2 AND Name = 'x'", {1}},
        {"Born >= #2020-01-01# AND Born < #1/1/2021#", {1, 4}},
        {"Born < #2020-01-01#", {3}},
        {"Note = NULL", {2}},
        {"Note <> NULL", {1, 3, 4, 5}},
        {"Note IS NOT NULL AND Note = ''", {3}},
        {"Name = 'O''Hara'", {4}},
        {"[Name] = 'Brown'", {3}},
        {"ID >= 4", {4, 5}},
        {"ID <= '2'", {1, 2}},
        {"Amount < -0.5", {5}},
        {"Amount = $200", {2}},
        {"Name > 'k'", {1, 4, 5}},
        {"ID = 99", {}},
    };
    for (const auto &c : cases) {
        Recordset rs = conn.Execute("people");
        ASSERT_TRUE(rs.setFilter(QString::fromUtf8(c.criteria))) << c.criteria << ": " << rs.Error().toStdString();
        EXPECT_EQ(rs.Filter(), QString::fromUtf8(c.criteria));
        EXPECT_EQ(rs.RecordCount(), qint64(c.ids.size())) << c.criteria;
        // A filter that matches rows puts the cursor on the first of them; one that matches
        // nothing leaves both BOF and EOF.
        if (!c.ids.empty())
            EXPECT_EQ(rs.AbsolutePosition(), 1) << c.criteria;
        else
            EXPECT_TRUE(rs.EOF_() && rs.BOF()) << c.criteria;
        EXPECT_EQ(ids(rs), c.ids) << c.criteria;
    }
}

TEST_F(AdoRecordset, BadFilterIsRefusedAndKeepsTheView)
{
    Recordset rs = conn.Execute("people");
    ASSERT_TRUE(rs.setFilter("ID > 2"));
    rs.MoveNext();
    // Every bad criterion fails with the same error and leaves the filter, the count of 3 (IDs 3
    // to 5) and position 2 untouched; NULL only works with = and <>.
    const char *bad[] = {"Nope = 1", "ID = ", "Name = 'abc", "ID ~ 3", "ID = 1 AND", "(ID = 1", "Born = #x#",
                         "Note > NULL", "Name LIKE 5", "ID 3", "= 3"};
    for (const char *b : bad) {
        EXPECT_FALSE(rs.setFilter(QString::fromUtf8(b))) << b;
        EXPECT_TRUE(rs.Error().startsWith("Arguments are of the wrong type")) << b << ": " << rs.Error().toStdString();
        EXPECT_EQ(rs.Filter(), "ID > 2");
        EXPECT_EQ(rs.RecordCount(), 3);
        EXPECT_EQ(rs.AbsolutePosition(), 2);
    }
    // Both "" and adFilterNone remove the filter and show all five rows.
    EXPECT_TRUE(rs.setFilter(""));
    EXPECT_EQ(rs.RecordCount(), 5);
    ASSERT_TRUE(rs.setFilter("ID = 1"));
    EXPECT_TRUE(rs.setFilter(adFilterNone));
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.Filter(), "");
}

TEST_F(AdoRecordset, SortOrdersAndCombinesWithFilter)
{
    // Keys are comma separated with optional ASC or DESC; null Born sorts first ascending and last
    // descending, the 10.5 tie under Amount DESC falls to Name (O'Hara 4 before Smith 1), and
    // "Name DESC" ignores case, putting smithers before Smith.
    struct Case {
        const char *filter;
        const char *sort;
        std::vector<int> ids;
    } cases[] = {
        {"", "Amount DESC, Name", {2, 3, 4, 1, 5}},
        {"", "Born", {5, 3, 1, 4, 2}},
        {"", "Born DESC", {2, 4, 1, 3, 5}},
        {"", "[Name] DESC", {5, 1, 4, 2, 3}},
        {"", "name asc", {3, 2, 4, 1, 5}},
        {"Amount > 0", "Amount", {1, 4, 3, 2}},
        {"", "", {1, 2, 3, 4, 5}},
    };
    for (const auto &c : cases) {
        Recordset rs = conn.Execute("people");
        ASSERT_TRUE(rs.setFilter(QString::fromUtf8(c.filter)));
        ASSERT_TRUE(rs.setSort(QString::fromUtf8(c.sort))) << c.sort << ": " << rs.Error().toStdString();
        EXPECT_EQ(ids(rs), c.ids) << c.filter << " / " << c.sort;
    }
    // A refused sort keeps the previous one; each accepted sort moves the cursor to the first row
    // of the new order, 5 for ID DESC and 1 after clearing.
    Recordset rs = conn.Execute("people");
    ASSERT_TRUE(rs.setSort("ID DESC"));
    EXPECT_FALSE(rs.setSort("Nope"));
    EXPECT_FALSE(rs.setSort("ID UP"));
    EXPECT_FALSE(rs.setSort("ID,"));
    EXPECT_EQ(rs.Sort(), "ID DESC");
    EXPECT_EQ(rs.Fields("ID").Value().toInt(), 5);
    ASSERT_TRUE(rs.setSort(""));
    EXPECT_EQ(rs.Fields("ID").Value().toInt(), 1);
}

TEST_F(AdoRecordset, BookmarksSurviveFilterAndSort)
{
    Recordset rs = conn.Execute("people");
    // The bookmark follows the row, not its place: under Name DESC Brown (ID 3) is last, at
    // position 5, and a filter that hides it or an unknown value makes setBookmark fail.
    rs.setAbsolutePosition(3);
    const QVariant mark = rs.Bookmark();
    ASSERT_TRUE(rs.setSort("Name DESC"));
    ASSERT_TRUE(rs.setBookmark(mark));
    EXPECT_EQ(rs.Fields("ID").Value().toInt(), 3);
    EXPECT_EQ(rs.AbsolutePosition(), 5);
    ASSERT_TRUE(rs.setFilter("ID <> 3"));
    EXPECT_FALSE(rs.setBookmark(mark));
    EXPECT_FALSE(rs.setBookmark(QVariant(99)));
    ASSERT_TRUE(rs.setFilter(""));
    EXPECT_TRUE(rs.setBookmark(mark));
    EXPECT_EQ(rs.Fields("ID").Value().toInt(), 3);
}

TEST_F(AdoRecordset, GetStringWritesRowsFromTheCurrentRecord)
{
    Recordset rs = conn.Execute("people");
    ASSERT_TRUE(rs.setSort("ID"));
    rs.MoveNext();
    // Writes two rows from the current one with ";" between fields and "|" after each row, nulls
    // as "<null>", and leaves the cursor on the next row, ID 4.
    QString two = rs.GetString(adClipString, 2, ";", "|", "<null>");
    EXPECT_TRUE(rs.Error().isEmpty());
    EXPECT_EQ(two.count('|'), 2);
    const QStringList rows = two.split('|');
    EXPECT_TRUE(rows[0].startsWith("2;jones;200;"));
    EXPECT_TRUE(rows[0].endsWith(";<null>"));
    EXPECT_TRUE(rows[1].startsWith("3;Brown;35;"));
    EXPECT_TRUE(rows[1].endsWith(";")); // "" is not NULL
    EXPECT_EQ(rs.Fields("ID").Value().toInt(), 4);

    // The default form writes the remaining rows with tabs and a carriage return after each; row
    // 5's null Born becomes "" between two tabs, and 200.0 is written as 200.
    const QString rest = rs.GetString();
    EXPECT_EQ(rest.count('\r'), 2);
    EXPECT_EQ(rest.split('\r')[0].split('\t').size(), 5);
    EXPECT_TRUE(rest.startsWith("4\tO'Hara\t10.5\t"));
    EXPECT_TRUE(rest.split('\r')[1].contains("\t\ty")) << rest.toStdString(); // NULL date written as ""
    EXPECT_TRUE(rs.EOF_());
    // At EOF, and with a format other than adClipString, GetString returns "" and sets an error.
    EXPECT_EQ(rs.GetString(), "");
    EXPECT_FALSE(rs.Error().isEmpty());
    rs.MoveFirst();
    EXPECT_EQ(rs.GetString(adClipString + 1), "");
    EXPECT_FALSE(rs.Error().isEmpty());
}

TEST_F(AdoRecordset, NextRecordsetWalksTheResultSets)
{
    Recordset first = conn.Execute("three");
    ASSERT_EQ(first.State(), adStateOpen);
    EXPECT_EQ(first.RecordCount(), 2);
    EXPECT_EQ(first.Fields(0).Name(), "a");

    qint64 n = 0;
    // Each NextRecordset gives the next set of the same execution while the earlier record set
    // keeps its rows; past the last set the result is closed and n holds the 7 affected rows.
    Recordset second = first.NextRecordset(&n);
    ASSERT_EQ(second.State(), adStateOpen);
    EXPECT_EQ(second.Fields().Count(), 2);
    EXPECT_EQ(second.Fields("B").Type(), adVarWChar);
    EXPECT_EQ(ValueText(second.Fields("c").Value()), "True");
    // The first stays usable.
    EXPECT_EQ(first.Fields("a").Value().toInt(), 1);

    Recordset third = second.NextRecordset();
    ASSERT_EQ(third.State(), adStateOpen);
    EXPECT_TRUE(third.EOF_());
    Recordset after = third.NextRecordset(&n);
    EXPECT_EQ(after.State(), adStateClosed);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(after.NextRecordset().State(), adStateClosed);
}

TEST_F(AdoRecordset, OpenOnAConnectionOrAConnectionString)
{
    Recordset rs;
    EXPECT_EQ(rs.State(), adStateClosed);
    // Open refuses a record set that is already open.
    ASSERT_TRUE(rs.Open("people", conn, adOpenStatic, adLockReadOnly));
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_FALSE(rs.Open("people", conn));
    EXPECT_EQ(rs.Error(), "Operation is not allowed when the object is open.");
    rs.Close();

    // Opened with a connection string, the record set makes its own connection and closes it on
    // Close, so closes is one less than opens while the fixture's conn stays open.
    ASSERT_TRUE(rs.Open("three", QString("Provider=SQLOLEDB.1;Data Source=x")));
    EXPECT_EQ(rs.Fields(0).Name(), "a");
    const int opens = fake->log->opens;
    rs.Close();
    EXPECT_EQ(fake->log->closes, opens - 1); // the record set's own connection closes with it

    // The provider's error text passes straight into Error and the record set stays closed.
    EXPECT_FALSE(rs.Open("no such thing", conn));
    EXPECT_TRUE(rs.Error().startsWith("Could not find stored procedure"));
    EXPECT_EQ(rs.State(), adStateClosed);

    // A command without rows leaves the record set closed without an error.
    EXPECT_TRUE(rs.Open("update", conn));
    EXPECT_EQ(rs.State(), adStateClosed);
    EXPECT_TRUE(rs.Error().isEmpty());
}

TEST(AdoText, ValueTextAndBatches)
{
    // Nulls of any type give "", doubles drop a zero fraction, bytes print as 0x with upper-case
    // hex, and a midnight date prints without a time.
    EXPECT_EQ(ValueText(QVariant()), "");
    EXPECT_EQ(ValueText(QVariant(QMetaType::fromType<int>())), "");
    EXPECT_EQ(ValueText(QString("")), "");
    EXPECT_EQ(ValueText(true), "True");
    EXPECT_EQ(ValueText(false), "False");
    EXPECT_EQ(ValueText(2.5), "2.5");
    EXPECT_EQ(ValueText(3.0), "3");
    EXPECT_EQ(ValueText(qint64(12345678901)), "12345678901");
    EXPECT_EQ(ValueText(QByteArray("\x01\xab", 2)), "0x01AB");
    EXPECT_TRUE(ValueText(QDateTime(QDate(2024, 1, 31), QTime(13, 5, 7))).contains("2024"));
    EXPECT_FALSE(ValueText(QDateTime(QDate(2024, 1, 31), QTime(0, 0))).contains(":"));

    QList<int> starts;
    // Only a line holding GO alone, in any case and with spaces around it, ends a batch; 'GO'
    // inside a statement and GOTO do not, empty batches are dropped, and starts gives each batch's
    // first line: 1, 3 and 6, the blank line after Go.
    const QStringList b = SplitBatches("select 1\r\nGO\r\nselect 'GO'\r\n go \r\nGo\r\n\r\nselect 3\r\nGOTO x", &starts);
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0], "select 1\r\n");
    EXPECT_EQ(b[1], "select 'GO'\r\n");
    EXPECT_EQ(b[2], "\r\nselect 3\r\nGOTO x");
    EXPECT_EQ(starts, (QList<int>{1, 3, 6}));
    EXPECT_EQ(SplitBatches("select 1"), QStringList{"select 1"});
    EXPECT_TRUE(SplitBatches("GO\nGO\n  \n").isEmpty());
}
