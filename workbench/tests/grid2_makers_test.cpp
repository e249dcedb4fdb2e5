// The row walk's statement texts, value literals and date order, UPDATE rows and the search, on table grids.
#include <QDateTime>
#include "workbench/tests/grid2_support.h"

#include "workbench/grid/GridMakers.h"
#include "workbench/grid/GridPrint.h"
#include "workbench/grid/GridExport.h"
#include "platform/office/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "workbench/grid/GridViewRows.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {
// Used to build expected texts line by line, as the walks end each line with a carriage return and
// line feed.
const QString CRLF = QStringLiteral("\r\n");
// Character 1 closes each row of a value list, before its line break.
const QString One = QString(QChar(1));

QString L(const char *s)
{
    return QString::fromUtf8(s);
}

TableRows ThreeOrders()
{
    // The walks below show that these rows carry the captions ID and Name and go into table
    // Orders.
    return Orders({{1, L("Ann")}, {2, L("Bob")}, {3, L("Cy")}});
}
} // namespace

TEST(Grid2Literal, TypeClassesAndTheirLiterals)
{
    // Each case pairs a type code and the cell text with the literal the statements use for it.
    struct Case {
        int type;
        const char *value;
        const char *literal;
    } cases[] = {
        {5, "1234,5", "1234.5"},   {3, "12", "12"},         {131, "1,5", "1.5"},       {11, "True", "True"},
        {200, "O'Neil", "'O''Neil'"}, {202, "", "''"},     {14, "12,5", "'12,5'"},    {20, "12,5", "'12,5'"},
        {16, "7", "'7'"},          {7, "25.08.2002", "'25.08.2002'"}, {133, "x", "'x'"}, {-1, "O'Neil", "O'Neil"},
        {200, "Привет 😀", "'Привет 😀'"}, {128, "0x01FF", "'0x01FF'"}, {204, "0x01FF", "'0x01FF'"},
    };
    for (const Case &c : cases) {
        LiteralContext context;
        // A fresh context per case keeps any date state from one case out of the next.
        EXPECT_EQ(ValueLiteral(L(c.value), c.type, 1, context), L(c.literal)) << c.type << " " << c.value;
    }
}

// The literals of the statements are made from the typed value and read the same on every locale: bits as
// 0/1, dates with a four-digit year and milliseconds, bytes as a 0x constant, Unicode text with the N prefix.
TEST(Grid2Literal, TypedValuesGiveOneFormOnEveryLocale)
{
    // The milliseconds check that the date literals keep them.
    const QDateTime stamp(QDate(2050, 3, 4), QTime(10, 30, 15, 123));
    struct Case {
        QVariant value;
        int type;
        bool oracle;
        const char *literal;
    } cases[] = {
        {true, 11, false, "1"},
        {false, 11, false, "0"},
        {L("True"), 11, false, "1"}, // a bit that comes as the grid's word
        {L("False"), 11, false, "0"},
        {stamp, 135, false, "'2050-03-04T10:30:15.123'"},
        {QDateTime(QDate(1950, 1, 2), QTime(0, 0)), 135, false, "'1950-01-02T00:00:00.000'"},
        {QDate(2002, 8, 5), 133, false, "'2002-08-05T00:00:00.000'"},
        {QTime(23, 59, 59, 997), 134, false, "'23:59:59.997'"},
        {stamp, 135, true, "TO_DATE('2050-03-04 10:30:15', 'YYYY-MM-DD HH24:MI:SS')"},
        {QByteArray("\x00\xff\x10", 3), 204, false, "0x00FF10"},
        {QByteArray(), 128, false, "0x"},
        {QByteArray("\x01", 1), 205, true, "HEXTORAW('01')"},
        {L("0x01FF"), 204, false, "0x01FF"}, // bytes that come as their hex text
        {L("Ларс 😀"), 202, false, "N'Ларс 😀'"},
        {L("O'Neil"), 130, false, "N'O''Neil'"},
        {L(""), 203, false, "N''"},
        {L("O'Neil"), 202, true, "'O''Neil'"},
        {L("O'Neil"), 200, false, "'O''Neil'"},
        {1.5, 5, false, "1.5"},
        {qlonglong(9000000000), 20, false, "'9000000000'"},
        {L("1234,5"), 5, false, "1234.5"},
    };
    // The destructor puts the saved default locale back when the test ends, even after a failed
    // expectation, so later tests do not run under the German locale.
    struct RestoreLocale {
        QLocale saved;
        ~RestoreLocale() { QLocale::setDefault(saved); }
    } restore;
    // The German locale writes decimals with a comma, so it tests that numbers and dates never
    // follow the default locale.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const Case &c : cases) {
            LiteralContext context;
            // With the Oracle flag, dates use TO_DATE, bytes use HEXTORAW and Unicode text loses
            // the N prefix, as the cases show.
            context.oracle = c.oracle;
            EXPECT_EQ(ValueLiteral(c.value, c.type, 1, context), L(c.literal))
                << locale.name().toStdString() << " " << c.type << " " << c.value.toString().toStdString();
        }
    }
}

// The table of the statements: after FROM, a bracketed or quoted name is taken whole.
TEST(Grid2Insert, TableNamesKeepTheirBlanks)
{
    struct Case {
        const char *source;
        const char *table;
    } cases[] = {
        {"select * from [Two Words]", "[Two Words]"},
        {"select * from [Two Words] t where t.ID = 1", "[Two Words] "},
        {"select * from dbo.[Order Details](NoLock)", "dbo.[Order Details]"},
        {"select * from [a]]b (c)] x", "[a]]b (c)] "},
        {"select * from \"Two Words\" x", "\"Two Words\""},
        {"select * from Orders o", "Orders "},
        {"select * from Orders(NoLock)", "Orders"},
        {"select 1", "?"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TableFromSource(L(c.source), QString(), true), L(c.table)) << c.source;
    TableRows t = ThreeOrders();
    WalkOptions o;
    o.recordSource = L("select * from [Two Words] where ID > 0");
    // The blank taken after the name is written before the usual blank, so two blanks come before
    // the column list.
    EXPECT_TRUE(Walk(t, o).text.contains(L("  Insert into [Two Words]  (ID, Name)"))) << Walk(t, o).text.toStdString();
}

TEST(Grid2Literal, DatesFollowTheServersOrderProbedOncePerRun)
{
    int probes = 0;
    qint32 state = 0;
    LiteralContext context;
    // State 0 means the server's order is not known yet; the probe result is kept here.
    context.dateState = &state;
    context.clientOrder = 1; // day-first client
    // The probe returning true means the server rejects the day-first form, so day and month must
    // swap.
    context.probe = [&probes] {
        ++probes;
        return true; // the server rejects "25.08.02"
    };
    EXPECT_EQ(ValueLiteral(L("25.08.2002 10:30"), 135, 1, context), L("'08.25.2002 10:30'"));
    // The second date reuses the stored state, so the probe still runs only once.
    EXPECT_EQ(ValueLiteral(L("26.08.2002"), 135, 1, context), L("'08.26.2002'"));
    EXPECT_EQ(probes, 1);
    // State 2 records a server that reads the month first.
    EXPECT_EQ(state, 2);
    // Flag 0, another form of date, and the ORACLE profile leave the text as it is.
    EXPECT_EQ(ValueLiteral(L("25.08.2002 10:30"), 135, 0, context), L("'25.08.2002 10:30'"));
    EXPECT_EQ(ValueLiteral(L("2002-08-25"), 135, 1, context), L("'2002-08-25'"));
    LiteralContext oracle = context;
    oracle.oracle = true;
    EXPECT_EQ(ValueLiteral(L("25.08.2002 10:30"), 135, 1, oracle), L("'25.08.2002 10:30'"));
    // With anyProfile set, the Oracle flag no longer blocks the swap.
    oracle.anyProfile = true; // the command library's pane does not look at the profile
    EXPECT_EQ(ValueLiteral(L("25.08.2002 10:30"), 135, 1, oracle), L("'08.25.2002 10:30'"));
    // A server that reads the day first, for a day-first client: unchanged; a reset state probes again.
    state = 0;
    context.probe = [&probes] {
        ++probes;
        return false;
    };
    // A server that reads the day first, here state 1, and a day-first client agree, so the text
    // stays.
    EXPECT_EQ(ValueLiteral(L("25.08.2002"), 135, 1, context), L("'25.08.2002'"));
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(state, 1);
    // A month-first client against that server swaps.
    context.clientOrder = 2;
    // A month-first client against a day-first server swaps too; the two-digit year and the time
    // are kept.
    EXPECT_EQ(ValueLiteral(L("08.25.02 10:30"), 135, 1, context), L("'25.08.02 10:30'"));
}

TEST(Grid2Literal, ClientOrderFromTheShortDateFormat)
{
    // 1 stands for a day-first short date format and 2 for month-first.
    EXPECT_EQ(ClientDateOrder(QLocale(QLocale::German, QLocale::Germany)), 1);
    EXPECT_EQ(ClientDateOrder(QLocale(QLocale::Russian, QLocale::Russia)), 1);
    EXPECT_EQ(ClientDateOrder(QLocale(QLocale::English, QLocale::UnitedStates)), 2);
}

TEST(Grid2Insert, DialogRunOverThreeRows)
{
    TableRows t = ThreeOrders();
    const WalkResult r = Walk(t, WalkOptions());
    // Only the first statement gets the identity lines and "-- GO"; each later statement comes
    // with its two leading line breaks and no "-- GO".
    const QString expected = CRLF + CRLF + L("-- SET IDENTITY_INSERT Orders ON") + CRLF + CRLF
                             + L("  Insert into Orders (ID, Name)") + CRLF + L(" Values (1, 'Ann')  ") + CRLF
                             + L("-- SET IDENTITY_INSERT Orders OFF") + CRLF + L("-- GO") + CRLF
                             + CRLF + CRLF + L("  Insert into Orders (ID, Name)") + CRLF + L(" Values (2, 'Bob')  ") + CRLF
                             + CRLF + CRLF + L("  Insert into Orders (ID, Name)") + CRLF + L(" Values (3, 'Cy')  ") + CRLF;
    EXPECT_EQ(r.text, expected);
    // Row 3 is one past the last of rows 0 to 2.
    EXPECT_EQ(r.row, 3); // the end of the record set
}

TEST(Grid2Insert, OptionsShapeTheStatements)
{
    const QString row1 = L(" Values (1, 'Ann')  ");
    struct Case {
        const char *name;
        WalkOptions options;
        QString expected;
    };
    // Options without the first column (so without identity lines) over a record source.
    auto from = [](const QString &source, const QString &history = QString()) {
        WalkOptions o;
        o.firstColumn = 1;
        o.recordSource = source;
        o.history = history;
        return o;
    };
    const WalkOptions noFirst = from(QString());
    WalkOptions oracle;
    oracle.oracle = true;
    WalkOptions commented = noFirst;
    commented.commented = true;
    WalkOptions alias = from(L("select * from Orders o where ID > 0"));
    // A source with no FROM gives "?" as the table.
    const WalkOptions noFrom = from(L("exec GetOrders"));
    const WalkOptions nolock = from(L("select * from Orders(NoLock)"));
    const WalkOptions quoted = from(L("select * from \"Order Lines\" where 1=1"));
    // The table comes from the query in the history, not from the record source "Orders".
    const WalkOptions history = from(L("Orders"), L("old") + CRLF + L("select Name\r\nfrom Orders2 where 1=1"));
    const Case cases[] = {
        {"without the first column", noFirst,
         CRLF + CRLF + L("  Insert into Orders (Name)") + CRLF + L(" Values ('Ann')  ") + CRLF + L("-- GO") + CRLF},
        {"oracle", oracle, CRLF + CRLF + L("  Insert into Orders (ID, Name)") + CRLF + row1 + CRLF},
        {"commented", commented,
         CRLF + CRLF + L("/*  Insert into Orders (Name)") + CRLF + L(" Values ('Ann')  */") + CRLF + L("-- GO") + CRLF},
        {"alias keeps the blank", alias,
         CRLF + CRLF + L("  Insert into Orders  (Name)") + CRLF + L(" Values ('Ann')  ") + CRLF + L("-- GO") + CRLF},
        {"no FROM", noFrom, CRLF + CRLF + L("  Insert into ? (Name)") + CRLF + L(" Values ('Ann')  ") + CRLF + L("-- GO") + CRLF},
        {"cut at (", nolock, CRLF + CRLF + L("  Insert into Orders (Name)") + CRLF + L(" Values ('Ann')  ") + CRLF + L("-- GO") + CRLF},
        {"quoted name", quoted,
         CRLF + CRLF + L("  Insert into \"Order Lines\" (Name)") + CRLF + L(" Values ('Ann')  ") + CRLF + L("-- GO") + CRLF},
        {"name from the history", history,
         CRLF + CRLF + L("  Insert into Orders2  (Name)") + CRLF + L(" Values ('Ann')  ") + CRLF + L("-- GO") + CRLF},
    };
    for (const Case &c : cases) {
        TableRows t = Orders({{1, L("Ann")}});
        EXPECT_EQ(Walk(t, c.options).text, c.expected) << c.name;
    }
    // The identity lines use the name with its blank.
    TableRows t = Orders({{1, L("Ann")}});
    // Taking the first column in again brings back the identity lines, which keep the blank of the
    // aliased name.
    alias.firstColumn = 0;
    EXPECT_TRUE(Walk(t, alias).text.startsWith(CRLF + CRLF + L("-- SET IDENTITY_INSERT Orders  ON")));
}

TEST(Grid2Insert, CurrentRowOnlyHiddenColumnsAndNulls)
{
    TableRows t;
    t.captions = {L("ID"), L("Secret"), L("Name"), L("Price")};
    // Type 6 writes "2,5" as 2.5; the hidden Secret column is left out of both the column list and
    // the values.
    t.types = {3, 200, 200, 6};
    t.hidden = {false, true, false, false};
    t.rows = {{L("1"), L("x"), std::nullopt, L("2,5")}, {L("2"), L("y"), L("Bob"), std::nullopt}};
    WalkOptions single;
    // walk 0 takes one row, the current one, passed here as row 1.
    single.walk = 0;
    const WalkResult r = Walk(t, single, {}, 1);
    EXPECT_EQ(r.text, CRLF + CRLF + L("-- SET IDENTITY_INSERT Orders ON") + CRLF + CRLF + L("  Insert into Orders (ID, Name, Price)")
                          + CRLF + L(" Values (2, 'Bob', Null)  ") + CRLF + L("-- SET IDENTITY_INSERT Orders OFF") + CRLF);
    EXPECT_EQ(r.row, 1);
    // A selection gives its first row.
    EXPECT_TRUE(Walk(t, single, {0, 1}).text.contains(L(" Values (1, Null, 2.5)  ")));
}

TEST(Grid2Insert, QuietRunsAndValueLists)
{
    TableRows t = Orders({{1, L("Ann")}, {2, L("Bob")}});
    WalkOptions values;
    values.quiet = true;
    values.valuesOnly = 1;
    // Value lists join each row's values with ", " and write them unquoted.
    EXPECT_EQ(Walk(t, values).text, L("1, Ann") + One + CRLF + L("2, Bob") + One + CRLF);
    WalkOptions current = values;
    current.valuesOnly = 2;
    // valuesOnly 2 lists only the given column, here column 1.
    EXPECT_EQ(Walk(t, current, {}, 0, 1).text, L("Ann") + One + CRLF + L("Bob") + One + CRLF);
    WalkOptions statements;
    statements.quiet = true;
    // Quiet runs write no identity lines and put "-- GO" after every statement.
    EXPECT_EQ(Walk(t, statements).text, CRLF + CRLF + L("  Insert into Orders (ID, Name)") + CRLF + L(" Values (1, 'Ann')  ") + CRLF
                                            + L("-- GO") + CRLF + CRLF + CRLF + L("  Insert into Orders (ID, Name)") + CRLF
                                            + L(" Values (2, 'Bob')  ") + CRLF + L("-- GO") + CRLF);
    // The ORACLE profile keeps "-- GO" in quiet runs.
    statements.oracle = true;
    EXPECT_EQ(Walk(t, statements).text.count(L("-- GO")), 2);
}

TEST(Grid2Insert, StopDropsQuietRunsAndKeepsDialogRuns)
{
    TableRows t = ThreeOrders();
    LiteralContext literals;
    RowWalk walk(t, literals);
    int polls = 0;
    // The walk stops when this returns true, on its second poll.
    walk.stopRequested = [&polls] { return ++polls == 2; };
    WalkOptions quiet;
    quiet.quiet = true;
    quiet.recordSource = L("select * from Orders");
    WalkResult r = walk.Run(quiet, 0, 0, {});
    EXPECT_TRUE(r.cancelled);
    // A stopped quiet run gives back no text at all.
    EXPECT_EQ(r.text, QString());
    polls = 0;
    WalkOptions dialog;
    dialog.recordSource = quiet.recordSource;
    r = walk.Run(dialog, 0, 0, {});
    EXPECT_TRUE(r.cancelled);
    // A stopped dialog run keeps the statements written before the stop.
    EXPECT_EQ(r.text.count(L("Insert into")), 2);
}

TEST(Grid2Insert, MarkedRowsInTheOrderTheyWereMarked)
{
    TableRows t = ThreeOrders();
    WalkOptions noFirst;
    noFirst.firstColumn = 1;
    // Rows are walked in the order the selection holds them, 2 then 0, and unselected rows are
    // skipped.
    const WalkResult r = Walk(t, noFirst, {2, 0});
    const qsizetype cy = r.text.indexOf(L("'Cy'"));
    const qsizetype ann = r.text.indexOf(L("'Ann'"));
    EXPECT_GE(cy, 0);
    EXPECT_GT(ann, cy);
    EXPECT_FALSE(r.text.contains(L("'Bob'")));
    EXPECT_EQ(r.row, 0); // on the last marked row
}

TEST(Grid2Insert, UpdateModeAndTheLibraryVariant)
{
    TableRows t = Orders({{1, L("O'Neil")}, {2, L("Bob")}});
    WalkOptions update;
    update.mode = WalkMode::Update;
    // The update mode walks from the given row 1, so only Bob's row is written.
    update.walk = 1;
    const WalkResult u = Walk(t, update, {}, 1);
    // In this mode the comma after the first value becomes character 2, and the text ends after
    // the values with no line break.
    EXPECT_EQ(u.text, CRLF + CRLF + L("-- SET IDENTITY_INSERT Orders ON") + CRLF + CRLF + L("  Insert into Orders (ID, Name)")
                          + CRLF + L(" Values (2") + QChar(2) + L(" 'Bob')  "));

    // The command library's pane: identity lines around every statement, "-- GO" after each, no cut at "(",
    // no value lists.
    WalkOptions library;
    library.library = true;
    // In the library variant the "(" does not cut the name, so it keeps "(NoLock)" and the blank
    // before the alias.
    library.recordSource = L("select * from Orders(NoLock) x");
    const QString text = Walk(t, library).text;
    EXPECT_EQ(text.count(L("-- SET IDENTITY_INSERT Orders(NoLock)  ON")), 2);
    EXPECT_EQ(text.count(L("-- SET IDENTITY_INSERT Orders(NoLock)  OFF")), 2);
    EXPECT_EQ(text.count(L("-- GO")), 2);
    // The library variant ignores the value-list and quiet settings and still writes two
    // statements.
    library.valuesOnly = 1;
    library.quiet = true;
    EXPECT_EQ(Walk(t, library).text.count(L("Insert into")), 2);
}

TEST(Grid2Update, RowsFromTheRequest)
{
    TableRows t = Orders({{1, L("Ann")}, {2, L("O'Neil")}, {3, L("Cy")}, {4, std::nullopt}});
    const QChar z(0);
    // Parts are split by character 0: table, the column to set and the key column; a trailing "'"
    // quotes that column's values and "." writes them bare.
    const QString request = L("Orders") + z + L("Name'") + z + L("ID.") + z;
    qint64 last = -1;
    // Marked rows come in their marked order, and last receives the last row written.
    EXPECT_EQ(UpdateRowsText(t, request, 0, {2, 0}, &last),
              L("UPDATE Orders SET Name='Cy' WHERE ID=3") + CRLF + L("UPDATE Orders SET Name='Ann' WHERE ID=1") + CRLF);
    EXPECT_EQ(last, 0);
    // Start row 1 and no marks walk rows 1 to 3; a NULL cell becomes NULL, unquoted.
    EXPECT_EQ(UpdateRowsText(t, request, 1, {}),
              L("UPDATE Orders SET Name='O''Neil' WHERE ID=2") + CRLF + L("UPDATE Orders SET Name='Cy' WHERE ID=3") + CRLF
                  + L("UPDATE Orders SET Name=NULL WHERE ID=4") + CRLF);
    // A key quoted, names found without case.
    EXPECT_EQ(UpdateRowsText(t, L("Orders") + z + L("name.") + z + L("id'") + z, 0, {0}),
              L("UPDATE Orders SET name=Ann WHERE id='1'") + CRLF);
    // Missing parts give nothing.
    EXPECT_EQ(UpdateRowsText(t, L("Orders") + z + L("Name'") + z, 0, {}), QString());
    // A missing key part or an empty table name gives no text.
    EXPECT_EQ(UpdateRowsText(t, z + L("Name'") + z + L("ID.") + z, 0, {}), QString());
}

TEST(Grid2Search, MarkersAndKinds)
{
    struct Case {
        const char *request;
        const char *cell;
        int type;
        bool found;
    } cases[] = {
        {"3ann", "Joanne", 200, true},  {"3/ann", "Joanne", 200, false}, {"3/joa", "Joanne", 200, true},
        {"3ne/", "Joanne", 200, true},  {"3\\joa", "Joanne", 200, true}, {"3an/", "Joanne", 200, false},
        {"3/12", "1234", 3, true},      {"334/", "1234", 3, true},       {"3/34", "1234", 3, false},
        {"3NOT abc", "ABC", 200, false}, {"3not abc", "abd", 200, true}, {"3NOT NUM", "12a", 200, true},
        {"3NOT NUM", "NULL", 200, true}, {"3NOT NUM", "", 200, true},   {"3NOT NUM", "12", 3, false},
        {"3NOT number", "1.5", 5, false}, {"3NOT ", "x", 200, true},    {"3NOT ", "7", 3, false},
        {"3null", "NULL", 200, true},   {"3Прив", "привет", 200, true},  {"3/j/", "Joanne", 200, true},
    };
    for (const Case &c : cases) {
        const SearchRequest r = ParseSearchRequest(L(c.request));
        LiteralContext literals;
        // The match sees both the raw cell and its literal.
        const QString literal = ValueLiteral(L(c.cell), c.type, 1, literals);
        EXPECT_EQ(SearchMatches(r, L(c.cell), literal), c.found) << c.request << " / " << c.cell;
    }
}

TEST(Grid2Search, WalkStopsAtTheFirstFindAndListsItsRow)
{
    TableRows t = Orders({{1, L("Ann")}, {2, L("Joanne")}, {3, std::nullopt}, {4, L("Annette")}});
    WalkOptions o;
    o.mode = WalkMode::Search;
    o.search = L("3ann");
    // Kind 3 starts at the given row 1, so Ann in row 0 is passed over, and stops at the first
    // find.
    WalkResult r = Walk(t, o, {}, 1, 1);
    // Each find is written as "::" and the cell's literal, then the row's values on the next line.
    EXPECT_EQ(r.text, L("::'Joanne'") + CRLF + L("2, 'Joanne'") + CRLF);
    EXPECT_EQ(r.row, 1);
    // Kind 2 starts at the first row and walks to the end.
    o.search = L("2ann");
    // Kind 2 ignores the start row 3, walks from row 0 to the end and leaves row at 4, one past
    // the last.
    r = Walk(t, o, {}, 3, 1);
    EXPECT_EQ(r.text, L("::'Ann'") + CRLF + L("1, 'Ann'") + CRLF + L("::'Joanne'") + CRLF + L("2, 'Joanne'") + CRLF
                          + L("::'Annette'") + CRLF + L("4, 'Annette'") + CRLF);
    EXPECT_EQ(r.row, 4);
    // A NULL cell is the text NULL; its row lists Null.
    o.search = L("2null");
    EXPECT_EQ(Walk(t, o, {}, 0, 1).text, L("::'NULL'") + CRLF + L("3, Null") + CRLF);
    // A selection is walked whole, in its order, even for kind 3.
    o.search = L("3ann");
    r = Walk(t, o, {3, 0}, 0, 1);
    EXPECT_EQ(r.text.count(L("::")), 2);
    EXPECT_LT(r.text.indexOf(L("Annette")), r.text.indexOf(L("'Ann'")));
    // The library's search has only the plain contains test: "ne/" is looked for as it stands.
    o.search = L("3ne/");
    // The normal search reads "ne/" as "ends with ne" and finds Joanne at row 1.
    EXPECT_EQ(Walk(t, o, {}, 0, 1).row, 1);
    o.library = true;
    r = Walk(t, o, {}, 0, 1);
    // The library looks for "ne/" as plain text, finds nothing and ends at row 4 with no text.
    EXPECT_EQ(r.row, 4);
    EXPECT_EQ(r.text, QString());
}

TEST(Grid2Search, RepeatedValues)
{
    TableRows t;
    t.captions = {L("V")};
    t.types = {200};
    for (const char *v : std::initializer_list<const char *>{"A", "A", "B", nullptr, "B", "B"})
        t.rows.push_back({v ? std::optional<QString>(L(v)) : std::nullopt});
    WalkOptions o;
    o.mode = WalkMode::Search;
    // Kind 4 looks for a cell equal to the one before it among the cells walked.
    o.search = L("4");
    WalkResult r = Walk(t, o, {}, 0, 0);
    // Rows 0 and 1 both hold A, so the find is row 1, listed with its value.
    EXPECT_EQ(r.row, 1);
    EXPECT_EQ(r.text, L("::'A'") + CRLF + L("'A'") + CRLF);
    // Walked from row 2: B, NULL, B is a find (NULL never counts).
    r = Walk(t, o, {}, 2, 0);
    // The NULL in row 3 is skipped, so the B in row 4 repeats the B in row 2.
    EXPECT_EQ(r.row, 4);
    // Over a selection every repeat is listed.
    r = Walk(t, o, {0, 1, 2, 3, 4, 5}, 0, 0);
    // Over the selection the repeats are A in row 1 and B in rows 4 and 5.
    EXPECT_EQ(r.text.count(L("::")), 3);
}

TEST(Grid2Search, LongItemsAreCutBeforeTheLineBreak)
{
    const QString long1 = QString(200, QLatin1Char('x'));
    // The item is "::", the value, a line break and the row, cut to 140 characters, so a long
    // value leaves no room for the row.
    EXPECT_EQ(SearchItem(L("'") + long1 + L("'"), L("1, 2")), (L("::'") + long1).left(140));
    // Tabs and line breaks inside the value and the row become blanks, two for a carriage return
    // and line feed.
    EXPECT_EQ(SearchItem(L("'a\tb\r\nc'"), L("1,\n2")), L("::'a b  c'") + CRLF + L("1, 2"));
    // 100,000 characters of a value do not slow the item down.
    const QString huge(100000, QChar(0x0416));
    // The item is cut to 140 characters no matter how long the value and the row are.
    EXPECT_EQ(SearchItem(huge, huge).size(), 140);
}

namespace {
// Codes not listed come out as their number, as type 11 shows in the cases below.
QString typeNames(int code)
{
    switch (code) {
    case 3: return L("int");
    case 200: return L("varchar");
    case 131: return L("decimal");
    case 135: return L("datetime");
    case 129: return L("char");
    default: return QString::number(code);
    }
}
// The expected texts show the third number giving a char length, as in varchar(50), and the fourth
// and fifth giving decimal precision and scale, as in decimal(10,2); the last value marks the
// field visible.
const QList<FieldDef> kFields = {
    {L("ID"), 3, 4, 10, 0, true},
    {L("Name"), 200, 50, 0, 0, true},
    {L("Price"), 131, 19, 10, 2, true},
};
} // namespace

TEST(Grid3Makers, TableTextsPerFieldType)
{
    // The table name is always [xxx], and every column is NULL.
    EXPECT_EQ(MakeTableText(TableTextKind::CreateTable, kFields, typeNames),
              L("CREATE TABLE [xxx] (\r\n  [ID] int NULL,\r\n  [Name] varchar(50) NULL,\r\n  [Price] decimal(10,2) NULL\r\n)\r\n"));
    const QString select = MakeTableText(TableTextKind::SelectList, kFields, typeNames);
    // Each column is cast from an empty value of its type: 0, '' or 0.0.
    EXPECT_EQ(select, L("SELECT Cast(0  as int) [ID],\r\nCast(''  as varchar(50)) [Name],\r\nCast(0.0  as decimal(10,2)) [Price]\r\n"));
    // The note names the text by its first words.
    EXPECT_EQ(TableTextNote(select), L("SELECT Cast( statement placed into ClipBoard."));
    EXPECT_EQ(TableTextNote(MakeTableText(TableTextKind::CreateTable, kFields, typeNames)),
              L("CREATE TABLE statement placed into ClipBoard."));

    struct Case {
        FieldDef field;
        const char *create;
        const char *select;
    } cases[] = {
        {{L("Flag"), 11, 2, 0, 0, true}, "  [Flag] 11 NULL,", "Cast(0  as 11) [Flag],"},
        {{L("Born"), 135, 16, 0, 0, true}, "  [Born] datetime NULL,", "Cast(GetDate()  as datetime) [Born],"},
        {{L("Code"), 129, 3, 0, 0, true}, "  [Code] char(3) NULL,", "Cast(''  as char(3)) [Code],"},
        {{L("Whole"), 131, 19, 18, 0, true}, "  [Whole] decimal NULL,", "Cast(0  as decimal) [Whole],"},
        // A "]" in a name is doubled, so it cannot close the identifier.
        {{L("a]b"), 3, 4, 10, 0, true}, "  [a]]b] int NULL,", "Cast(0  as int) [a]]b],"},
    };
    for (const Case &c : cases) {
        const QList<FieldDef> two = {c.field, kFields.at(0)};
        EXPECT_TRUE(MakeTableText(TableTextKind::CreateTable, two, typeNames).contains(L(c.create) + CRLF)) << c.create;
        EXPECT_TRUE(MakeTableText(TableTextKind::SelectList, two, typeNames).contains(L(c.select) + CRLF)) << c.select;
    }
    // A hidden column is left out of all three outputs; with none visible nothing is made.
    QList<FieldDef> hidden = kFields;
    hidden[1].visible = false;
    EXPECT_FALSE(MakeTableText(TableTextKind::CreateTable, hidden, typeNames).contains(L("Name")));
    EXPECT_FALSE(MakeTableText(TableTextKind::SelectList, hidden, typeNames).contains(L("Name")));
    const QChar two(2);
    EXPECT_EQ(WizardParams(L("S"), L("D"), L("MSSQL"), L("select 1"), hidden, typeNames),
              L("S") + two + L("D") + two + L("MSSQL") + two + L("select 1") + two + L("ID|int\r\nPrice|decimal\r\n"));
    for (auto &f : hidden)
        f.visible = false;
    EXPECT_EQ(MakeTableText(TableTextKind::CreateTable, hidden, typeNames), QString());

    // A leading "Set RowCount" line and the final line break are dropped.
    EXPECT_EQ(ShortenedSource(L("Set RowCount 1500\r\nSELECT * FROM Orders(NoLock)\r\n")), L("SELECT * FROM Orders(NoLock)"));
    EXPECT_EQ(ShortenedSource(L("select 1\r\n")), L("select 1"));
    // This text, with lower case and no final line break, is left whole.
    EXPECT_EQ(ShortenedSource(L("set rowcount 5\r\nselect 1")), L("set rowcount 5\r\nselect 1"));
}

TEST(Grid3Makers, UnionSelectFromTabbedText)
{
    struct Case {
        const char *text;
        bool oracle;
        const char *sql;
    } cases[] = {
        {"a\tb\r\nc", false, "Select 'a' f1, 'b' f2\r\nUnion all\r\nSelect 'c' f1\r\n"},
        {"a\tb\r\nc", true, "Select 'a' f1, 'b' f2 FROM Dual\r\nUnion all\r\nSelect 'c' f1 FROM Dual\r\n"},
        {"O'Neil", false, "Select 'O''Neil' f1\r\n"},
        {"a\t", false, "Select 'a' f1, '' f2\r\n"},
        {"a\r\n\r\nb", false, "Select 'a' f1\r\nUnion all\r\nSelect 'b' f1\r\n"},
        {"Привет 😀", false, "Select 'Привет 😀' f1\r\n"},
        {"", false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MakeUnionSelect(L(c.text), c.oracle), L(c.sql)) << c.text;
    // A long line is walked once.
    const QString big = QString(100000, QLatin1Char('x')) + L("\t") + QString(100000, QLatin1Char('y'));
    // The fixed text around the two values is "Select '", "' f1, '" and "' f2" with a line break:
    // 8 + 7 + 6 = 21 characters.
    EXPECT_EQ(MakeUnionSelect(big, false).size(), 200000 + 21);
}

TEST(Grid3Makers, TemplateFilledPerRow)
{
    TableRows t = Orders({{1, L("Ann")}, {2, std::nullopt}, {3, L("O'Neil [ID]")}});
    LiteralContext literals;
    QString error;
    // Each [Name] takes the cell's literal; a quoted place holding NULL becomes NULL without
    // quotes, and "[ID]" inside a value is not filled again.
    EXPECT_EQ(FillTemplate(L("update T set N = '[Name]' where ID = [ID]"), t, {0, 1, 2}, false, literals, &error),
              L("update T set N = 'Ann' where ID = 1\r\n\r\n"
                "update T set N = NULL where ID = 2\r\n\r\n"
                "update T set N = 'O''Neil [ID]' where ID = 3\r\n\r\n"));
    EXPECT_TRUE(error.isEmpty());
    // Marked rows in their order, the last record first.
    EXPECT_EQ(FillTemplate(L("[ID]"), t, {2, 0}, false, literals, &error), L("3\r\n\r\n1\r\n\r\n"));
    // "&" swaps day and month on SQL Server, never on Oracle.
    TableRows born;
    born.captions = {L("Born")};
    born.types = {200};
    born.rows = {{L("25.08.02")}};
    // "&" before the name swaps day and month unless the Oracle flag is set.
    EXPECT_EQ(FillTemplate(L("'[&Born]'"), born, {0}, false, literals, &error), L("'08.25.02'\r\n\r\n"));
    EXPECT_EQ(FillTemplate(L("'[&Born]'"), born, {0}, true, literals, &error), L("'25.08.02'\r\n\r\n"));
    // A name that is no field: nothing, and the error names it.
    EXPECT_EQ(FillTemplate(L("[Nope]"), t, {0}, false, literals, &error), QString());
    // An unknown name stops the fill; the error text ends with that name.
    EXPECT_TRUE(error.endsWith(L("Nope")));
    // An unclosed "[" ends the scan; text around stays.
    error.clear();
    // Text after an unclosed "[" stays as written.
    EXPECT_EQ(FillTemplate(L("[ID] [x"), t, {0}, false, literals, &error), L("1 [x\r\n\r\n"));
}

namespace {
// A grid of many rows made as they are read: Amount (int) and Name (varchar).
class ManyRows : public RowSource {
public:
    explicit ManyRows(qint64 n) : m_n(n) {}
    int ColumnCount() const override { return 2; }
    QString Caption(int c) const override { return c == 0 ? L("Amount") : L("Name"); }
    bool Visible(int) const override { return true; }
    int Type(int c) const override { return c == 0 ? 3 : 200; }
    // Rows exist only from 0 to n-1, and cells are made when asked for, so large grids need no
    // stored rows.
    bool HasRow(qint64 r) override { return r >= 0 && r < m_n; }
    QString Cell(qint64 r, int c, bool &isNull) override
    {
        isNull = false;
        return c == 0 ? QString::number(r) : L("n") + QString::number(r);
    }

private:
    qint64 m_n;
};

PrintOutput printed(RowSource &rows, PrintRequest r, const QList<qint64> &marked = {})
{
    LiteralContext literals;
    // The empty function never asks the walk to stop.
    return WalkGridData(rows, r, marked, literals, {});
}
} // namespace

TEST(Grid3Print, ClipboardTablePrintedLinesAndOneRow)
{
    TableRows t = Orders({{1, L("Ann")}, {2, L("tab\there")}, {3, L("line\r\nbreak , O'Neil")}, {4, std::nullopt}});
    PrintRequest r;
    r.clip = true;
    r.lastRow = 500000;
    const PrintOutput out = printed(t, r);
    EXPECT_EQ(out.header, L("ID , Name"));
    // A line break in a value becomes two blanks in the printed line.
    EXPECT_EQ(printed(t, PrintRequest()).rowLines.value(2), L("3 , 'line  break , O''Neil'"));
    // Tabs inside values become blanks, so every row keeps its two columns; NULL is an empty text.
    EXPECT_EQ(out.clipText, L("ID\tName\r\n1\t'Ann'\r\n2\t'tab here'\r\n3\t'line  break , O''Neil'\r\n4\t''\r\n"));
    for (const QString &line : out.clipText.split(CRLF, Qt::SkipEmptyParts))
        EXPECT_EQ(line.count(QLatin1Char('\t')), 1) << line.toStdString();

    // Printing stops after row 500 (501 rows); the clipboard goes on.
    ManyRows many(2000);
    PrintRequest p;
    // Without lastRow the print stops after row 500; with lastRow 500000 the clipboard takes all
    // 2000.
    EXPECT_EQ(printed(many, p).rows, 501);
    EXPECT_EQ(printed(many, r).rows, 2000);

    // Marked rows: exactly those, in the order they were marked.
    EXPECT_EQ(printed(t, PrintRequest(), {3, 0}).rowLines, (QStringList{L("4 , ''"), L("1 , 'Ann'")}));
    EXPECT_EQ(printed(t, r, {3, 0}).clipText, L("ID\tName\r\n4\t''\r\n1\t'Ann'\r\n"));

    LiteralContext literals;
    t.hidden = {false, true};
    // Hidden columns are left out of the single-row text.
    EXPECT_EQ(OneRowText(t, 0, literals), L("ID=1\r\n"));
    t.hidden = {};
    EXPECT_EQ(OneRowText(t, 2, literals), L("ID=3\r\nName='line  break , O''Neil'\r\n"));
    // 250 characters in pieces of 120 give 120, 120 and 10.
    EXPECT_EQ(PrintPieces(QString(250, QLatin1Char('x')), 120).size(), 3);
}

TEST(Grid3Print, InListsSumsAndSelectedColumns)
{
    TableRows t;
    t.captions = {L("ID"), L("Name"), L("Price"), L("Hidden"), L("Last")};
    t.types = {3, 200, 131, 200, 3};
    t.hidden = {false, false, false, true, false};
    t.rows = {{L("2"), L("a"), L("1,5"), L("h"), L("7")}, {L("3"), L("b"), std::nullopt, L("h"), L("8")}};
    PrintRequest in;
    in.inList = true;
    in.clip = true;
    in.currentColumn = 1;
    in.lastRow = 500000;
    // The In-list takes the current column, one literal per line, with NULL written bare.
    EXPECT_EQ(printed(t, in).clipText, L(" Where Name In(\r\n'a',\r\n'b')"));
    in.currentColumn = 2;
    EXPECT_EQ(printed(t, in).clipText, L(" Where Price In(\r\n1.5,\r\nNULL)"));
    // Sums: numbers add, NULL counts 0, quoted values are not added.
    in.sum = true;
    in.currentColumn = 0;
    // IDs 2 and 3 add up to 5; the NULL price counts 0, and quoted names add nothing, so their sum
    // is 0.
    EXPECT_EQ(printed(t, in).total, L("5"));
    in.currentColumn = 2;
    EXPECT_EQ(printed(t, in).total, L("1.5"));
    in.currentColumn = 1;
    EXPECT_EQ(printed(t, in).total, L("0"));
    // No rows: no In-list at all.
    TableRows none = t;
    none.rows.clear();
    in.sum = false;
    EXPECT_EQ(printed(none, in).clipText, QString());
    EXPECT_EQ(printed(none, in).rows, 0);

    // The copy button's selected columns 2 to 4 with column 3 hidden: columns 2 and 4.
    PrintRequest sel;
    sel.clip = true;
    sel.selectedColumns = true;
    sel.firstColumn = 2;
    sel.lastColumn = 4;
    // Hidden column 3 is skipped inside the selected range 2 to 4.
    EXPECT_EQ(printed(t, sel).header, L("Price , Last"));
}

TEST(Grid3Print, CancelEndsAHugeWalkAtOnce)
{
    ManyRows many(500000);
    PrintRequest r;
    r.clip = true;
    r.lastRow = 500000;
    LiteralContext literals;
    int polls = 0;
    // The stop function returns true on its 1000th call.
    const PrintOutput out = WalkGridData(many, r, {}, literals, [&] { return ++polls >= 1000; });
    EXPECT_TRUE(out.cancelled);
    // The walk ends with 1000 rows of the 500000 written.
    EXPECT_EQ(out.rows, 1000);
    EXPECT_TRUE(out.clipText.startsWith(L("Amount\tName\r\n0\t'n0'\r\n")));
}

TEST(Grid3Export, CellsAsTheyAreAndNoPartialFile)
{
    QTemporaryDir dir;
    TableRows t;
    t.captions = {L("Price"), L("Name"), L("Notes"), L("When")};
    t.types = {5, 200, 200, 135};
    t.hidden = {false, false, true, false};
    t.rows = {{L("1,5"), L("O'Neil"), L("n"), L("25.08.2002 10:00:00")},
              {L("2"), std::nullopt, L("n"), std::nullopt},
              {L("3"), L("tab\there\r\nnext"), L("n"), L("01.01.2000")}};
    const QString path = ExportPath(dir.path(), QDateTime(QDate(2026, 3, 7), QTime(9, 5, 1)));
    // The file name carries the date and time as yyyyMMdd-hhmmss.
    EXPECT_EQ(path, dir.path() + L("/Grid data 20260307-090501.xlsx"));
    QString error;
    ASSERT_TRUE(ExportToWorkbook(t, {}, path, &error)) << error.toStdString();
    office::Workbook book;
    ASSERT_TRUE(book.open(path, &error)) << error.toStdString();
    const office::Worksheet &s = book.sheet();
    EXPECT_EQ(s.text(1, 1), L("Price"));
    EXPECT_EQ(s.text(1, 2), L("Name"));
    EXPECT_EQ(s.text(1, 3), L("When"));
    // Price "1,5" with type 5 is stored as a number, not as text.
    EXPECT_TRUE(s.isNumber(2, 1));
    EXPECT_TRUE(s.isNumber(3, 1));
    EXPECT_EQ(s.text(2, 2), L("O'Neil"));
    EXPECT_FALSE(s.isNumber(2, 2));
    // Empty cells are written as the text Null; the hidden Notes column is gone, so When is column
    // 3.
    EXPECT_EQ(s.text(3, 2), L("Null"));
    EXPECT_EQ(s.text(3, 3), L("Null"));
    // Date cells keep the text they came with.
    EXPECT_EQ(s.text(2, 3), L("25.08.2002 10:00:00"));
    EXPECT_EQ(s.text(4, 2), L("tab\there\r\nnext"));
    // The next export beside it gets a new name.
    EXPECT_NE(ExportPath(dir.path(), QDateTime(QDate(2026, 3, 7), QTime(9, 5, 1))), path);

    // Marked rows in their order.
    const QString marked = dir.path() + L("/marked.xlsx");
    ASSERT_TRUE(ExportToWorkbook(t, {2, 0}, marked, &error));
    office::Workbook two;
    ASSERT_TRUE(two.open(marked, &error));
    EXPECT_TRUE(two.sheet().text(2, 2).startsWith(L("tab")));
    EXPECT_EQ(two.sheet().text(3, 2), L("O'Neil"));
    // Only the two marked rows are written, so sheet row 4 is empty.
    EXPECT_TRUE(two.sheet().text(4, 1).isEmpty());

    // A folder that cannot be written (here a file stands in its place, which holds for any user): refused, with
    // the reason, and nothing is left beside it.
    const QString blocked = dir.path() + L("/blocked");
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    error.clear();
    EXPECT_FALSE(ExportToWorkbook(t, {}, blocked + L("/x.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
    // After a failed export the folder holds exactly what it held before.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), before);
    // Cancelled: nothing written either.
    EXPECT_FALSE(ExportToWorkbook(t, {}, dir.path() + L("/c.xlsx"), &error, [] { return true; }));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + L("/c.xlsx")));
}
