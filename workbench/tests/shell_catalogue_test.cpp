// The catalogue layer on a scripted provider: what SQL it sends and how it turns the answers into list text.
#include "platform/data/Ado.h"
#include "platform/data/Provider.h"
#include "platform/modal/Modal.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/shell_test_support.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// Answers every command through a function and records the commands.
struct Script {
    // Every command text the provider receives, in order. lastCommand and the commands.mid checks
    // read this list.
    QStringList commands;
    // When this is unset, execute answers with an error that names the command.
    std::function<ado::ExecResult(const QString &)> answer;
};

// The fixture's factory hands this provider to the connection. It shares the Script with the
// fixture through the shared_ptr, so answers set after the connection opens still apply.
class ScriptProvider : public ado::Provider {
public:
    explicit ScriptProvider(std::shared_ptr<Script> s) : script(std::move(s)) {}
    QString open(const ado::ConnectionParams &) override
    {
        opened = true;
        return {};
    }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    ado::ExecResult execute(const QString &commandText, int) override
    {
        // The command is recorded before it is answered, so statements that fail also appear in
        // commands.
        script->commands << commandText;
        if (script->answer)
            return script->answer(commandText);
        ado::ExecResult r;
        r.error = QStringLiteral("no answer for ") + commandText;
        return r;
    }
    // The name matches the Initial Catalog in the connection string that SetUp opens.
    QString currentDatabase() const override { return QStringLiteral("db"); }
    QString setDatabase(const QString &) override { return {}; }

private:
    std::shared_ptr<Script> script;
    bool opened = false;
};

// Builds column metadata. With the defaults it is a varchar of size 50 with no precision or scale,
// the form most columns here need.
ado::ColumnInfo col(const QString &name, int type = ado::adVarChar, int size = 50, int precision = 0, int scale = 0)
{
    ado::ColumnInfo c;
    c.name = name;
    c.type = type;
    c.definedSize = size;
    c.precision = precision;
    c.numericScale = scale;
    return c;
}

// One result set with the given columns and rows, as a select returns it.
ado::ExecResult rows(QList<ado::ColumnInfo> columns, QList<QVariantList> data)
{
    ado::ExecResult r;
    ado::ResultSet set;
    set.columns = std::move(columns);
    set.rows = std::move(data);
    r.sets << set;
    return r;
}

// A result carrying only an error text. Depending on the function, the tests expect either a false
// return with this text, or a list text of "Error: " followed by it.
ado::ExecResult failure(const QString &text)
{
    ado::ExecResult r;
    r.error = text;
    return r;
}

// A statement that gives no result set.
ado::ExecResult noRecords()
{
    // No result set and no error. The tests expect QueryToList to fail on this, while GetProcText
    // and GetFieldList report "Error: in statement ...".
    ado::ExecResult r;
    r.rowsAffected = 0;
    return r;
}

QVariantList row(std::initializer_list<QVariant> values)
{
    return QVariantList(values);
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSharedState();
        script = std::make_shared<Script>();
        // The lambda holds its own copy of the shared_ptr, so every provider made during the test
        // shares the fixture's Script.
        ado::setProviderFactory([s = script](const ado::ConnectionParams &, QString *) {
            return std::make_unique<ScriptProvider>(s);
        });
        // The connection must open before any test body runs. An ASSERT failing in SetUp skips the
        // body.
        ASSERT_TRUE(conn.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=scripted;Initial Catalog=db")));
    }
    void TearDown() override
    {
        // Closes the connection while the factory is still set, then clears the factory and resets
        // globals such as CatalogResult, ListNoCount, OwnerFilter and ProfileText.
        conn.Close();
        ado::setProviderFactory({});
        ResetSharedState();
    }

    // Answers exactly these statements; anything else fails.
    void answer(QHash<QString, ado::ExecResult> table)
    {
        // The table is copied into the lambda, so each call to answer replaces all earlier
        // answers. Statements match only as exact strings, leading CRLF and double blanks
        // included.
        script->answer = [table](const QString &sql) {
            return table.contains(sql) ? table.value(sql) : failure(QStringLiteral("unexpected: ") + sql);
        };
    }
    // The catalogue functions take their SQL templates and skip lists from named items in
    // ProfileText. The first line only heads the profile.
    void profile(const QString &items) { ProfileText = QStringLiteral("test profile") + CRLF + items; }
    QString lastCommand() const { return script->commands.isEmpty() ? QString() : script->commands.last(); }

    std::shared_ptr<Script> script;
    ado::Connection conn;
    modal::ScopedScript modalScript;
};

// Builds a profile item as name{body CRLF }. The bodies here start with CRLF, and that CRLF stays
// at the front of the statements that are sent.
QString item(const QString &name, const QString &body)
{
    return name + QStringLiteral("{") + body + QStringLiteral("\r\n}\r\n");
}

} // namespace

TEST_F(Catalogue, QueryToListOptionsAndLines)
{
    // Row two has a NULL in b, and rows one and three differ only in the case of a. Together they
    // separate the NULL rules from the case rules.
    const auto abc = rows({col("a"), col("b"), col("OBJECT_ID", ado::adInteger, 4), col("ID", ado::adInteger, 4)},
                          {row({"x", "b1", 1, 10}), row({"y", QVariant(), 2, 20}), row({"X", "b3", 3, 30})});
    // Each case gives the text with its options, the separator, the ListNoCount flag, the exact
    // statement sent with the options stripped, and the list text. In the last case the separator
    // follows every field and one character is then dropped: x + :: + b1 + :: gives x::b1::, which
    // becomes x::b1:.
    struct Case {
        const char *name;
        QString sql;
        QString separator;
        bool noCount;
        QString sent;
        // In the first case the count line reads 3, the number of rows. FIELDS:B finds column b
        // without regard to case, and the NULL becomes an empty line.
        QString want;
    } cases[] = {
        {"count line and FIELDS", "select * from t FIELDS:B", ",", false, "select * from t",
         "3\r\nb1\r\n\r\nb3\r\n"},
        {"all fields, NULL empty", "select * from t", ",", true, "select * from t",
         "x,b1,1,10\r\ny,,2,20\r\nX,b3,3,30\r\n"},
        {"blank after comma, any case", "select * from t fields:a, b", "|", true, "select * from t",
         "x|b1\r\ny|\r\nX|b3\r\n"},
        {"a listed OBJECT_ID does not select ID", "select * from t FIELDS:OBJECT_ID,a", ",", true,
         "select * from t", "x,1\r\ny,2\r\nX,3\r\n"},
        {"ID alone", "select * from t FIELDS:ID", ",", true, "select * from t", "10\r\n20\r\n30\r\n"},
        {"SKIP lines exact case", "select * from t FIELDS:a SKIP:\r\nx\r\nz", ",", true, "select * from t",
         "y\r\nX\r\n"},
        {"SKIP compares selected values only", "select * from t FIELDS:b SKIP:\r\nx", ",", true,
         "select * from t", "b1\r\n\r\nb3\r\n"},
        {"FILTER then FIELDS, filter without regard to case", "select * from t FILTER: a = 'x' FIELDS:b", ",",
         true, "select * from t", "b1\r\nb3\r\n"},
        {"FIELDS then FILTER", "select * from t FIELDS:b FILTER: a = 'y'", ",", true, "select * from t", "\r\n"},
        {"multi-character separator keeps all but one character", "select * from t FIELDS:a,b", "::", true,
         "select * from t", "x::b1:\r\ny:::\r\nX::b3:\r\n"},
    };
    // The FIELDS cases show that names match whole: OBJECT_ID does not also select ID. The SKIP
    // cases show that SKIP lines compare with case, so x is dropped and X stays. The FILTER cases
    // show that FILTER can test a column that FIELDS does not select.
    for (const Case &c : cases) {
        answer({{c.sent, abc}});
        // ListNoCount is a shared global that QueryToList reads. It is set on every pass because
        // the fixture resets it only between tests.
        ListNoCount = c.noCount;
        QString error;
        EXPECT_TRUE(QueryToList(c.sql, conn, c.separator, &error)) << c.name << " " << error.toStdString();
        EXPECT_EQ(lastCommand(), c.sent) << c.name;
        EXPECT_EQ(CatalogResult, c.want) << c.name;
    }
}

TEST_F(Catalogue, QueryToListCountsAndEmptyLists)
{
    // An empty result set is an empty list, while an update gives no set at all. The two must be
    // handled differently.
    answer({{"select a from t", rows({col("a")}, {})}, {"update t set a=1", noRecords()}});
    EXPECT_TRUE(QueryToList(QStringLiteral("select a from t"), conn, QStringLiteral(",")));
    // Without ListNoCount, an empty list still carries its count line, 0.
    EXPECT_EQ(CatalogResult, QStringLiteral("0\r\n"));
    ListNoCount = true;
    EXPECT_TRUE(QueryToList(QStringLiteral("select a from t"), conn, QStringLiteral(",")));
    EXPECT_EQ(CatalogResult, QString());

    CatalogResult = QStringLiteral("kept");
    QString error;
    // A statement with no result set fails, fills the error text and leaves CatalogResult as it
    // was.
    EXPECT_FALSE(QueryToList(QStringLiteral("update t set a=1"), conn, QStringLiteral(","), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(CatalogResult, QStringLiteral("kept"));

    // GetListText's return is not read here. A server error shows up in CatalogResult as "Error: "
    // followed by the provider's text.
    GetListText(QStringLiteral("select nonsense"), conn);
    EXPECT_EQ(CatalogResult, QStringLiteral("Error: unexpected: select nonsense"));

    // FIELDS: at the very start is not an option: the text goes to the server as it is.
    GetListText(QStringLiteral("FIELDS:a"), conn);
    EXPECT_EQ(lastCommand(), QStringLiteral("FIELDS:a"));
}

TEST_F(Catalogue, HelpIndexDropsStatisticsOnlyWhenTheStatementBeginsWithIt)
{
    // The middle row is the one the rule removes. The third row's name also contains _WA_Sys and
    // its description is not statistics, and it stays.
    const auto indexes = rows({col("index_name"), col("index_description"), col("index_keys")},
                              {row({"PK_T", "clustered", "ID"}), row({"_WA_Sys_Name_1", "statistics", "Name"}),
                               row({"IX_WA_Sys", "nonclustered", "x"})});
    answer({{"sp_helpindex T", indexes}, {"exec sp_helpindex T", indexes}, {"SP_HELPINDEX T", indexes}});
    ListNoCount = true;
    // The procedure name triggers the rule in either case. Prefixing exec turns the rule off, so
    // the test is on how the statement begins.
    for (const char *sql : {"sp_helpindex T", "SP_HELPINDEX T"}) {
        ASSERT_TRUE(QueryToList(QString::fromLatin1(sql), conn, QStringLiteral(",")));
        EXPECT_EQ(CatalogResult, QStringLiteral("PK_T,clustered,ID\r\nIX_WA_Sys,nonclustered,x\r\n")) << sql;
    }
    ASSERT_TRUE(QueryToList(QStringLiteral("exec sp_helpindex T"), conn, QStringLiteral(",")));
    EXPECT_TRUE(CatalogResult.contains(QStringLiteral("_WA_Sys_Name_1")));
    ASSERT_TRUE(QueryToList(QStringLiteral("sp_helpindex T FIELDS:index_keys"), conn, QStringLiteral(",")));
    EXPECT_TRUE(CatalogResult.contains(QStringLiteral("Name"))) << "the rule reads the first field only when it is selected";
}

TEST_F(Catalogue, OracleObjectLines)
{
    // For this exact select, rows become marked object lines instead of separator-joined fields.
    const QString sql = QStringLiteral("select OBJECT_NAME,OBJECT_TYPE,STATUS from all_objects");
    answer({{sql, rows({col("OBJECT_NAME"), col("OBJECT_TYPE"), col("STATUS")},
                       {row({"PKG", "PACKAGE BODY", "INVALID"}), row({"F", "FUNCTION", "VALID"}),
                        row({"P", "PROCEDURE", "VALID"}), row({"PK", "PACKAGE", "VALID"}),
                        row({"T", "TYPE", "INVALID"}), row({"TB", "TYPE BODY", "VALID"})})}});
    ListNoCount = true;
    ASSERT_TRUE(QueryToList(sql, conn, QStringLiteral(",")));
    EXPECT_EQ(CatalogResult, QStringLiteral("/+\\/+\\/+\\/+\\pb()/-\\ PKG/-\\/-\\/-\\\r\n"
                                            "/+\\f()/-\\ F\r\n"
                                            "P\r\n"
                                            "/+\\p()/-\\ PK\r\n"
                                            "/+\\/+\\/+\\/+\\t()/-\\ T/-\\/-\\/-\\\r\n"
                                            "/+\\tb()/-\\ TB\r\n"));

    // The command library's grid writes the plain values, or, under its switch, asks for the names alone.
    LibraryLists lib;
    // The sentinel shows that the overload taking LibraryLists writes lib.result and leaves
    // CatalogResult alone.
    CatalogResult = QStringLiteral("untouched");
    ASSERT_TRUE(QueryToList(sql, conn, QStringLiteral(","), lib));
    EXPECT_TRUE(lib.result.startsWith(QStringLiteral("PKG,PACKAGE BODY,INVALID\r\n")));
    EXPECT_EQ(CatalogResult, QStringLiteral("untouched"));

    const QString named = QStringLiteral("select OBJECT_NAME from all_objects");
    answer({{named, rows({col("OBJECT_NAME")}, {row({"PKG"})})}});
    // With objectNameOnly the statement is rewritten to select OBJECT_NAME alone. The trailing
    // blank added to sql does not stop the rewrite.
    lib.objectNameOnly = true;
    ListNoCount = false;
    ASSERT_TRUE(QueryToList(sql + QStringLiteral(" "), conn, QStringLiteral(","), lib));
    EXPECT_EQ(lastCommand(), named);
    EXPECT_EQ(lib.result, QStringLiteral("PKG\r\n")) << "no count line in the library's lists";
}

TEST_F(Catalogue, ProcedureAndTableLists)
{
    profile(item("Procedures", "\r\nselect name from sysobjects where type='P' ... order by name")
            + item("SkipProcs", "\r\ndt_x\r\ndt_y")
            + item("Tables", "\r\nselect name from objs where OWNER<>'SYS' AND kind='?" "?' ...")
            + item("SkipTables", "\r\ndtproperties"));
    // The bare ... is replaced by " and OWNER='SCOTT'", with OwnerFilter upper-cased. The blank
    // already before ... gives the double blank, and the ' order by name' tail is kept.
    const QString procs = QStringLiteral("\r\nselect name from sysobjects where type='P'  and OWNER='SCOTT' order by name");
    const QString sys = QStringLiteral("\r\nselect name from objs where  kind='SYSTEM TABLE'  and OWNER='SCOTT'");
    const QString tabs = QStringLiteral("\r\nselect name from objs where  kind='table'  and OWNER='SCOTT'");
    const QString views = QStringLiteral("\r\nselect name from objs where  kind='VIEW'  and OWNER='SCOTT'");
    answer({{procs, rows({col("name")}, {row({"dt_x"}), row({"Orders_Add"}), row({"dt_y"})})},
            {sys, rows({col("name")}, {row({"sysobjects"})})},
            {tabs, rows({col("name")}, {row({"Orders"}), row({"dtproperties"})})},
            {views, rows({col("name")}, {row({"vOrders"})})}});
    OwnerFilter = QStringLiteral("scott");

    ASSERT_TRUE(GetProcList(conn));
    // GetProcList sets ListNoCount as a side effect, so its list has no count line.
    EXPECT_TRUE(ListNoCount);
    EXPECT_EQ(lastCommand(), procs);
    // dt_x and dt_y are dropped because SkipProcs names them.
    EXPECT_EQ(CatalogResult, QStringLiteral("Orders_Add\r\n"));

    ASSERT_TRUE(GetTableList(QStringLiteral("table"), conn));
    // mid(1) skips the procedure statement sent earlier. Asking for "table" sends a SYSTEM TABLE
    // query first, then the table query, and joins their rows; dtproperties is dropped by
    // SkipTables.
    EXPECT_EQ(script->commands.mid(1), QStringList({sys, tabs}));
    EXPECT_EQ(CatalogResult, QStringLiteral("sysobjects\r\nOrders\r\n"));

    ASSERT_TRUE(GetTableList(QStringLiteral("VIEW"), conn));
    // VIEW sends a single statement.
    EXPECT_EQ(CatalogResult, QStringLiteral("vOrders\r\n"));

    // The command library's copies reuse their cached lists and know no "??".
    LibraryLists lib;
    // A cached list is preset: the library's GetProcList answers from it, and the unchanged
    // command count shows nothing was sent.
    lib.procList = QStringLiteral("cached\r\n");
    const int sent = script->commands.size();
    ASSERT_TRUE(GetProcList(conn, lib));
    EXPECT_EQ(lib.result, QStringLiteral("cached\r\n"));
    EXPECT_EQ(script->commands.size(), sent);
    QString error;
    EXPECT_FALSE(GetTableList(QStringLiteral("TABLE"), conn, lib, &error));
    EXPECT_EQ(lastCommand(), QStringLiteral("\r\nselect name from objs where  kind='TABLE?'  and OWNER='SCOTT'"));

    // A server error empties the list and reaches the caller.
    answer({});
    CatalogResult = QStringLiteral("old");
    // On failure CatalogResult is emptied, not kept as it is for QueryToList with no result set,
    // and the provider's text reaches the error.
    EXPECT_FALSE(GetProcList(conn, &error));
    EXPECT_EQ(CatalogResult, QString());
    EXPECT_TRUE(error.startsWith(QStringLiteral("unexpected:")));
}

TEST_F(Catalogue, ProcTextMarksOwnersAndQuoting)
{
    // The template's single quoted ? is filled with the procedure name and any owner or type
    // clauses.
    profile(item("Procedure", "\r\nselect text from src where name='?' order by line"));
    struct Case {
        const char *name;
        QString in;
        QString condition;
        // The name splits at its dot into owner and name, each with single quotes doubled, and the
        // owner is not upper-cased. A name with a blank is wrapped in double quotes. An empty
        // owner adds no clause. A leading Chr(1) is removed. A pf() prefix replaces the caller's
        // condition with TYPE IN, and each other prefix adds its own TYPE clause.
        QString sent;
    } cases[] = {
        {"plain", "P", "", "\r\nselect text from src where name='P' order by line"},
        {"caller's condition", "P", " AND x=1", "\r\nselect text from src where name='P' AND x=1 order by line"},
        {"owner and a blank", "dbo.My Proc", "",
         "\r\nselect text from src where name='\"My Proc\"' and OWNER='dbo' order by line"},
        {"empty owner", ".P", "", "\r\nselect text from src where name='P' order by line"},
        {"quotes escaped", "o'x.P'q", "",
         "\r\nselect text from src where name='P''q' and OWNER='o''x' order by line"},
        {"pf()", "pf() P", " AND ignored=1",
         "\r\nselect text from src where name='P' AND TYPE IN('PROCEDURE','FUNCTION') order by line"},
        {"f()", "f() F", "", "\r\nselect text from src where name='F' AND TYPE='FUNCTION' order by line"},
        {"p()", "p() K", "", "\r\nselect text from src where name='K' AND TYPE='PACKAGE' order by line"},
        {"t()", "t() T", "", "\r\nselect text from src where name='T' AND TYPE='TYPE' order by line"},
        {"pb()", "pb() K", "", "\r\nselect text from src where name='K' AND TYPE='PACKAGE BODY' order by line"},
        {"tb()", "tb() T", "", "\r\nselect text from src where name='T' AND TYPE='TYPE BODY' order by line"},
        {"preview and owner", QString(QChar(1)) + "S.P", "",
         "\r\nselect text from src where name='P' and OWNER='S' order by line"},
    };
    for (const Case &c : cases) {
        // The first piece already ends in CRLF, so pieces are joined with nothing added between
        // them.
        answer({{c.sent, rows({col("text")}, {row({"create procedure x\r\n"}), row({"as select 1"})})}});
        ASSERT_TRUE(GetProcText(c.in, conn, c.condition)) << c.name;
        EXPECT_EQ(lastCommand(), c.sent) << c.name;
        EXPECT_EQ(CatalogResult, QStringLiteral("create procedure x\r\nas select 1")) << c.name;
    }
}

TEST_F(Catalogue, ProcTextRowsPreviewNullsAndErrors)
{
    profile(item("Procedure", "\r\nselect text from syscomments where id=object_id('?') order by colid"));
    const QString sql = QStringLiteral("\r\nselect text from syscomments where id=object_id('P') order by colid");
    QList<QVariantList> lines;
    // A hundred pieces, each ending in a bare LF, which becomes CRLF.
    for (int i = 1; i <= 100; ++i)
        lines << row({QStringLiteral("line %1\n").arg(i)});
    answer({{sql, rows({col("text")}, lines)}});

    ASSERT_TRUE(GetProcText(QStringLiteral("P"), conn));
    EXPECT_EQ(CatalogResult.count(CRLF), 100);
    EXPECT_TRUE(CatalogResult.endsWith(QStringLiteral("line 100\r\n")));

    // A leading Chr(1) stops the text after 40 pieces.
    ASSERT_TRUE(GetProcText(QString(QChar(1)) + QStringLiteral("P"), conn));
    EXPECT_EQ(CatalogResult.count(CRLF), 40);
    EXPECT_TRUE(CatalogResult.endsWith(QStringLiteral("line 40\r\n")));

    answer({{sql, rows({col("text")}, {row({"a"}), row({QVariant()}), row({"b\rc"})})}});
    ASSERT_TRUE(GetProcText(QStringLiteral("P"), conn));
    EXPECT_EQ(CatalogResult, QStringLiteral("ab\r\nc")) << "a NULL row is an empty piece, line breaks are made CR LF";

    // No result set: the call still returns true, and the list carries the statement.
    answer({{sql, noRecords()}});
    ASSERT_TRUE(GetProcText(QStringLiteral("P"), conn));
    EXPECT_EQ(CatalogResult, QStringLiteral("Error: in statement ") + sql);

    // A failing statement returns false, empties the list and fills the error, unlike the case
    // with no result set.
    answer({});
    QString error;
    CatalogResult = QStringLiteral("old");
    EXPECT_FALSE(GetProcText(QStringLiteral("P"), conn, QString(), &error));
    EXPECT_EQ(CatalogResult, QString());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(Catalogue, OracleViewTextFromAllViews)
{
    profile(item("Procedure", "\r\nselect text from all_source where name='?' order by line"));
    const QString source = QStringLiteral("\r\nselect text from all_source where name='V' and OWNER='S' order by line");
    const QString views = QStringLiteral("\r\nselect text from all_views where view_name='V' and OWNER='S'");
    // The source query answers no rows, which sends a second query on all_views with view_name and
    // owner. Its TEXT column becomes the result.
    answer({{source, rows({col("text")}, {})}, {views, rows({col("TEXT")}, {row({"select 1 from dual"})})}});

    ASSERT_TRUE(GetProcText(QStringLiteral("S.V"), conn));
    EXPECT_EQ(script->commands.mid(script->commands.size() - 2), QStringList({source, views}));
    EXPECT_EQ(CatalogResult, QStringLiteral("select 1 from dual"));

    const QString marked = QStringLiteral(
        "\r\nselect text from all_source where name='V' and OWNER='S' AND TYPE IN('PROCEDURE','FUNCTION') order by line");
    answer({{marked, rows({col("text")}, {})}});
    // After pf() the empty result stands and no second query is sent.
    ASSERT_TRUE(GetProcText(QStringLiteral("pf() S.V"), conn));
    EXPECT_EQ(lastCommand(), marked) << "no retry after pf()";
    EXPECT_EQ(CatalogResult, QString());

    // Without an order clause the empty result stands.
    profile(item("Procedure", "\r\nselect text from all_source where name='?'"));
    const QString bare = QStringLiteral("\r\nselect text from all_source where name='V'");
    answer({{bare, rows({col("text")}, {})}});
    const int sent = script->commands.size();
    ASSERT_TRUE(GetProcText(QStringLiteral("V"), conn));
    // Exactly one statement was sent.
    EXPECT_EQ(script->commands.size(), sent + 1);
    EXPECT_EQ(CatalogResult, QString());
}

TEST_F(Catalogue, FieldListsAndTypeNames)
{
    // FieldTypes maps type numbers to names. When's type has no entry, so its number is written
    // instead.
    profile(item("Table", "select * from ? where 1=0") + item("FieldTypes", "\r\n3=int\r\n131=decimal\r\n200=varchar"));
    // The size column reads precision.scale when the scale is not zero, which gives 10.2 for
    // Price. Otherwise it reads the defined size: 19 for Qty, 50 for Name. The row's values are
    // never read.
    const auto cols = rows({col("ID", ado::adInteger, 4), col("Price", ado::adNumeric, 19, 10, 2),
                            col("Qty", ado::adNumeric, 19, 10, 0), col("Name", ado::adVarChar, 50),
                            col("When", ado::adDBTimeStamp, 16)},
                           {row({1, 2, 3, "never read", QVariant()})});
    struct Case {
        const char *name;
        QString table;
        QString writtenBack;
        // A name with a blank gains double quotes and a bracketed name stays as given. Blanks
        // after the dot are closed up. A name with a semicolon is bracketed in the statement but
        // written back unchanged.
        QString sent;
    } cases[] = {
        {"plain", "Orders", "Orders", "select * from Orders where 1=0"},
        {"owner dots fixed", "SCOTT.  EMP", "SCOTT.EMP", "select * from SCOTT.EMP where 1=0"},
        {"blank quoted", "Order Details", "\"Order Details\"", "select * from \"Order Details\" where 1=0"},
        {"bracketed stays", "dbo.[Orders]", "dbo.[Orders]", "select * from dbo.[Orders] where 1=0"},
        {"odd name cannot add a statement", "x;drop", "x;drop", "select * from [x;drop] where 1=0"},
    };
    for (const Case &c : cases) {
        answer({{c.sent, cols}});
        // GetFieldList takes the table by reference and writes back the name in the form it used.
        QString table = c.table;
        ASSERT_TRUE(GetFieldList(table, conn, true)) << c.name;
        EXPECT_EQ(table, c.writtenBack) << c.name;
        EXPECT_EQ(lastCommand(), c.sent) << c.name;
        EXPECT_EQ(CatalogResult, QStringLiteral("ID,int,4\r\nPrice,decimal,10.2\r\nQty,decimal,19\r\n"
                                                "Name,varchar,50\r\nWhen,135,16\r\n"))
            << c.name;
    }
    QString table = QStringLiteral("Orders");
    answer({{"select * from Orders where 1=0", cols}});
    // With false, only the names are listed.
    ASSERT_TRUE(GetFieldList(table, conn, false));
    EXPECT_EQ(CatalogResult, QStringLiteral("ID\r\nPrice\r\nQty\r\nName\r\nWhen\r\n"));

    answer({{"select * from Orders where 1=0", noRecords()}});
    ASSERT_TRUE(GetFieldList(table, conn, false));
    // No result set: the call still returns true, and the list names the statement.
    EXPECT_EQ(CatalogResult, QStringLiteral("Error: in statement select * from Orders where 1=0"));

    EXPECT_EQ(GetFieldTypeName(3), QStringLiteral("int"));
    EXPECT_EQ(GetFieldTypeName(200), QStringLiteral("varchar"));
    // Unknown numbers come back as their digits. So do all numbers once the profile is cleared.
    EXPECT_EQ(GetFieldTypeName(20), QStringLiteral("20"));
    ProfileText.clear();
    EXPECT_EQ(GetFieldTypeName(3), QStringLiteral("3"));
}

TEST_F(Catalogue, OracleTriggerText)
{
    // The quote in the name is doubled. The owner comes from OwnerFilter as written, not
    // upper-cased.
    const QString sql = QStringLiteral(
        "Select DESCRIPTION,TRIGGER_BODY from ALL_TRIGGERS where TRIGGER_NAME='TR''X'  and OWNER='scott'");
    answer({{sql, rows({col("DESCRIPTION"), col("TRIGGER_BODY")},
                       {row({"TR_X before insert on EMP\n\n\n\nREFERENCING NEW AS N", QString("begin\nnull;") + QChar(0) + "end;"})})}});
    OwnerFilter = QStringLiteral("scott");
    GetTriggerText(QStringLiteral("TR'X"), conn);
    EXPECT_EQ(lastCommand(), sql);
    // The description is cut at its first blank line, so the REFERENCING part is lost, and TRIGGER
    // is put before it. In the body, LF becomes CRLF, the NUL becomes a blank and a final CRLF is
    // added: begin LF null; NUL end; becomes begin CRLF null; end; CRLF.
    EXPECT_EQ(CatalogResult, QStringLiteral("TRIGGER TR_X before insert on EMP\r\n\r\nbegin\r\nnull; end;\r\n"));
    EXPECT_FALSE(ListNoCount) << "no count line was needed";

    // A name that reads like a list option is only a name.
    const QString odd = QStringLiteral(
        "Select DESCRIPTION,TRIGGER_BODY from ALL_TRIGGERS where TRIGGER_NAME='A SKIP:B'");
    answer({{odd, rows({col("DESCRIPTION"), col("TRIGGER_BODY")}, {})}});
    OwnerFilter.clear();
    // The name, with its " SKIP:", is sent whole inside the quotes. No rows leave the list empty.
    GetTriggerText(QStringLiteral("A SKIP:B"), conn);
    EXPECT_EQ(lastCommand(), odd);
    EXPECT_EQ(CatalogResult, QString());

    answer({});
    CatalogResult = QStringLiteral("old");
    // GetTriggerText's return is not read. A failure shows only as an empty CatalogResult.
    GetTriggerText(QStringLiteral("T"), conn);
    EXPECT_EQ(CatalogResult, QString());
    EXPECT_EQ(modalScript->count(QStringLiteral("MsgBox")), 0) << "errors end it quietly";
}

TEST_F(Catalogue, MarkersNamesAndDots)
{
    // Each fill gives the template, the parameter, OwnerFilter, ProfileKind and the expected
    // statement.
    struct Fill {
        const char *sql;
        const char *param;
        const char *owner;
        const char *kind;
        const char *want;
    } fills[] = {
        {"x='?' ...", "T", "scott", "", "x='T'  and OWNER='SCOTT'"},
        {"x='?' ...", "T", "", "", "x='T' "},
        {"where OWNER<>'SYS' AND a='?' ...", "T", "o'k", "", "where  a='T'  and OWNER='O''K'"},
        {"where OWNER<>'SYS' AND a='?'", "T", "", "", "where OWNER<>'SYS' AND a='T'"},
        {"a='?' and b='?'", "T", "", "", "a='T' and b='?'"},
        {"a='?'", "it's", "", "", "a='it''s'"},
        {"a='?' ...", "x...y", "", "", "a='x...y' "},
        {"select * from ?", "dbo.Orders", "", "", "select * from dbo.Orders"},
        {"select * from ?", "a]b", "", "", "select * from [a]]b]"},
        {"select * from ?", "x; drop table y", "", "", "select * from [x; drop table y]"},
        {"select * from ?", "SCOTT.my emp", "", "ORACLE", "select * from SCOTT.\"my emp\""},
        {"select * from [?]", "a]b", "", "", "select * from [a]]b]"},
        {"select * from \"?\"", "a\"b", "", "ORACLE", "select * from \"a\"\"b\""},
        {"no marker ...", "T", "", "", "no marker "},
    };
    // Only the first ? is filled, and single quotes in the parameter are doubled. The trailing ...
    // becomes the owner clause, or is dropped to leave one blank. Dots inside the parameter are
    // not read as the ... tail. A bare ? gets brackets, with ] doubled, unless the name is a plain
    // dotted name. The kind in the last column changes this to double quotes around the part that
    // holds the blank.
    for (const Fill &f : fills) {
        OwnerFilter = QString::fromUtf8(f.owner);
        ProfileKind = QString::fromUtf8(f.kind);
        EXPECT_EQ(FillSqlParams(QString::fromUtf8(f.sql), QString::fromUtf8(f.param)), QString::fromUtf8(f.want))
            << f.sql << " / " << f.param;
    }

    // NameAfterDot returns the text after the first dot, without leading blanks, or the whole text
    // when there is no dot.
    EXPECT_EQ(NameAfterDot(QStringLiteral("dbo. Orders")), QStringLiteral("Orders"));
    EXPECT_EQ(NameAfterDot(QStringLiteral("Orders")), QStringLiteral("Orders"));
    EXPECT_EQ(NameAfterDot(QStringLiteral("a.b.c")), QStringLiteral("b.c"));
    // The blanks after the dot in "SCOTT.  EMP" are closed up, but "A. B" stays as it is. Not
    // every blank after a dot is removed.
    EXPECT_EQ(FixDots(QStringLiteral("SCOTT.  EMP")), QStringLiteral("SCOTT.EMP"));
    EXPECT_EQ(FixDots(QStringLiteral("A. B")), QStringLiteral("A. B"));
}
