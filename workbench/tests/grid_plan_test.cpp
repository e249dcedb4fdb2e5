// The runner's decisions without a window: routes, record sources, guard questions, messages, the run log and
// the history texts, the one-row binding, the Start rewrite, the row label and the timers' codes.
#include "workbench/grid/QueryPlan.h"
#include "workbench/tests/shell_test_support.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

// The guard questions are compared by exact text, so any change to the wording in QueryPlan must
// be copied here or every guarded case fails.
const QString DELETE_Q = QStringLiteral("Are you sure you want to use DELETE without WHERE ?");
const QString UPDATE_Q = QStringLiteral("Are you sure you want to use UPDATE without WHERE ?");

// Each case holds one input text with its dialect flag and record limit, and the plan PlanQuery
// should return for it: the route, the SQL, the guard questions in order, the message tail and the
// grid record limit.
struct RouteCase {
    const char *name;
    QString text;
    bool oracle;
    qint32 maxRecords;
    QueryRoute route;
    QString sql; // the record source (Grid) or the statement (Execute)
    QStringList guards;
    // The suffix later passed to RowCountMessage; it is empty for plain selects, EXEC and Oracle
    // text.
    QString tail;
    // Checked only for Grid routes; the 0 in Execute rows is never compared.
    qint64 limit;
};

// Builds the SQL Server record source the grid is expected to get: "select 1" becomes "set nocount
// on select 1", CRLF, "Set RowCount 0".
QString wrapped(const QString &s)
{
    return QStringLiteral("set nocount on ") + s + CRLF + QStringLiteral("Set RowCount 0");
}

TEST(GridPlan, RoutesRecordSourcesAndGuardsFollowTheText)
{
    // The cases show that with maxRecords 0 a select gets 200000 rows, and a positive maxRecords
    // such as 50 replaces that. EXEC, Declare and most Oracle statements get 0 unless the user
    // gives a limit. DELETE, UPDATE and INSERT cases go to Execute unless they contain a subquery
    // or a SELECT. For Oracle, INTO starting at index 12 ("SELECT name INTO") is cut and leaves
    // two spaces. INTO starting at index 9 ("SELECT a INTO") stays.
    const QList<RouteCase> cases = {
        {"empty box runs Select 0", QStringLiteral("  -- nothing\r\n"), false, 0, QueryRoute::Grid,
         wrapped(QStringLiteral("Select 0")), {}, {}, 200000},
        {"plain select", QStringLiteral("select * from Orders"), false, 0, QueryRoute::Grid,
         wrapped(QStringLiteral("select * from Orders")), {}, {}, 200000},
        {"user limit", QStringLiteral("select * from Orders"), false, 50, QueryRoute::Grid,
         wrapped(QStringLiteral("select * from Orders")), {}, {}, 50},
        {"one word is a table", QStringLiteral("Orders"), false, 0, QueryRoute::Grid,
         wrapped(QStringLiteral("Set RowCount 1500\r\nSELECT * FROM Orders(NoLock)")), {}, {}, 200000},
        {"name and alias run as typed", QStringLiteral("Orders o"), false, 0, QueryRoute::Grid,
         wrapped(QStringLiteral("Orders o")), {}, {}, 200000},
        {"DELETE after another statement, with WHERE", QStringLiteral("select 1\r\ndelete from Orders where OrderID = 1"),
         false, 0, QueryRoute::Execute, QStringLiteral("select 1\r\ndelete from Orders where OrderID = 1"), {},
         QStringLiteral(" rows are DELETED."), 0},
        {"DELETE without WHERE at the start", QStringLiteral("DELETE FROM Orders"), false, 0, QueryRoute::Execute,
         QStringLiteral("DELETE FROM Orders"), {DELETE_Q}, QStringLiteral(" rows are DELETED."), 0},
        {"UPDATE without WHERE", QStringLiteral("update Orders set Freight = 0"), false, 0, QueryRoute::Execute,
         QStringLiteral("update Orders set Freight = 0"), {UPDATE_Q}, QStringLiteral(" rows are UPDATED."), 0},
        {"UPDATE whose subquery has the only WHERE", QStringLiteral("update t set a = (select max(b) from u where c = 1)"),
         false, 0, QueryRoute::Grid, wrapped(QStringLiteral("update t set a = (select max(b) from u where c = 1)")),
         {UPDATE_Q}, QStringLiteral(" rows are UPDATED."), 0},
        {"INSERT VALUES", QStringLiteral("insert into Regions values (9, 'North')"), false, 0, QueryRoute::Execute,
         QStringLiteral("insert into Regions values (9, 'North')"), {}, QStringLiteral(" rows are INSERTED."), 0},
        {"INSERT from a SELECT fills the grid", QStringLiteral("insert into t select * from u"), false, 0,
         QueryRoute::Grid, wrapped(QStringLiteral("insert into t select * from u")), {},
         QStringLiteral(" rows are INSERTED."), 0},
        {"EXEC has no limit", QStringLiteral("exec sp_who"), false, 0, QueryRoute::Grid,
         wrapped(QStringLiteral("exec sp_who")), {}, {}, 0},
        {"EXEC with a user limit", QStringLiteral("exec sp_who"), false, 70, QueryRoute::Grid,
         wrapped(QStringLiteral("exec sp_who")), {}, {}, 70},
        {"assignment from columns selects the columns",
         QStringLiteral("SELECT @a = CompanyName, @b = City FROM Customers"), false, 0, QueryRoute::Grid,
         wrapped(QStringLiteral("SELECT * FROM Customers")), {}, {}, 200000},
        {"assignment of a count selects the count", QStringLiteral("SELECT @n = count(*) FROM Orders"), false, 0,
         QueryRoute::Grid, wrapped(QStringLiteral("SELECT   count(*) FROM Orders")), {}, {}, 200000},
        {"@ after FROM stays", QStringLiteral("select a from t where b = @x"), false, 0, QueryRoute::Grid,
         wrapped(QStringLiteral("select a from t where b = @x")), {}, {}, 200000},
        {"Declare marks no rowset", QStringLiteral("declare @x int\r\nselect @x = 1"), false, 0, QueryRoute::Grid,
         wrapped(QStringLiteral("declare @x int\r\nselect @x = 1")), {}, {}, 0},
        {"a literal does not guard", QStringLiteral("select 'delete from x' from y"), false, 0, QueryRoute::Grid,
         wrapped(QStringLiteral("select 'delete from x' from y")), {}, {}, 200000},
        // Every DELETE and UPDATE without a WHERE of its own is asked about, not only the last one.
        {"first DELETE without WHERE, second with", QStringLiteral("delete from a\r\ndelete from b where id = 1"),
         false, 0, QueryRoute::Execute, QStringLiteral("delete from a\r\ndelete from b where id = 1"), {DELETE_Q},
         QStringLiteral(" rows are DELETED."), 0},
        {"DELETE without WHERE before an UPDATE with one",
         QStringLiteral("delete from a; update b set c = 1 where d = 2"), false, 0, QueryRoute::Execute,
         QStringLiteral("delete from a; update b set c = 1 where d = 2"), {DELETE_Q},
         QStringLiteral(" rows are DELETED."), 0},
        {"both without WHERE, asked in text order", QStringLiteral("update b set c = 1 delete from a"), false, 0,
         QueryRoute::Execute, QStringLiteral("update b set c = 1 delete from a"), {UPDATE_Q, DELETE_Q},
         QStringLiteral(" rows are DELETED."), 0},
        // A WHERE counts only as a word of the statement itself: not in a literal, a comment or a subquery.
        {"UPDATE whose only WHERE is inside a literal", QStringLiteral("update t set a = ' where '"), false, 0,
         QueryRoute::Execute, QStringLiteral("update t set a = ' where '"), {UPDATE_Q},
         QStringLiteral(" rows are UPDATED."), 0},
        {"DELETE whose only WHERE is in a comment", QStringLiteral("delete from t /* where id = 1 */ -- where x"),
         false, 0, QueryRoute::Execute, QStringLiteral("delete from t /* where id = 1 */ -- where x"), {DELETE_Q},
         QStringLiteral(" rows are DELETED."), 0},
        {"UPDATE with a subquery before its own WHERE",
         QStringLiteral("update t set a = (select max(b) from u) where id = 1"), false, 0, QueryRoute::Grid,
         wrapped(QStringLiteral("update t set a = (select max(b) from u) where id = 1")), {},
         QStringLiteral(" rows are UPDATED."), 0},
        {"DELETE with WHERE IN a subquery", QStringLiteral("delete from t where id in (select id from u)"), false, 0,
         QueryRoute::Grid, wrapped(QStringLiteral("delete from t where id in (select id from u)")), {},
         QStringLiteral(" rows are DELETED."), 0},
        {"UPDATE with a CASE and its WHERE", QStringLiteral("update t set a = case when b = 1 then 2 else 3 end where c = 4"),
         false, 0, QueryRoute::Execute, QStringLiteral("update t set a = case when b = 1 then 2 else 3 end where c = 4"),
         {}, QStringLiteral(" rows are UPDATED."), 0},
        {"DELETE run as dynamic SQL is guarded too", QStringLiteral("exec ('delete from t')"), false, 0,
         QueryRoute::Grid, wrapped(QStringLiteral("exec ('delete from t')")), {DELETE_Q}, {}, 0},
        // Oracle.
        {"Oracle expression from dual", QStringLiteral("SYSDATE"), true, 0, QueryRoute::Grid,
         QStringLiteral("Select SYSDATE from dual\r\n"), {}, {}, 0},
        {"Oracle DELETE_LOG is a name", QStringLiteral("DELETE_LOG"), true, 0, QueryRoute::Grid,
         QStringLiteral("Select DELETE_LOG from dual\r\n"), {}, {}, 0},
        {"Oracle CREATE runs as typed", QStringLiteral("CREATE TABLE x (a int);\r\n"), true, 0, QueryRoute::Grid,
         QStringLiteral("CREATE TABLE x (a int)\r\n"), {}, {}, 0},
        {"Oracle INTO cut", QStringLiteral("SELECT name INTO v FROM t"), true, 0, QueryRoute::Grid,
         QStringLiteral("SELECT name  FROM t\r\n"), {}, {}, 0},
        {"Oracle INTO at 9 stays", QStringLiteral("SELECT a INTO v FROM t"), true, 0, QueryRoute::Grid,
         QStringLiteral("SELECT a INTO v FROM t\r\n"), {}, {}, 200000},
        {"Oracle block", QStringLiteral("begin x; end;"), true, 0, QueryRoute::Grid,
         QStringLiteral("begin x; end;\r\n"), {}, {}, 0},
        {"Oracle select", QStringLiteral("select * from emp;"), true, 0, QueryRoute::Grid,
         QStringLiteral("select * from emp\r\n"), {}, {}, 200000},
    };
    for (const RouteCase &c : cases) {
        // Tags every failure with the case name, because the loop otherwise reports only the line
        // of the EXPECT.
        SCOPED_TRACE(c.name);
        // The braces fill the planner options in order: the Oracle flag first, then the user's
        // record limit.
        const QueryPlan plan = PlanQuery(c.text, {c.oracle, c.maxRecords});
        // Compared as int so that a failing route prints as a number.
        EXPECT_EQ(int(plan.route), int(c.route));
        EXPECT_EQ(plan.sql, c.sql);
        EXPECT_EQ(plan.guards, c.guards);
        EXPECT_EQ(plan.tail, c.tail);
        if (c.route == QueryRoute::Grid)
            EXPECT_EQ(plan.recordLimit, c.limit);
    }
}

// The marker FORM{ or CODE{ counts in any letter case. It may come after leading blanks, line
// comments or block comments. Inside a literal, inside a comment or after other code it does not
// count. An empty text is not wizard text.
TEST(GridPlan, WizardTextOnlyWhenTheMarkerBeginsIt)
{
    const QList<QPair<QString, bool>> cases = {
        {QStringLiteral("FORM{ page }"), true},
        {QStringLiteral("  -- a note\r\n\tcode{x=1}"), true},
        {QStringLiteral("/* head */ Form{"), true},
        {QStringLiteral("select 'FORM{' from t"), false},
        {QStringLiteral("/* FORM{ */ select 1"), false},
        {QStringLiteral("select 1 -- CODE{"), false},
        {QString(), false},
    };
    // Streaming the text names the input whose expectation failed.
    for (const auto &[text, wizard] : cases)
        EXPECT_EQ(IsWizardText(text), wizard) << text.toStdString();
}

// The count text's line ending turns into a space, so "3\r\n" gives two spaces before the tail. A
// count of 1 switches the tail to the singular "row is". "N" has no line ending and is joined with
// the tail as given.
TEST(GridPlan, RowCountMessages)
{
    EXPECT_EQ(RowCountMessage(QStringLiteral("3\r\n"), QStringLiteral(" rows are UPDATED.")),
              QStringLiteral("3  rows are UPDATED."));
    EXPECT_EQ(RowCountMessage(QStringLiteral("1\r\n"), QStringLiteral(" rows are DELETED.")),
              QStringLiteral("1  row is DELETED."));
    EXPECT_EQ(RowCountMessage(QStringLiteral("N"), QStringLiteral(" rows are INSERTED.")),
              QStringLiteral("N rows are INSERTED."));
}

TEST(GridPlan, RunLogPutsTheEntryOnTopOnceAndCutsTheOldText)
{
    // With an empty log and the flag false, the entry is the query alone, with no trailer.
    const QString first = RunLogText(QString(), false, QStringLiteral("select 1"), QStringLiteral("S"), QStringLiteral("D"));
    EXPECT_EQ(first, QStringLiteral("select 1"));
    // Each later entry is followed by a trailer carrying server and database joined by ^. Here S
    // and D give "---S^D ---" between two CRLFs.
    const QString trailer = CRLF + QStringLiteral("---S^D ---") + CRLF;
    const QString second = RunLogText(first, true, QStringLiteral("select 2"), QStringLiteral("S"), QStringLiteral("D"));
    EXPECT_EQ(second, QStringLiteral("select 2") + trailer + QStringLiteral("select 1"));
    // The same query again, by the same server and database: one entry each.
    const QString again = RunLogText(second, true, QStringLiteral("SELECT 2"), QStringLiteral("S"), QStringLiteral("D"));
    EXPECT_EQ(again, QStringLiteral("SELECT 2") + trailer + QStringLiteral("select 1"));
    const QString oldest = RunLogText(again, true, QStringLiteral("select 1"), QStringLiteral("S"), QStringLiteral("D"));
    // Moving "select 1" to the top removes its old copy below. The trailer that followed "SELECT
    // 2" is then left at the end of the text.
    EXPECT_EQ(oldest, QStringLiteral("select 1") + trailer + QStringLiteral("SELECT 2") + trailer);
    // Another database keeps the earlier copy.
    const QString other = RunLogText(second, true, QStringLiteral("select 2"), QStringLiteral("S"), QStringLiteral("E"));
    // The match also needs the same server and database. With database E the earlier "select 2"
    // stays, so the text holds it twice.
    EXPECT_EQ(other.count(QStringLiteral("select 2")), 2);
    // The old text is cut to 31000 characters.
    const QString big(100000, QLatin1Char('x'));
    // The old text is cut to 31000 characters before the new entry and trailer go on top. A
    // one-character query therefore gives 1 + trailer length + 31000.
    EXPECT_EQ(RunLogText(big, true, QStringLiteral("q"), QStringLiteral("S"), QStringLiteral("D")).size(),
              1 + trailer.size() + 31000);
}

TEST(GridPlan, HistoryKeepsOneEntryPerQueryNewestFirst)
{
    const QString a = QStringLiteral("select *\r\nfrom Orders");
    // An entry is a "::" caption, then the query, then a line ending. The caption is each line of
    // the query followed by "...", so two lines give "::select *...from Orders...".
    EXPECT_EQ(HistoryEntry(a), QStringLiteral("::select *...from Orders...") + CRLF + a + CRLF);
    QString h = HistoryWith(QString(), a);
    // Adding the same query again leaves a single entry.
    h = HistoryWith(h, a);
    EXPECT_EQ(h, HistoryEntry(a));
    h = HistoryWith(h, QStringLiteral("select 2"));
    // Running an older query again moves it back to the front, so the newest entry comes first.
    h = HistoryWith(h, a);
    EXPECT_EQ(h, HistoryEntry(a) + HistoryEntry(QStringLiteral("select 2")));
    // A long history is cut back.
    QString longHist;
    // Two hundred distinct queries overflow the limit. The history stays within 12000 characters
    // and still begins with the last query added.
    for (int i = 0; i < 200; ++i)
        longHist = HistoryWith(longHist, QStringLiteral("select %1 from a_table_with_a_rather_long_name").arg(i));
    EXPECT_LE(longHist.size(), 12000);
    EXPECT_TRUE(longHist.startsWith(HistoryEntry(QStringLiteral("select 199 from a_table_with_a_rather_long_name"))));
}

TEST(GridPlan, OneRowBindingReplacesTokensBetweenSeparators)
{
    const QList<QPair<QString, QString>> row = {{QStringLiteral("ID"), QStringLiteral("42")},
                                                {QStringLiteral("Name"), QStringLiteral("Анна 😀")},
                                                {QStringLiteral("X"), QStringLiteral("7")}};
    bool changed = false;
    // Each :Caption token is replaced by that column's value, and the result always gains one
    // trailing space. Here ":ID" becomes "42" and changed is set.
    EXPECT_EQ(BindOneRow(QStringLiteral("select * from t where ID = :ID"), row, &changed),
              QStringLiteral("select * from t where ID = 42 "));
    EXPECT_TRUE(changed);
    // Tokens next to commas, line endings and parentheses are all bound. The same token may appear
    // more than once, and non-ASCII values such as emoji come through unchanged.
    EXPECT_EQ(BindOneRow(QStringLiteral(":ID,:ID\r\n(:Name)"), row, &changed),
              QStringLiteral("42,42\r\n(Анна 😀) "));
    // Behind a letter the token is not replaced and the search for that column ends.
    EXPECT_EQ(BindOneRow(QStringLiteral("a:ID = :ID"), row, &changed), QStringLiteral("a:ID = :ID "));
    EXPECT_FALSE(changed);
    // A caption of one character makes a token too short to bind; a longer token is not a shorter one.
    EXPECT_EQ(BindOneRow(QStringLiteral("where :X = 1 and :IDS = 2"), row, &changed),
              QStringLiteral("where :X = 1 and :IDS = 2 "));
    EXPECT_FALSE(changed);
    // A value holding its own token does not loop.
    EXPECT_EQ(BindOneRow(QStringLiteral(":ID"), {{QStringLiteral("ID"), QStringLiteral(" :ID ")}}, &changed),
              QStringLiteral(" :ID  "));
    // A token at the very end of a 100000-character text is still found and bound.
    const QString huge = QString(100000, QLatin1Char('a')) + QStringLiteral(" :ID");
    EXPECT_TRUE(BindOneRow(huge, row, &changed).endsWith(QStringLiteral(" 42 ")));
}

TEST(GridPlan, StartRewritesAnAssignmentToASelectOfTheValue)
{
    // The variable and its "=" are removed, leaving the value. "SELECT @total = 5" keeps the two
    // spaces around the removed part.
    EXPECT_EQ(StartRewrite(QStringLiteral("SELECT @total = 5")), QStringLiteral("SELECT  5"));
    EXPECT_EQ(StartRewrite(QStringLiteral("select @a=b from t")), QStringLiteral("select b from t"));
    // With no "=" right after the variable, as in "@a + 1" or "@a b = 1", the text is returned
    // unchanged.
    EXPECT_EQ(StartRewrite(QStringLiteral("SELECT @a + 1")), QStringLiteral("SELECT @a + 1"));
    EXPECT_EQ(StartRewrite(QStringLiteral("SELECT @a b = 1")), QStringLiteral("SELECT @a b = 1"));
    // The rewrite applies only when SELECT begins the text. A leading comment leaves it untouched.
    EXPECT_EQ(StartRewrite(QStringLiteral("  -- x\r\n SELECT @a = 1")), QStringLiteral("  -- x\r\n SELECT @a = 1"));
}

TEST(GridPlan, RowLabelsBusyBoxesTimersAndCaption)
{
    // The second argument is milliseconds, shown as minutes:seconds with whole seconds. 75500
    // gives 75 seconds, shown as 1:15, and 600000 gives 10:00.
    EXPECT_EQ(RowsLabel(3, 7000), QStringLiteral("Rows: 3  0:07"));
    EXPECT_EQ(RowsLabel(100000, 75500), QStringLiteral("Rows: 100000  1:15"));
    EXPECT_EQ(RowsLabel(0, 600000), QStringLiteral("Rows: 0  10:00"));

    // With 1 as the first argument, a text needs at least three characters to count as busy. With
    // 2, even an empty text counts.
    EXPECT_FALSE(IsBusyText(1, QString()));
    EXPECT_FALSE(IsBusyText(1, QStringLiteral("ab")));
    EXPECT_TRUE(IsBusyText(1, QStringLiteral("abc")));
    EXPECT_TRUE(IsBusyText(2, QString()));

    // Against the code "12051030", the arguments 12, 5, 10, 29 mean wait and 12, 5, 10, 30 mean
    // due.
    EXPECT_EQ(QueryTimerMoment(QStringLiteral("12051030"), 12, 5, 10, 29), TimerMoment::Wait);
    EXPECT_EQ(QueryTimerMoment(QStringLiteral("12051030"), 12, 5, 10, 30), TimerMoment::Due);
    // A code whose pairs are earlier than the arguments is also due. A code with only four digits
    // disarms the timer.
    EXPECT_EQ(QueryTimerMoment(QStringLiteral("12050900"), 12, 5, 10, 30), TimerMoment::Due);
    EXPECT_EQ(QueryTimerMoment(QStringLiteral("1205"), 12, 5, 10, 30), TimerMoment::Disarm);

    int key = 0, shift = 0;
    // On success the function writes both out-parameters; the expected values come from the plan
    // code.
    EXPECT_TRUE(DeferredKey(QStringLiteral("100"), key, shift));
    EXPECT_EQ(key, 69);
    EXPECT_EQ(shift, 2);
    EXPECT_TRUE(DeferredKey(QStringLiteral("16"), key, shift));
    EXPECT_EQ(key, 115);
    EXPECT_EQ(shift, 0);
    // "0" and "1" yield no key, so the function returns false.
    EXPECT_FALSE(DeferredKey(QStringLiteral("0"), key, shift));
    EXPECT_FALSE(DeferredKey(QStringLiteral("1"), key, shift));

    EXPECT_EQ(GridCaption(QStringLiteral("SRV1"), QStringLiteral("Sales")),
              QStringLiteral("Grid Panel.  Server: SRV1     DataBase: Sales"));
}

} // namespace

// Guard search on text nested 100000 parentheses deep must still finish and still report a missing
// WHERE.
TEST(GridPlan, GuardWalksHugeAndDeepTexts)
{
    const QString deep = QStringLiteral("update t set a = ") + QString(100000, u'(') + QStringLiteral("1")
                         + QString(100000, u')');
    EXPECT_EQ(PlanQuery(deep, {}).guards, QStringList{UPDATE_Q});
    // A WHERE after the closing parentheses belongs to the UPDATE itself, so no question is asked.
    EXPECT_EQ(PlanQuery(deep + QStringLiteral(" where b = 2"), {}).guards, QStringList());
    // A 100000-character literal after the WHERE must be walked past without raising a guard.
    const QString longLiteral = QStringLiteral("delete from t where a = '") + QString(100000, u'ж') + QStringLiteral("'");
    EXPECT_EQ(PlanQuery(longLiteral, {}).guards, QStringList());
    // Dynamic SQL inside dynamic SQL is walked too, a few levels deep.
    auto nestedExec = [](int levels) {
        QString sql = QStringLiteral("delete from t");
        for (int i = 0; i < levels; ++i)
            sql = QStringLiteral("exec ('") + QString(sql).replace(u'\'', QStringLiteral("''")) + QStringLiteral("')");
        return sql;
    };
    // A DELETE three exec levels deep is still asked about.
    EXPECT_EQ(PlanQuery(nestedExec(3), {}).guards, QStringList{DELETE_Q});
    // At fourteen levels the guards are not checked; the call only has to return.
    PlanQuery(nestedExec(14), {}); // ends, however deep the nesting
}
