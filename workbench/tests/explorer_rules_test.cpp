// The explorer's rules that need no window: connection texts, wizard answers, list texts, details texts, the
// object history and the list snapshots.
#include "platform/ProgramFolder.h"
#include "platform/data/ConnectionString.h"
#include "workbench/explorer/ExplorerConnect.h"
#include "workbench/grid/ConnectionStore.h"
#include "platform/text/TextFiles.h"
#include <QFile>
#include <QRegularExpression>
#include "workbench/explorer/ExplorerDetails.h"
#include "workbench/explorer/ExplorerLists.h"
#include "workbench/explorer/ExplorerWizard.h"
#include "workbench/explorer/ListSnapshots.h"
#include "workbench/explorer/ObjectHistory.h"
#include "workbench/explorer/ObjectActions.h"
#include "workbench/tests/shell_test_support.h"

#include <gtest/gtest.h>

using namespace explorer;
using textfiles::GetFileText;

namespace {

const QString C0 = QString(QChar(0));
const QString C1 = QString(QChar(1));
const QString C2 = QString(QChar(2));

// ------------------------------------------------------------------------------------------ connection

TEST(ExplorerConnect, ProviderLineChoosesProfileAndPlaceholders)
{
    const QString wizard = QStringLiteral("x\r\nprovider=MSDAORA.1;User ID=scott;Data Source=orcl\r\nmore\r\n");
    const QString line = ProviderLine(wizard);
    EXPECT_EQ(line, QStringLiteral("provider=MSDAORA.1;User ID=scott;Data Source=orcl"));
    EXPECT_EQ(ProviderKind(line), QStringLiteral("ORACLE"));
    EXPECT_EQ(ProviderKind(QStringLiteral("Provider=SQLOLEDB.1;Data Source=s")), QStringLiteral("MSSQL"));
    EXPECT_EQ(ProviderParams(QStringLiteral("Provider=SQLOLEDB.1")),
              C1 + "[Application]" + CRLF + "Server=aa" + CRLF + "DataBase=aa" + CRLF + "Profile=MSSQL" + CRLF + C1);
    EXPECT_EQ(ProviderLine(QStringLiteral("SERVER=a\r\nDATABASE=b\r\n")), QString());
    EXPECT_EQ(ParamLines(QStringLiteral("SERVER=a,DATABASE=b,PROFILE=MSSQL")),
              QStringLiteral("SERVER=a\r\nDATABASE=b\r\nPROFILE=MSSQL\r\n"));
}

TEST(ExplorerConnect, ConnectStringKeepsHostileNamesAsValues)
{
    const QString sqlTemplate =
        QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=Sales;Data Source=SAMPLE;");
    struct Case {
        QString server, database;
    };
    const Case cases[] = {{"SAMPLE", "Sales"},
                          {"srv;Provider=Evil", "db"},
                          {"srv", "x;Data Source=other"},
                          {"o'neil\"s", "Сделки 📦"},
                          {"srv\\inst,1433", " padded "}};
    for (const Case &c : cases) {
        const QString text = BuildConnectString(sqlTemplate, false, c.server, c.database);
        const auto pairs = ado::ParseConnectionString(text);
        EXPECT_EQ(ado::ConnectionStringValue(pairs, {QStringLiteral("Data Source")}), c.server) << text.toStdString();
        EXPECT_EQ(ado::ConnectionStringValue(pairs, {QStringLiteral("Initial Catalog")}), c.database) << text.toStdString();
        EXPECT_EQ(ado::ConnectionStringValue(pairs, {QStringLiteral("Provider")}), QStringLiteral("SQLOLEDB.1"))
            << text.toStdString();
    }
    EXPECT_EQ(BuildConnectString(sqlTemplate, false, "SAMPLE", "Sales"), sqlTemplate);

    const QString oraTemplate = QStringLiteral("Provider=MSDAORA.1;User ID=x;Data Source=y;");
    EXPECT_EQ(BuildConnectString(oraTemplate, true, QStringLiteral("orcl"), QStringLiteral("scott")),
              QStringLiteral("Provider=MSDAORA.1;User ID=scott;Data Source=orcl;"));
    EXPECT_EQ(BuildConnectString(oraTemplate, true, QStringLiteral("orcl"), QStringLiteral("NULL")),
              QStringLiteral("Provider=MSDAORA.1;User ID=;Data Source=orcl;"));
    // The shipped Oracle template names no user: it is added.
    EXPECT_EQ(BuildConnectString(QStringLiteral("Provider=MSDAORA;Data Source=ORCL;Persist Security Info=False;"), true,
                                 QStringLiteral("orcl"), QStringLiteral("scott")),
              QStringLiteral("Provider=MSDAORA;Data Source=orcl;Persist Security Info=False;User ID=scott;"));
    const QString withPwd = WithPassword(QStringLiteral("Provider=MSDAORA.1;User ID=s;Data Source=o;"),
                                         QStringLiteral("p;w=d"));
    EXPECT_EQ(ado::ConnectionStringValue(ado::ParseConnectionString(withPwd), {QStringLiteral("Password")}),
              QStringLiteral("p;w=d"));
}

TEST(ExplorerConnect, RecentFileNewestFirstWithoutDuplicates)
{
    const QString a = RecentLine("SAMPLE", "Sales", "MSSQL");
    EXPECT_EQ(a, QStringLiteral("Server=SAMPLE,   DataBase=Sales,   Profile=MSSQL\r\n"));
    const QString b = RecentLine("SRV", "Other", "MSSQL");
    QString text = PutRecentFirst(QString(), a);
    text = PutRecentFirst(text, b);
    text = PutRecentFirst(text, a);
    EXPECT_EQ(text, a + b);
    // A line that merely ends like the new one is another connection.
    const QString longer = RecentLine("XSAMPLE", "Sales", "MSSQL");
    EXPECT_EQ(PutRecentFirst(longer, a), a + longer);
    // Long files keep whole lines, newest first.
    QString big;
    for (int i = 0; i < 300; ++i)
        big += RecentLine(QStringLiteral("S%1").arg(i), "D", "MSSQL");
    const QString cut = PutRecentFirst(big, a);
    EXPECT_TRUE(cut.startsWith(a));
    EXPECT_LE(cut.size(), 4000);
    EXPECT_TRUE(cut.endsWith(CRLF));
    EXPECT_EQ(RecentFilePath(), ProgramFolder::path().section(QLatin1Char('/'), 0, -2) + "/TolmakU_.txt");
}

TEST(ExplorerConnect, SavedPasswordLookup)
{
    const QString logins = C0 + "SCOTT|ORCL|" + " tiger " + C0 + "HR|ORCL|x" + C0;
    EXPECT_EQ(SavedPassword(logins, "scott", "orcl"), QStringLiteral("tiger"));
    EXPECT_EQ(SavedPassword(logins, "hr", "ORCL"), QStringLiteral("x"));
    EXPECT_EQ(SavedPassword(logins, "nobody", "orcl"), QString());
    EXPECT_EQ(SavedPassword(QStringLiteral("ab"), "a", "b"), QString());
    const QString script = PasswordScript(QStringLiteral("sc\"ott"), QStringLiteral("orcl"));
    EXPECT_EQ(script, QStringLiteral("CODE{\r\n<% dim i\r\ni=DBTask(\"SavePassword:,sc\"\"ott,orcl\")\r\n=i\r\n %>\r\n}\r\n"));
    EXPECT_TRUE(IsErrorAnswer(QStringLiteral("Error: ")));
    EXPECT_FALSE(IsErrorAnswer(QStringLiteral("tiger")));
}

TEST(ExplorerConnect, VersionBatchSaveAndIcon)
{
    EXPECT_EQ(VersionClass(QStringLiteral("Microsoft SQL Server  6.50 - 6.50.201")), QStringLiteral("6"));
    EXPECT_EQ(VersionClass(QStringLiteral("Microsoft SQL Server 2000 - 8.00.760")), QStringLiteral("7"));
    EXPECT_EQ(VersionClass(QString()), QStringLiteral("7"));

    EXPECT_EQ(BatchSaveRequest(QStringLiteral("DBSave:dbo.spA.txt")), C1 + "DBSave:dbo|spA" + C1 + "txt\r\n");
    EXPECT_EQ(BatchSaveRequest(QStringLiteral("DBSave:nodot")), QString());
    EXPECT_TRUE(IsBatchSaveProfile(QStringLiteral("DBSave:nodot")));
    EXPECT_EQ(BatchSaveRequest(QStringLiteral("MSSQL")), QString());

    const QString icons = QStringLiteral("|SRV|Db|a.ico\r\n|SAMPLE|Sales|sales.ico\r\n|X|Y|../../etc/passwd\r\n");
    EXPECT_EQ(IconFileFor(icons, "SAMPLE", "Sales"), QStringLiteral("sales.ico"));
    EXPECT_EQ(IconFileFor(icons, "sample", "Sales"), QString());
    EXPECT_EQ(IconFileFor(icons, "X", "Y"), QString());
}

// ---------------------------------------------------------------------------------------------- wizard

TEST(ExplorerWizard, ContextTexts)
{
    const HookContext ms{"SRV", "Sales", "MSSQL", "dbo.  spA", "Orders", "line"};
    const QString home = ProgramFolder::path();
    EXPECT_EQ(RunnerContext(ms, "x"), QStringList({home + "/Wizards/Explorer.txt", "SRV", "Sales", "dbo.  spA", "Orders",
                                                   "line", "MSSQL", "x"})
                                          .join(C2));
    const HookContext ora{"orcl", "SCOTT", "ORACLE", "SCOTT.  P1", "SCOTT.  EMP", ""};
    EXPECT_EQ(RunnerContext(ora, ""), QStringList({home + "/Wizards/ExplorerOra.txt", "orcl", "SCOTT", "SCOTT.P1",
                                                   "SCOTT.EMP", "", "ORACLE", ""})
                                          .join(C2));
    EXPECT_EQ(FavouritesContext(ora),
              QStringList({home + "/Wizards/", "orcl", "SCOTT", "SCOTT.P1", "SCOTT.EMP", "", "ORACLE"}).join(C2));
    EXPECT_EQ(SaveProcContext(ora), QStringList({"orcl", "SCOTT", "SCOTT.P1"}).join(C2));
}

TEST(ExplorerWizard, AnswersAreRead)
{
    struct Case {
        QString answer;
        FavouriteChoice::Kind kind;
        QString text;
    };
    const Case cases[] = {
        {"", FavouriteChoice::ClipboardCheck, ""},
        {"|abc|", FavouriteChoice::ClipboardCheck, ""},
        {"|Fav: Orders |", FavouriteChoice::FindObject, "Orders"},
        {"|F:Orders|", FavouriteChoice::None, ""}, // a one-character label
        {"|Fav:x Run(select 1)|", FavouriteChoice::OpenGrid, "select 1"},
        {"|Fav:x Run(f(a)) tail|", FavouriteChoice::OpenGrid, "f(a)"},
        {"|Fav: spA Run(no close|", FavouriteChoice::FindObject, "spA"},
        {"|no colon here|", FavouriteChoice::None, ""},
    };
    for (const Case &c : cases) {
        const FavouriteChoice got = ReadFavouritesAnswer(c.answer);
        EXPECT_EQ(got.kind, c.kind) << c.answer.toStdString();
        EXPECT_EQ(got.text, c.text) << c.answer.toStdString();
    }
    EXPECT_TRUE(IsRunnerSaveRequest(QStringLiteral("|DBSave:dbo.spA|")));
    EXPECT_FALSE(IsRunnerSaveRequest(QStringLiteral("DBSave:dbo.spA")));
}

TEST(ExplorerWizard, ClipboardProjectThresholds)
{
    const QString project = QStringLiteral("use PROJECT settings here"); // 25 characters
    EXPECT_TRUE(IsNewClipboardProject(project, QString()));
    EXPECT_FALSE(IsNewClipboardProject(project, project));
    EXPECT_FALSE(IsNewClipboardProject(QStringLiteral("Use Project settings"), QString())); // exactly 20
    EXPECT_TRUE(IsNewClipboardProject(QStringLiteral("Use Project settings!"), QString())); // 21
    EXPECT_FALSE(IsNewClipboardProject(QStringLiteral("nothing of that kind here"), QString()));
    // Only the first 1000 characters count, for the text and for the comparison.
    const QString late = QString(1000, QLatin1Char('x')) + QStringLiteral("Use Project settings");
    EXPECT_FALSE(IsNewClipboardProject(late, QString()));
    const QString head = QStringLiteral("Use Project settings") + QString(990, QLatin1Char('y'));
    EXPECT_FALSE(IsNewClipboardProject(head + "A", head + "B"));
}

// ----------------------------------------------------------------------------------------------- lists

TEST(ExplorerLists, MarksQueriesAndTablesKind)
{
    EXPECT_EQ(StripProcMarks(QStringLiteral("/+\\f()/-\\ F1\r\n/+\\/+\\/+\\x/-\\/-\\/-\\\r\n")),
              QStringLiteral("F1\r\nx\r\n"));
    const QString ora = QStringLiteral("select ... where OBJECT_TYPE in ('PROCEDURE','FUNCTION') order by 1");
    EXPECT_EQ(PackageSql(ora, false),
              QStringLiteral("select ... where OBJECT_TYPE in ('PACKAGE','PACKAGE BODY','TYPE','TYPE BODY') order by 1"));
    EXPECT_EQ(PackageSql(ora, true), QStringLiteral("select ... where OBJECT_TYPE in "
                                                    "('PROCEDURE','FUNCTION','PACKAGE','PACKAGE BODY','TYPE','TYPE "
                                                    "BODY') order by 1"));
    EXPECT_EQ(TablesKindText("A\r\nB\r\n", "V\r\n"), QStringLiteral("A\r\nB\r\n::Views\r\nV\r\n"));

    EXPECT_EQ(TriggerListSql(true, false, QString()),
              QStringLiteral("Select TRIGGERING_EVENT,TABLE_NAME,TRIGGER_NAME From ALL_TRIGGERS "));
    EXPECT_EQ(TriggerListSql(true, false, QStringLiteral("O'Brien")),
              QStringLiteral("Select TRIGGERING_EVENT,TABLE_NAME,TRIGGER_NAME From ALL_TRIGGERS where OWNER='O''Brien'"));
    EXPECT_EQ(TriggerListSql(false, false, QString()),
              QStringLiteral("SELECT object_name(parent_obj) tblname,name FROM sysobjects WHERE type='TR'"));
    EXPECT_EQ(TriggerListSql(false, true, QString()).count(CRLF), 9);
    EXPECT_EQ(SequenceListSql(QStringLiteral("scott")),
              QStringLiteral("select OWNER||'.  '||OBJECT_NAME from all_objects where OBJECT_TYPE = 'SEQUENCE' and "
                             "OWNER='scott'"));
}

TEST(ExplorerLists, TriggerLines)
{
    QString lines;
    ASSERT_TRUE(BuildTriggerLines(QStringLiteral("T1,ti,,td\r\nT2,,tu2,\r\n"), false, true, lines, nullptr));
    EXPECT_EQ(lines, C2 + "Insert/+\\/-\\ on table: T1/+\\   ti/-\\\r\n" + C2 +
                         "Delete/+\\/-\\ on table: T1/+\\   td/-\\\r\n" + C2 + "Update/+\\/-\\ on table: T2/+\\   tu2/-\\\r\n");
    ASSERT_TRUE(BuildTriggerLines(QStringLiteral("Orders,trA\r\nOrders,trB\r\n"), false, false, lines, nullptr));
    EXPECT_EQ(lines, C2 + "Trigger/+\\/-\\ on table: Orders/+\\   trA/-\\\r\n" + C2 +
                         "Trigger/+\\/-\\ on table: Orders/+\\   trB/-\\\r\n");
    ASSERT_TRUE(BuildTriggerLines(QStringLiteral("INSERT,EMP,TR1\r\n"), true, false, lines, nullptr));
    EXPECT_EQ(lines, C2 + "INSERT/+\\/-\\  on table: EMP/+\\   TR1/-\\\r\n");
    // An empty line ends the rows; a short Oracle row is an error.
    ASSERT_TRUE(BuildTriggerLines(QStringLiteral("A,t\r\n\r\nB,u\r\n"), false, false, lines, nullptr));
    EXPECT_EQ(lines.count(CRLF), 1);
    QString error;
    EXPECT_FALSE(BuildTriggerLines(QStringLiteral("INSERT,EMP\r\n"), true, false, lines, &error));
    EXPECT_FALSE(error.isEmpty());
}

// --------------------------------------------------------------------------------------------- details

TEST(ExplorerDetails, CaptionsAndViews)
{
    QString kind, name;
    ASSERT_TRUE(ParseShownCaption(QStringLiteral("Table:  \"Order Details\" "), kind, name));
    EXPECT_EQ(kind, QStringLiteral("Table"));
    EXPECT_EQ(name, QStringLiteral("\"Order Details\""));
    EXPECT_FALSE(ParseShownCaption(QStringLiteral("Object"), kind, name));
    EXPECT_EQ(CaptionFindName(QStringLiteral("Table: \"Order Details\"")), QStringLiteral("Order Details"));
    EXPECT_EQ(CaptionFindName(QStringLiteral("Procedure: SCOTT.P1")), QStringLiteral("P1"));
    EXPECT_EQ(CaptionFindName(QStringLiteral(":x")), QString());

    const QString list = QStringLiteral("Orders\r\nvwA\r\n::Views\r\nvwOrderTotals\r\nvwB\r\n");
    EXPECT_TRUE(IsViewName(list, QStringLiteral("vwOrderTotals")));
    EXPECT_FALSE(IsViewName(list, QStringLiteral("vwA"))); // above the heading
    EXPECT_FALSE(IsViewName(list, QStringLiteral("vworderTotals")));
    EXPECT_FALSE(IsViewName(list, QStringLiteral("Orders"))); // the first line has no CR LF before it
    EXPECT_EQ(QuotedTableName(QStringLiteral("Order Details")), QStringLiteral("\"Order Details\""));
}

TEST(ExplorerDetails, QueriesEscapeNames)
{
    // SQL Server's procedures parse their argument as a name: it goes in quoted, then escaped as a literal.
    EXPECT_EQ(IndexSql(false, QStringLiteral("Order Details")), QStringLiteral("sp_helpindex N'[Order Details]'"));
    EXPECT_EQ(IndexSql(false, QStringLiteral("Orders")), QStringLiteral("sp_helpindex N'Orders'"));
    EXPECT_EQ(DependencySql(false, QStringLiteral("it's]")), QStringLiteral("sp_depends N'[it''s]]]'"));
    EXPECT_EQ(DependencySql(false, QStringLiteral("say \"hi\"")), QStringLiteral("sp_depends N'[say \"hi\"]'"));
    EXPECT_TRUE(IndexSql(true, QStringLiteral("E'MP")).contains(QStringLiteral("acl.TABLE_NAME='E''MP' and")));
    EXPECT_TRUE(IndexSql(true, QStringLiteral("EMP")).contains(QStringLiteral("ALL_CONS_COLUMNS acl  where")));
    EXPECT_EQ(DependencySql(true, QStringLiteral("EMP")),
              QStringLiteral("Select TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT From ALL_TRIGGERS Where TABLE_NAME='EMP'"));
    EXPECT_EQ(SectionText(QStringLiteral("Error: no such table")), CRLF);
    EXPECT_EQ(SectionText(QStringLiteral("ix,desc\r\n")), QStringLiteral("ix,desc\r\n"));
    EXPECT_TRUE(SequenceSql(QStringLiteral("SCOTT.SQ'1"))
                    .endsWith(QStringLiteral("SEQUENCE_NAME='SQ''1' and SEQUENCE_OWNER='SCOTT'")));
    EXPECT_EQ(GridQuery(QStringLiteral("Orders"), false), QStringLiteral("Set RowCount 1500\r\nSelect * from Orders(NoLock)"));
    EXPECT_EQ(GridQuery(QStringLiteral("EMP"), true), QStringLiteral("Select * from EMP\r\nWhere RowNum<1501"));
    EXPECT_EQ(GridQuery(QStringLiteral("a;drop table x;--"), false),
              QStringLiteral("Set RowCount 1500\r\nSelect * from [a;drop table x;--](NoLock)"));
    EXPECT_EQ(GridQuery(QStringLiteral("SCOTT.E\"MP X"), true),
              QStringLiteral("Select * from SCOTT.\"E\"\"MP X\"\r\nWhere RowNum<1501"));
    // The caption's quoting of a name with a blank comes off again, exactly one layer.
    for (const char *name : {"Order Details", "\"a b\"", "\"ab\"", "plain", "say \"hi\""})
        EXPECT_EQ(CaptionName(QuotedTableName(QString::fromUtf8(name))), QString::fromUtf8(name)) << name;
}

TEST(ExplorerDetails, SequenceStatement)
{
    struct Case {
        QString result, statement;
    };
    const QString big = QString(27, QLatin1Char('9'));
    const Case cases[] = {
        {"S.Q1,1,1000,1,N,N,20,41", "\r\nCREATE SEQUENCE S.Q1  MINVALUE 1  MAXVALUE 1000  INCREMENT BY 1"},
        {"S.Q2,1," + big + ",5,Y,Y,0,1", "\r\nCREATE SEQUENCE S.Q2  MINVALUE 1  INCREMENT BY 5  CYCLE   ORDER "},
        {"S.Q3,1", "\r\nCREATE SEQUENCE S.Q3"},
        {"S.Q4,,5", "\r\nCREATE SEQUENCE S.Q4"}, // an empty field stops the statement
    };
    for (const Case &c : cases)
        EXPECT_EQ(SequenceStatement(c.result), c.statement) << c.result.toStdString();
    EXPECT_EQ(SequenceDetails(QStringLiteral("S.Q3,1")),
              QStringLiteral("SEQUENCE,MIN,MAX,INCREM,CYCLE,ORDER,CACHE,LAST_NUMBER\r\nS.Q3,1\r\n\r\nCREATE SEQUENCE S.Q3"));
}

TEST(ExplorerDetails, ProtocolKeepsEachCaptionOnceNewestFirst)
{
    QString text = AddToProtocol(QString(), QStringLiteral("Table: Orders"));
    text = AddToProtocol(text, QStringLiteral("Procedure: spA"));
    text = AddToProtocol(text, QStringLiteral("Table: Orders"));
    EXPECT_EQ(text, QStringLiteral("\r\nTable: Orders\r\nProcedure: spA"));
    // A longer caption that begins like the new one stays.
    text = AddToProtocol(QStringLiteral("\r\nTable: OrdersX"), QStringLiteral("Table: Orders"));
    EXPECT_EQ(text, QStringLiteral("\r\nTable: Orders\r\nTable: OrdersX"));
    // Over 5000 characters the text is cut back at an entry start within the first 4500.
    QString big;
    for (int i = 0; i < 400; ++i)
        big += QStringLiteral("\r\nProcedure: sp%1").arg(i, 4, 10, QLatin1Char('0'));
    ASSERT_GT(big.size(), 5000);
    const QString cut = AddToProtocol(big, QStringLiteral("View: v"));
    EXPECT_TRUE(cut.startsWith(QStringLiteral("\r\nView: v\r\n")));
    EXPECT_LE(cut.size(), 4500 + 9);
    EXPECT_TRUE(cut.endsWith(CRLF));
    EXPECT_TRUE(ProtocolPath(false).endsWith(QStringLiteral("/DBProt.sav")));
    EXPECT_TRUE(ProtocolPath(true).endsWith(QStringLiteral("/DBProtOra.sav")));
}

TEST(ExplorerDetails, ProtocolOfHugeTextWithoutBreaks)
{
    // A million characters with no line break: nothing whole can be kept.
    const QString huge(1'000'000, QLatin1Char('x'));
    const QString cut = AddToProtocol(huge, QStringLiteral("Table: T"));
    EXPECT_EQ(cut, QStringLiteral("\r\nTable: T"));
}

// ---------------------------------------------------------------------------------------------- history

TEST(ExplorerHistory, NineteenEntriesNewestFirst)
{
    ObjectHistory h;
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(h.Add(QStringLiteral("Table: T%1").arg(i), 2, 10, 0), ObjectHistory::Recorded::Added);
    EXPECT_EQ(h.Count(), 19);
    EXPECT_EQ(h.Caption(1), QStringLiteral("Table: T25"));
    EXPECT_EQ(h.Caption(19), QStringLiteral("Table: T7"));
    EXPECT_EQ(h.Caption(20), QStringLiteral("Table: T6")); // pushed out of slot 19
    EXPECT_EQ(ObjectHistory::MenuKey(19), QStringLiteral("History19"));

    // The same caption only updates its line.
    EXPECT_EQ(h.Add(QStringLiteral("Table: T25"), 7, 10, 0), ObjectHistory::Recorded::LineUpdated);
    EXPECT_EQ(h.Line(1), 7);
    EXPECT_EQ(h.Count(), 19);
}

TEST(ExplorerHistory, NothingRecordedWithoutAShownObject)
{
    struct Case {
        const char *caption;
        int line, count, pending;
    };
    const Case cases[] = {{"Table: T", 1, 2, 0},  // fewer than 3 lines
                          {"Table: T", 0, 10, 0}, // no current line
                          {"Object", 1, 10, 0},   // nothing shown
                          {":T", 1, 10, 0},       // colon at position 1
                          {"Table: T", 1, 10, 2}}; // a driven open
    for (const Case &c : cases) {
        ObjectHistory h;
        EXPECT_EQ(h.Add(QString::fromUtf8(c.caption), c.line, c.count, c.pending), ObjectHistory::Recorded::Nothing)
            << c.caption;
        EXPECT_EQ(h.Count(), 0);
    }
}

TEST(ExplorerHistory, StepsBackAndForth)
{
    ObjectHistory h;
    for (int i = 1; i <= 3; ++i)
        h.Add(QStringLiteral("Table: T%1").arg(i), i, 10, 0);
    bool left = true;
    // From a freshly shown object: it is recorded first, then the one before it opens.
    EXPECT_EQ(h.Previous(QStringLiteral("View: V"), 4, 10, false, left), 2);
    EXPECT_EQ(h.Caption(2), QStringLiteral("Table: T3"));
    EXPECT_TRUE(left);
    EXPECT_EQ(h.Previous(QString(), 0, 0, false, left), 3);
    EXPECT_EQ(h.Previous(QString(), 0, 0, false, left), 4);
    EXPECT_FALSE(left); // the oldest
    EXPECT_EQ(h.Previous(QString(), 0, 0, false, left), 4);
    bool right = true;
    EXPECT_EQ(h.Next(right), 3);
    EXPECT_TRUE(right);
    EXPECT_EQ(h.Next(right), 2);
    EXPECT_TRUE(right);
    EXPECT_EQ(h.Next(right), 1); // the newest opens and Right goes off
    EXPECT_FALSE(right);
    EXPECT_EQ(h.Pos(), 0);
    EXPECT_EQ(h.Next(right), 0);
}

TEST(ExplorerHistory, FullHistoryReachesSlotTwentyWhenUnclamped)
{
    ObjectHistory h;
    for (int i = 1; i <= 20; ++i)
        h.Add(QStringLiteral("Table: T%1").arg(i), 1, 10, 0);
    bool left = true;
    h.setPos(19);
    EXPECT_EQ(h.Previous(QString(), 0, 0, true, left), 20);
    EXPECT_EQ(h.Caption(20), QStringLiteral("Table: T1"));
    h.setPos(19);
    EXPECT_EQ(h.Previous(QString(), 0, 0, false, left), 19);
}

// -------------------------------------------------------------------------------------------- snapshots

ListSnapshot snap(int i)
{
    ListSnapshot s;
    s.procText = QStringLiteral("p%1\r\n").arg(i);
    s.caption = QStringLiteral("Procedures:");
    s.mode = i % 3;
    return s;
}

TEST(ExplorerSnapshots, FiveKeptNoDuplicatePush)
{
    ListSnapshots s;
    EXPECT_FALSE(s.prevEnabled());
    ASSERT_TRUE(s.Push(snap(1)));
    EXPECT_FALSE(s.Push(snap(1))); // the same list while it is the newest
    EXPECT_EQ(s.Count(), 1);
    EXPECT_TRUE(s.prevEnabled());
    EXPECT_FALSE(s.backEnabled());
    for (int i = 2; i <= 6; ++i)
        ASSERT_TRUE(s.Push(snap(i)));
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(s.At(1).procText, QStringLiteral("p2\r\n")); // the oldest was dropped
    EXPECT_EQ(s.At(5).procText, QStringLiteral("p6\r\n"));
    EXPECT_EQ(s.Pos(), 5);
}

TEST(ExplorerSnapshots, PrevAndBackWalkTheStack)
{
    ListSnapshots s;
    for (int i = 1; i <= 3; ++i)
        s.Push(snap(i));
    // Prev from the newest state: the lists as they are (p4) are pushed first.
    ASSERT_TRUE(s.PrevNeedsPush());
    s.Push(snap(4));
    s.AfterPrevPush(1);
    EXPECT_EQ(s.PrevRestore(), 3);
    s.PrevDone();
    EXPECT_TRUE(s.backEnabled());
    EXPECT_FALSE(s.PrevNeedsPush());
    EXPECT_EQ(s.PrevRestore(), 2);
    s.PrevDone();
    EXPECT_EQ(s.PrevRestore(), 1);
    s.PrevDone();
    EXPECT_FALSE(s.prevEnabled());
    EXPECT_EQ(s.Pos(), 1);
    // Back walks to the newest again.
    EXPECT_EQ(s.BackRestore(), 2);
    s.BackDone();
    EXPECT_TRUE(s.prevEnabled());
    EXPECT_EQ(s.BackRestore(), 3);
    s.BackDone();
    EXPECT_EQ(s.BackRestore(), 4);
    s.BackDone();
    EXPECT_FALSE(s.backEnabled());
    EXPECT_EQ(s.Pos(), 4);
}

// The store of chosen connection strings: a password never stands there; a reference brings it back.
TEST(ConnectionStore, ShifrKeepsAReferenceAndGivesThePasswordBack)
{
    const QString store = connstore::StorePath();
    QFile::remove(store);
    QFile::remove(connstore::SealedPath());
    const QString plain = QStringLiteral("Data Source=S1;Password=abc;Initial Catalog=Sales");
    EXPECT_EQ(connstore::Shifr(plain), plain);
    const QString kept = GetFileText(store);
    static const QRegularExpression form(QStringLiteral("^Data Source=S1;OptionRx=~[0-9a-f]{32};Initial Catalog=Sales\r\n$"));
    EXPECT_TRUE(form.match(kept).hasMatch()) << kept.toStdString();
    EXPECT_FALSE(GetFileText(connstore::SealedPath()).contains(QStringLiteral("abc")));
    for (const QString &f : {store, connstore::SealedPath()})
        EXPECT_EQ(QFile::permissions(f) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions()) << f.toStdString();

    // The stored form comes back as first given, and the store stays as it was.
    EXPECT_EQ(connstore::Shifr(kept.left(kept.size() - 2)), plain);
    EXPECT_EQ(GetFileText(store), kept);

    // The same string again, in other letter case, stands once, on top; a string without a password as it is.
    connstore::Shifr(QStringLiteral("Data Source=S2"));
    connstore::Shifr(QStringLiteral("DATA SOURCE=s1;password=abc;Initial Catalog=Sales"));
    const QStringList lines = GetFileText(store).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << GetFileText(store).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("DATA SOURCE=s1;OptionRx=~"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Data Source=S2"));
    EXPECT_EQ(GetFileText(connstore::SealedPath()).count(QStringLiteral("\r\n")), 1) << "the replaced entry's password goes";

    // An entry of the earlier form still gives its password.
    EXPECT_EQ(connstore::Shifr(QStringLiteral("Data Source=S3;OptionRx=") + connstore::ScramblePassword(QStringLiteral("z"))),
              QStringLiteral("Data Source=S3;Password=z"));
    QFile::remove(store);
    QFile::remove(connstore::SealedPath());
}

TEST(ConnectionStore, AnyPasswordKeyPlaceAndValueComesBack)
{
    const QString cases[] = {
        QStringLiteral("PWD=first;Data Source=S"),
        QStringLiteral("Data Source=S;pwd = spaced"),
        QStringLiteral("Data Source=S;Password=\"a;b\"\"c\";User ID=u"),
        QStringLiteral("Data Source=S;Password={x;y}"),
        QStringLiteral("Data Source=S;Password=") + QString(100, u'p') + QStringLiteral("Пароль😀"),
    };
    for (const QString &c : cases) {
        QFile::remove(connstore::StorePath());
        EXPECT_EQ(connstore::Shifr(c), c);
        const QString stored = GetFileText(connstore::StorePath()).trimmed();
        EXPECT_FALSE(stored.contains(QStringLiteral("first")) || stored.contains(QStringLiteral("a;b")) || stored.contains(QStringLiteral("ppp")))
            << stored.toStdString();
        QString back = connstore::Shifr(stored);
        // The key comes back in its own spelling, the value exactly.
        back.replace(QStringLiteral("PWD=spaced"), QStringLiteral("pwd = spaced"));
        EXPECT_EQ(back, c) << stored.toStdString();
    }
    QFile::remove(connstore::StorePath());
    QFile::remove(connstore::SealedPath());
}

TEST(ConnectionStore, PasswordsUpToTheFillerLengthSurvive)
{
    const QString cases[] = {QString(), QStringLiteral("a"), QStringLiteral("Пароль😀x"), QString(35, QLatin1Char('q'))};
    for (const QString &pw : cases)
        EXPECT_EQ(connstore::UnscramblePassword(connstore::ScramblePassword(pw)), pw) << pw.toStdString();
}

// ------------------------------------------------------------------------------------------ object actions

TEST(ObjectActions, DropAndRenameStatementsPerServerKind)
{
    struct Case {
        const char *kind; // "" for the procedure list
        QString line;
        bool oracle;
        const char *version;
        QString statement;
        QString question;
        bool packageOrType;
    } cases[] = {
        {"TABLE", QStringLiteral("Orders"), false, "7", QStringLiteral("Drop Table [Orders]"),
         QStringLiteral("Do you really want to Drop TABLE [Orders]"), false},
        {"TABLE", QStringLiteral("it's]odd"), false, "8", QStringLiteral("Drop Table [it's]]odd]"), {}, false},
        {"VIEW", QStringLiteral("a;drop table x;--"), false, "7", QStringLiteral("Drop View [a;drop table x;--]"), {}, false},
        {"TABLE", QStringLiteral("a..b"), false, "7", QStringLiteral("Drop Table [a..b]"), {}, false},
        // The oldest servers keep a plain name bare; anything else is still one bracketed name.
        {"TABLE", QStringLiteral("Orders"), false, "6", QStringLiteral("Drop Table Orders"), {}, false},
        {"TABLE", QStringLiteral("x;y"), false, "6", QStringLiteral("Drop Table [x;y]"), {}, false},
        {"", QStringLiteral("sp\u0418\u043C\u044F"), false, "7", QStringLiteral("Drop Procedure [sp\u0418\u043C\u044F]"), {}, false},
        // Oracle: the marker gives the kind word; owner and name are each one identifier.
        {"", QStringLiteral("HR.f() GET_NAME"), true, "9", QStringLiteral("Drop FUNCTION \"HR\".\"GET_NAME\""),
         QStringLiteral("Do you really want to Drop FUNCTION \"HR\".\"GET_NAME\""), false},
        {"", QStringLiteral("HR.pb() PKG"), true, "9", QStringLiteral("Drop PACKAGE \"HR\".\"PKG\""), {}, true},
        {"", QStringLiteral("HR.p() PKG"), true, "9", QStringLiteral("Drop PACKAGE \"HR\".\"PKG\""), {}, true},
        {"", QStringLiteral("HR.tb() T"), true, "9", QStringLiteral("Drop TYPE BODY \"HR\".\"T\""), {}, true},
        {"", QStringLiteral("HR.t() T"), true, "9", QStringLiteral("Drop TYPE \"HR\".\"T\""), {}, true},
        {"", QStringLiteral("HR.RAISE"), true, "9", QStringLiteral("Drop PROCEDURE \"HR\".\"RAISE\""), {}, false},
        {"SEQUENCE", QStringLiteral("HR.say \"hi\""), true, "9", QStringLiteral("Drop Sequence \"HR\".\"say \"\"hi\"\"\""), {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const ProcTarget t = ReadProcTarget(c.line, c.oracle && !*c.kind);
        EXPECT_EQ(DropStatement(QString::fromLatin1(c.kind), t, c.oracle, QString::fromLatin1(c.version)), c.statement);
        EXPECT_EQ(t.packageOrType, c.packageOrType);
        if (!c.question.isEmpty())
            EXPECT_EQ(DropQuestion(t.kindWord == QLatin1String("PROCEDURE ") && *c.kind ? QString::fromLatin1(c.kind) + QLatin1Char(' ') : t.kindWord,
                                   DropName(t.name, c.oracle, QString::fromLatin1(c.version))),
                      c.question);
    }
    // sp_rename gets both names as literals: the old one as a quoted identifier, the new one as typed.
    EXPECT_EQ(RenameStatement(DropName(QStringLiteral("it's]odd"), false, QStringLiteral("7")), QStringLiteral("new'; drop table x --")),
              QStringLiteral("exec sp_rename '[it''s]]odd]','new''; drop table x --'"));
    EXPECT_EQ(DebugParams("S", "D", "p", "t", "x", "ORACLE"),
              QStringLiteral("S") + C2 + "D" + C2 + "p" + C2 + "t" + C2 + "x" + C2 + "ORACLE");
}

} // namespace

