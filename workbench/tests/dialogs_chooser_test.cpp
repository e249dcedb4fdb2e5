// The code-insertion chooser's text rules without its window: the scan around the caret, the lists it builds
// and what each pick hands back to the editor.
#include "workbench/dialogs/ChooserActions.h"
#include "workbench/dialogs/ChooserScan.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace chooser;

namespace {

// Line end of every list the chooser builds or reads.
const QString CrLf = QStringLiteral("\r\n");

// Wraps the table and procedure names in CR LF on both sides, so the first and the last name sit
// between line ends like the others; an empty list becomes a lone pair.
Fields sqlFields(const QString &text, qint64 caret, const QStringList &tables, const QStringList &procs = {})
{
    Fields f;
    f.mText = text;
    f.mCaret = caret;
    f.mTables = CrLf + tables.join(CrLf) + CrLf;
    f.mProcs = CrLf + procs.join(CrLf) + CrLf;
    return f;
}

// The caret right behind the first occurrence of marker, which is taken out of the text.
Fields at(const QString &withMarker, const QStringList &tables, const QStringList &procs = {})
{
    QString text = withMarker;
    // Only the first "|" becomes the caret, and it is removed, so the caret index is where that
    // mark stood.
    const qsizetype caret = text.indexOf(u'|');
    text.remove(caret, 1);
    return sqlFields(text, caret, tables, procs);
}

// Found-name lists begin with a line end, so empty pieces are dropped; each line is a three-digit
// key, "|" and the name.
QStringList foundNames(const QString &found)
{
    QStringList out;
    for (const QString &line : found.split(CrLf, Qt::SkipEmptyParts))
        out << line;
    return out;
}

// A context with no field source, no functions and no in-line item, so only the text and the given
// lists count.
ScanContext noCatalogue()
{
    return {};
}

} // namespace

// Context 0 follows a typed prefix or a values or where clause, 1 follows from, update or select,
// and 2 follows exec. mNoFrom is 1 when nothing after the select gives it a FROM; a FROM that only
// follows a bracketed sub-select does not count. "Sel" after where leaves mPrefix empty, while
// "Ord" after from is kept.
TEST(ChooserScan, PrefixAndContextAtTheCaret)
{
    struct Case {
        const char *text;
        const char *prefix;
        int context;
        int noFrom;
    };
    const Case cases[] = {
        {"select * from Ord|", "Ord", 0, 0},
        {"select * from |", "", 1, 0},
        {"select * from Orders where x = 1\r\nexec |", "", 2, 0},
        {"update |", "", 1, 0},
        {"select |\r\n", "", 1, 1},
        {"select | from Orders", "", 1, 0},
        {"select |, (select 1) from Orders", "", 1, 1},
        {"insert into Orders (Qty) values (|", "", 0, 0},
        {"select * from Orders where Sel|", "", 0, 0},
    };
    for (const Case &c : cases) {
        Fields f = at(QString::fromUtf8(c.text), {QStringLiteral("Orders")});
        ScanSqlText(f, noCatalogue());
        EXPECT_EQ(f.mPrefix, QString::fromUtf8(c.prefix)) << c.text;
        EXPECT_EQ(f.mContext, c.context) << c.text;
        EXPECT_EQ(f.mNoFrom, c.noFrom) << c.text;
    }
}

// For "select t.Na" with the caret at 11 the word is "Na", mAtWord becomes 1 and mCaret becomes 9,
// right behind the dot at index 8. After a blank only an operator lets the word before it count. A
// caret past the end is taken as the end, and "(" at the caret or an empty text gives "".
TEST(ChooserScan, WordBeforeCaretMovesTheCaretToTheQualifiersDot)
{
    Fields f;
    QString text = QStringLiteral("select t.Na");
    EXPECT_EQ(GetWordBeforeCaret(f, text, text.size()), QStringLiteral("Na"));
    EXPECT_EQ(f.mAtWord, 1);
    EXPECT_EQ(f.mCaret, 9); // the dot
    Fields g;
    EXPECT_EQ(GetWordBeforeCaret(g, QStringLiteral("x = "), 4), QStringLiteral("x")); // the word an operator follows
    EXPECT_EQ(GetWordBeforeCaret(g, QStringLiteral("abc "), 4), QString());            // only a blank after it
    EXPECT_EQ(GetWordBeforeCaret(g, QStringLiteral("f("), 2), QString());   // "(" at the caret
    EXPECT_EQ(GetWordBeforeCaret(g, QStringLiteral(""), 1), QString());
    EXPECT_EQ(GetWordBeforeCaret(g, QStringLiteral("abc"), 99), QStringLiteral("abc"));
}

// "from Orders t" ties alias t to Orders, so the field source is asked for Orders, not t. The
// context becomes 100 and the fields head the variables list, each on its own CR LF ended line.
TEST(ChooserScan, AliasResolvesToItsTableAndLeadsTheVariables)
{
    Fields f = at(QStringLiteral("select t.| from Orders t where t.Qty > 1"), {QStringLiteral("Orders"), QStringLiteral("Customers")});
    QString asked;
    ScanContext ctx;
    ctx.fieldList = [&](const QString &table, QString &fields) {
        asked = table;
        fields = QStringLiteral("OrderID\r\nQty");
        return true;
    };
    ScanSqlText(f, ctx);
    EXPECT_EQ(asked, QStringLiteral("Orders"));
    EXPECT_EQ(f.mQualifier, QStringLiteral("t."));
    EXPECT_TRUE(f.mAliasHit);
    EXPECT_EQ(f.mContext, 100);
    EXPECT_TRUE(f.mVarList.startsWith(QStringLiteral("OrderID\r\nQty\r\n"))) << f.mVarList.toStdString();
}

// The alias is the text's last word, with nothing after it.
TEST(ChooserScan, AliasAtTheVeryEndOfTheTextIsFound)
{
    Fields f = at(QStringLiteral("select c.| from Customers c"), {QStringLiteral("Customers")});
    QString asked;
    ScanContext ctx;
    ctx.fieldList = [&](const QString &table, QString &fields) {
        asked = table;
        fields = QStringLiteral("Name");
        return true;
    };
    ScanSqlText(f, ctx);
    EXPECT_EQ(asked, QStringLiteral("Customers"));
}

// Orders is kept once in the place where it was first met, with the key of its nearest occurrence.
// SortByKey with false answers the names alone, ordered by key and wrapped in line ends.
TEST(ChooserScan, FoundNamesKeepTheirFirstPlaceAndNearestDistance)
{
    // Orders is met first far away, then again right at the caret.
    Fields f = at(QStringLiteral("select * from Orders o join Customers c on 1=1\r\nselect * from Orders|"),
                  {QStringLiteral("Orders"), QStringLiteral("Customers")});
    ScanSqlText(f, noCatalogue());
    const QStringList found = foundNames(f.mFoundTables);
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found[0].endsWith(QStringLiteral("|Orders")));
    EXPECT_TRUE(found[1].endsWith(QStringLiteral("|Customers")));
    EXPECT_EQ(found[0].left(3), QStringLiteral("005")); // the nearer occurrence's |start - caret|
    EXPECT_EQ(SortByKey(f, f.mFoundTables, false), CrLf + QStringLiteral("Orders\r\nCustomers\r\n"));
}

TEST(ChooserScan, CommentsAndLiteralsHideNamesQuotesAndBracketsDoNot)
{
    const QStringList tables = {QStringLiteral("Orders"), QStringLiteral("Customers"), QStringLiteral("Items"),
                                QStringLiteral("Order Details"), QStringLiteral("Products")};
    Fields f = at(QStringLiteral("| -- from Orders\r\n/* from Customers */ select 'from Items' from \"Order Details\" join [Products] p\r\n"),
                  tables);
    ScanSqlText(f, noCatalogue());
    QStringList names;
    for (const QString &line : foundNames(f.mFoundTables))
        names << line.mid(4);
    EXPECT_EQ(names, QStringList({QStringLiteral("Order Details"), QStringLiteral("Products")}));
}

// A select statement between the caret and a table adds at least 100 to that table's key, so it
// sorts after those of the caret's own statement.
TEST(ChooserScan, SelectAfterTheCaretPushesLaterTablesAway)
{
    Fields f = at(QStringLiteral("select * from Orders |\r\nselect * from Customers\r\n"),
                  {QStringLiteral("Orders"), QStringLiteral("Customers")});
    ScanSqlText(f, noCatalogue());
    const QStringList found = foundNames(f.mFoundTables);
    ASSERT_EQ(found.size(), 2);
    EXPECT_GE(found[1].left(3).toInt(), 100);
    EXPECT_LT(found[0].left(3).toInt(), 100);
}

// For SQL Server "orders" does not match Orders. For Oracle case and the blanks after the schema
// dot are ignored, and the found line keeps the name as the text writes it.
TEST(ChooserScan, SqlServerLookupsAreCaseSensitiveOracleOnesAreNot)
{
    Fields f = at(QStringLiteral("select * from orders |"), {QStringLiteral("Orders")});
    ScanSqlText(f, noCatalogue());
    EXPECT_TRUE(f.mFoundTables.isEmpty());

    Fields o = at(QStringLiteral("select * from orders |"), {QStringLiteral("SALES.  ORDERS")});
    o.mOracle = true;
    ScanSqlText(o, noCatalogue());
    EXPECT_EQ(foundNames(o.mFoundTables).value(0).mid(4), QStringLiteral("orders"));
}

// Names after exec are found among the procedures and both joined tables among the tables;
// SortByKey with true also sets mFirstProc to the first name.
TEST(ChooserScan, ProceduresAndJoinedTablesAreFound)
{
    Fields f = at(QStringLiteral("exec GetOrders\r\nselect * from Orders o join Customers c on 1=1 |"),
                  {QStringLiteral("Orders"), QStringLiteral("Customers")}, {QStringLiteral("GetOrders")});
    ScanSqlText(f, noCatalogue());
    EXPECT_EQ(foundNames(f.mFoundProcs).value(0).mid(4), QStringLiteral("GetOrders"));
    EXPECT_EQ(foundNames(f.mFoundTables).size(), 2);
    SortByKey(f, f.mFoundProcs, true);
    EXPECT_EQ(f.mFirstProc, QStringLiteral("GetOrders"));
}

// Each declared variable is listed once with its declared type, in declaration order. @A is not
// added again beside @a, @@rowcount is not listed, and the copy holds the same main part.
TEST(ChooserScan, VariablesAreListedOnceWithTheirDeclarations)
{
    Fields f = at(QStringLiteral("declare @a int, @b varchar(10)\r\nset @a = @@rowcount\r\nselect @A |"), {});
    ScanSqlText(f, noCatalogue());
    EXPECT_EQ(VariablesMain(f.mVarList), QStringLiteral("@a     int\r\n@b     varchar(10)\r\n"));
    EXPECT_EQ(f.mVarCopy, VariablesMain(f.mVarList));
}

// In Oracle mode the procedure's parameters and the declarations before BEGIN are the variables,
// each with its mode and type as written.
TEST(ChooserScan, OracleDeclarationsBecomeTheVariables)
{
    Fields f = at(QStringLiteral("CREATE PROCEDURE p(a IN NUMBER, b OUT VARCHAR2) IS\r\n x NUMBER;\r\nBEGIN\r\n  |null;\r\nEND;\r\n"), {});
    f.mOracle = true;
    ScanSqlText(f, noCatalogue());
    EXPECT_EQ(VariablesMain(f.mVarList), QStringLiteral("a IN NUMBER\r\nb OUT VARCHAR2)\r\nx NUMBER\r\n"));
}

// Functions starting with the prefix "Da" come upper-cased, each after a blank, behind the
// separator line, and Len does not. The in-line item follows them; VariablesDetails answers what
// follows the separator.
TEST(ChooserScan, FunctionsMatchingThePrefixAndTheInLineItemFollowTheSeparator)
{
    Fields f = at(QStringLiteral("select Da|"), {});
    ScanContext ctx;
    ctx.functions = QStringLiteral("DateAdd\r\nDateDiff\r\nLen");
    ctx.inlineItem = QStringLiteral("snippet");
    ScanSqlText(f, ctx);
    EXPECT_EQ(VariablesDetails(f.mVarList), QStringLiteral(" DATEADD\r\n DATEDIFF\r\nsnippet\r\n"));
}

// Names starting with the prefix move to the top of both the shown list and the table list, and
// mVarList takes the shown list.
TEST(ChooserScan, PrefixMatchesMoveToTheTop)
{
    Fields f = at(QStringLiteral("select * from Cu|"), {QStringLiteral("Orders"), QStringLiteral("Customers")});
    ScanSqlText(f, noCatalogue());
    ASSERT_EQ(f.mPrefix, QStringLiteral("Cu"));
    QString cache;
    OpenSqlLists(f, {}, cache);
    const QString shown = PromotePrefixMatches(f, VariablesMain(f.mVarList), QString());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Customers"))) << shown.toStdString();
    EXPECT_TRUE(f.mTables.mid(2).startsWith(QStringLiteral("Customers")) || f.mTables.startsWith(QStringLiteral("Customers")))
        << f.mTables.toStdString();
    EXPECT_EQ(f.mVarList, shown);
}

// Each hostile text still ends with the separator line in mVarList; an empty text finds no table.
TEST(ChooserScan, HugeAndHostileTextsEndQuickly)
{
    const QString cases[] = {
        QString(100000, u'['),
        QString(100000, u'@'),
        QStringLiteral("select ") + QString(100000, u'x'),
        QString(50000, u'\'') + QStringLiteral("from"),
        QStringLiteral("/*") + QString(100000, u'-'),
        QStringLiteral("select \U0001F600 from Заказы |") + QString(100000, u' '),
    };
    for (const QString &text : cases) {
        Fields f = sqlFields(text, text.size() / 2, {QStringLiteral("Заказы")});
        f.mOracle = text.startsWith(u'@');
        ScanSqlText(f, noCatalogue());
        EXPECT_TRUE(f.mVarList.contains(QStringLiteral("------------")));
    }
    Fields e = sqlFields(QString(), 0, {});
    ScanSqlText(e, noCatalogue());
    EXPECT_TRUE(e.mFoundTables.isEmpty());
}

// Each braced block of the template gives its first line as a tag in mProcs, and the InLine block
// goes behind the separator in mVarList. Inside "<a" with the prefix "hr" the matching attribute
// href is listed first, then its tag line. ScanHtmlTag reads mProcs with a leading line end, which
// is why one is added.
TEST(ChooserScan, HtmlTemplateGivesTagsSnippetsAndAttributes)
{
    const QString page = QStringLiteral("head\r\n{\r\n<a href=\"\">\r\nhref=\r\ntarget=_blank\r\n}\r\n{<img src=\"\">\r\nsrc=\r\nalt=\r\n}\r\nInLine{\r\n&nbsp;\r\n}\r\n");
    Fields f;
    f.mHtml = true;
    LoadHtmlTemplate(f, page);
    EXPECT_EQ(f.mProcs, QStringLiteral("<a href=\"\">\r\n<img src=\"\">\r\n"));
    EXPECT_EQ(f.mVarList, QStringLiteral("------------\r\n&nbsp;\r\n"));

    f.mText = QStringLiteral("<p><a hr");
    f.mCaret = f.mText.size();
    f.mPrefix = GetWordBeforeCaret(f, f.mText, f.mCaret);
    f.mProcs = CrLf + f.mProcs;
    ScanHtmlTag(f);
    EXPECT_EQ(f.mPrefix, QStringLiteral("hr"));
    EXPECT_TRUE(f.mVarList.startsWith(QStringLiteral("href\r\n<a href=\"\">"))) << f.mVarList.toStdString();

    Fields none;
    LoadHtmlTemplate(none, QString());
    EXPECT_TRUE(none.mProcs.isEmpty());
}

// The blank inside "Order ID" becomes QChar(11), so it survives the comma list, and each picked
// name is followed by a comma; the pick also hides the window.
TEST(ChooserActions, VariablesPickOfTwoFieldsIsOneCommaListWithKeptBlanks)
{
    Fields f;
    f.mTableFields = QStringLiteral("Order ID\r\nQty");
    f.mVarList = QStringLiteral("[Orders.]Order ID\r\nQty\r\n------------\r\n");
    Checks checks;
    const PickOutcome out = PickMainItem(f, category::Variables, QStringLiteral("Order ID\r\nQty\r\n"), checks, {});
    EXPECT_TRUE(out.hide);
    EXPECT_EQ(f.mResult, QStringLiteral("Order") + QChar(11) + QStringLiteral("ID,Qty,"));
}

// The variable takes the field name without its qualifier. A leading blank and a trailing ", " are
// kept, and the one-letter "a" is left unchanged. ApplyVarNames does this per comma item only when
// the name check is on.
TEST(ChooserActions, VariableNamesAndAssignments)
{
    struct Case {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"c.Name", "@Name=c.Name"},
        {" Qty", " @Qty=Qty"},
        {"@x", "@x=@x"},
        {"a", "a"},
        {"Qty, ", "@Qty=Qty, "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MakeVarAssign(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    Checks on;
    on.name = true;
    EXPECT_EQ(ApplyVarNames(QStringLiteral("c.Name, Qty"), on), QStringLiteral("@Name=c.Name, @Qty=Qty"));
    EXPECT_EQ(ApplyVarNames(QStringLiteral("c.Name"), Checks{}), QStringLiteral("c.Name"));
}

// With mNoFrom 1 a table pick gives " * From " and the name with a comma. Aliases come from
// section 7's "table=alias" pairs and are added after each table matched without its schema; Items
// has none. Without the alias check the text only loses the blanks after the schema dot, and empty
// rules change nothing.
TEST(ChooserActions, TablePicksAliasesAndFrom)
{
    Fields f;
    f.mNoFrom = 1;
    Checks checks;
    PickMainItem(f, category::Tables, QStringLiteral("Orders\r\n"), checks, {});
    EXPECT_EQ(f.mResult, QStringLiteral(" * From Orders,"));

    checks.alias = true;
    const AliasRules rules = [] { return AliasSection(QStringLiteral("::1. x\r\nfoo\r\n::7. Aliases\r\nOrders=o,Customers=cu\r\n::8. y\r\n")); };
    EXPECT_EQ(AddTableAliases(QStringLiteral(" Orders,dbo.Customers,Items"), checks, rules),
              QStringLiteral(" Orders o,dbo.Customers cu,Items"));
    EXPECT_EQ(AddTableAliases(QStringLiteral("SALES.  ORDERS"), Checks{}, rules), QStringLiteral("SALES.ORDERS"));
    EXPECT_EQ(AddTableAliases(QStringLiteral("Orders"), checks, [] { return QString(); }), QStringLiteral("Orders"));
}

// @@ names with a Value column are wrapped in Convert to VarChar(255), other items are passed to
// IsNull directly, and an item without a blank is dropped. The quote in the name is doubled and 42
// becomes SID=042. An empty name gives no statement at all, and a Debug pick puts the statement on
// the clipboard, leaving mResult empty.
TEST(ChooserActions, DebugStatementWrapsNonTextValues)
{
    const QString s = DebugStatement({QStringLiteral("@@RowCount Value"), QStringLiteral("@name varchar(10)"),
                                      QStringLiteral("noblank")},
                                     QStringLiteral("O'Brien"), 42);
    EXPECT_EQ(s, QStringLiteral("\r\n-- Start Debug Info\r\nINSERT INTO Debug_Tbl(sName,sDescr,sInfo) VALUES( 'O''Brien', 'SID=042', "
                                "\r\n'@@RowCount='+IsNull(Convert(VarChar(255),@@RowCount),'Null')+' || '+\r\n'@name='+IsNull(@name,'Null') )"
                                "\r\n-- Stop Debug Info\r\n"));
    EXPECT_EQ(DebugStatement({QStringLiteral("x")}, QString(), 1), QString());

    Fields f;
    Checks checks;
    const PickOutcome out = PickMainItem(f, category::Debug, QStringLiteral("@@Error Value\r\n"), checks, {});
    EXPECT_TRUE(out.hide);
    EXPECT_TRUE(out.clipboard.contains(QStringLiteral("Convert(VarChar(255),@@Error)")));
    EXPECT_TRUE(f.mResult.isEmpty());
}

// An Oracle call keeps only the parameter names. The procedure pick takes the parser's exec answer
// and reduces it, without the leading "Exec ".
TEST(ChooserActions, OracleCallsKeepNamesOnly)
{
    EXPECT_EQ(ReduceOracleCall(QStringLiteral("p(a IN NUMBER, b OUT VARCHAR2)")), QStringLiteral("p(a,b)"));
    EXPECT_EQ(ReduceOracleCall(QStringLiteral("noargs")), QStringLiteral("noargs"));

    Fields f;
    f.mOracle = true;
    Checks checks;
    DetailPick pick;
    pick.detailLines = {QStringLiteral("PROCEDURE p(a IN NUMBER, b OUT VARCHAR2) IS"), QStringLiteral("BEGIN"), QString()};
    pick.mainLine = QStringLiteral("p");
    const auto parse = [](const QString &, bool exec) {
        return exec ? QStringLiteral("Exec p(a IN NUMBER, b OUT VARCHAR2)") : QStringLiteral("Declare x");
    };
    PickDetails(f, category::Procedures, pick, checks, {}, parse);
    EXPECT_EQ(f.mResult, QStringLiteral("p(a,b)"));
}

// Field lines are name,type,length: the length is kept for nvarchar and dropped for int and
// decimal, the line without a type is skipped and a blank stays in the variable name. The list
// form brackets names with blanks, and the Oracle form ties each column to the schema-qualified
// table's %TYPE, with the schema blank removed. A table's details with the alias check qualify
// each field with the alias, put a comma on all but the last and end with "&From" and the aliased
// table.
TEST(ChooserActions, DeclarationsFromFieldLines)
{
    const QString fields = QStringLiteral("OrderID,int,4\r\nShip Name,nvarchar,40\r\nPrice,decimal,10.2\r\nbroken\r\n");
    EXPECT_EQ(MakeDeclarations(fields, false, false, QString()),
              QStringLiteral("Declare @OrderID int\r\nDeclare @Ship Name nvarchar(40)\r\nDeclare @Price decimal\r\n"));
    EXPECT_EQ(MakeDeclarations(fields, true, false, QString()),
              QStringLiteral("OrderID,\r\n[Ship Name],\r\nPrice,\r\n"));
    EXPECT_EQ(MakeDeclarations(QStringLiteral("QTY,NUMBER,22\r\n"), false, true, QStringLiteral("SALES. ORDERS")),
              QStringLiteral("<<<QTY     SALES.ORDERS.QTY%TYPE;\r\n"));

    Fields f;
    f.mNoFrom = 1;
    Checks checks;
    checks.alias = true;
    DetailPick pick;
    pick.detailValue = QStringLiteral("OrderID,int,4\r\nQty,int,4");
    pick.mainLine = QStringLiteral("Orders");
    const AliasRules rules = [] { return QStringLiteral("Orders=o\r\n"); };
    PickDetails(f, category::Tables, pick, checks, rules, {});
    EXPECT_EQ(f.mResult, QStringLiteral("o.OrderID,\r\no.Qty\r\n&From Orders o").replace(QStringLiteral("@"), QString()));
}

// The default "= 1" is moved behind "--", and the next parameter follows "&".
TEST(ChooserActions, DeclarationFormPutsDefaultsIntoComments)
{
    Fields f;
    Checks checks;
    DetailPick pick;
    pick.detailLines = {QStringLiteral("create proc p @a int = 1, @b int"), QStringLiteral("as"), QString()};
    pick.mainLine = QStringLiteral("p");
    const auto parse = [](const QString &, bool) { return QStringLiteral("Declare @a int = 1, @b int"); };
    PickDetails(f, category::DeclareParameters, pick, checks, {}, parse);
    EXPECT_EQ(f.mResult, QStringLiteral(" Declare @a int , -- = 1,& @b int"));
}

// The owner condition appears only with a schema, and its quote is doubled inside the literal.
TEST(ChooserActions, PackageQueryTakesTheSchemaAsALiteral)
{
    EXPECT_FALSE(PackageQuery(QString()).contains(QStringLiteral("OWNER=")));
    EXPECT_TRUE(PackageQuery(QStringLiteral("O'X")).endsWith(QStringLiteral(" AND OWNER='O''X'")));
}

// With prefix "Cust", " Customers" gives QChar(3) and the rest "omers", while the same name
// without the leading blank comes back whole. PushHistory keeps the newest first, once, within 180
// characters; the last of 40 pushes is proc_4 (39 % 7 = 4). TablesNamedIn gives Orders once,
// whether plain or bracketed, then Customers after its schema.
TEST(ChooserActions, ResultHistoryAndNamedTables)
{
    Fields f;
    f.mPrefix = QStringLiteral("Cust");
    f.mResult = QStringLiteral(" Customers");
    EXPECT_EQ(FinalResult(f), QString(QChar(3)) + QStringLiteral("omers"));
    f.mResult = QStringLiteral("Customers");
    EXPECT_EQ(FinalResult(f), QStringLiteral("Customers"));

    QString h;
    for (int i = 0; i < 40; ++i)
        h = PushHistory(h, QStringLiteral("proc_%1").arg(i % 7));
    EXPECT_LE(h.size(), 180);
    EXPECT_TRUE(h.startsWith(QStringLiteral("proc_4\r\n")));
    EXPECT_EQ(h.count(QStringLiteral("proc_4\r\n")), 1);

    EXPECT_EQ(TablesNamedIn(QStringLiteral("Orders x from [Orders] join dbo.Customers,Items"),
                            QStringLiteral("Orders\r\nCustomers\r\nItems\r\nNone")),
              QStringLiteral("Orders\r\nCustomers\r\n"));
}

// The tag's template block comes first, then an empty line and the help article from its marked
// tag up to "::".
TEST(ChooserActions, TagDetailsJoinTheTemplateAndTheHelpArticle)
{
    const QString templ = QStringLiteral("x\r\n{<img src=\"\">\r\nsrc=\r\n}\r\n");
    const QString help = QStringLiteral("/+\\<img>/-\\ a picture\r\n::next");
    EXPECT_EQ(TagDetails(templ, QStringLiteral("<img>"), help),
              QStringLiteral("<img src=\"\">\r\nsrc=\r\n\r\n/+\\<img>/-\\ a picture\r\n"));
    EXPECT_EQ(TagDetails(templ, QStringLiteral("<a>"), help), QString()); // names under two letters are not looked up
    EXPECT_EQ(TagDetails(templ, QStringLiteral("<p>"), QString()), QString());
}

// ---- the window, driven through the modal seam
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/modal/Modal.h"
#include "sampleserver/core/EmbeddedProvider.h"
#include "tests/support/SampleServer.h"
#include "workbench/dialogs/frmChoose.h"
#include "workbench/dialogs/frmColor.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/fake_wizard.h"
#include "workbench/tests/list_clicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using namespace RURereza;

// Each test starts from reset shared state. TearDown clears LangObj, so a wizard object set by a
// test does not outlive it.
class ChooserWindow : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { LangObj = nullptr; }
    modal::ScopedScript script;

    // Display with the window shown while drive acts on it; the answer comes back.
    QString display(const QString &marked, const QString &tables, const QString &procs, ado::Connection *conn,
                    const QString &kind, const std::function<void(frmChoose &)> &drive, QWidget *parent = nullptr)
    {
        QString text = marked;
        const qsizetype caret = text.indexOf(u'|');
        text.remove(caret, 1);
        frmChoose dlg(parent);
        // frmColor forms go to colourForm when one is set, returning its answer, and get 0
        // otherwise; any other form is shown and handed to drive.
        script->onForm = [&](QWidget *form) {
            if (auto *colours = qobject_cast<frmColor *>(form))
                return colourForm ? colourForm(*colours) : 0;
            form->show();
            QApplication::processEvents();
            drive(dlg);
            return 0;
        };
        return dlg.Display(text, caret, tables, procs, conn, QStringLiteral("SAMPLE"), QStringLiteral("Sales"), kind);
    }
    std::function<int(frmColor &)> colourForm;
    // One-based row of the first line equal to text after trimming; 0 when there is none.
    static int rowOf(ucListBox *l, const QString &text)
    {
        for (int i = 1; i <= l->ListCount(); ++i)
            if (l->List(i).trimmed() == text)
                return i;
        return 0;
    }
};

// Picking Orders after the typed "Ord" answers QChar(3) with only the missing "ers".
TEST_F(ChooserWindow, TablePickCompletesTheTypedPrefix)
{
    const QString answer = display(QStringLiteral("select * from Ord|"), QStringLiteral("Customers\r\nOrders"), QString(),
                                   nullptr, QString(), [&](frmChoose &d) {
                                       d.lst->setCurrentRow(1);
                                       ASSERT_EQ(d.category(), QStringLiteral("Tables"));
                                       EXPECT_EQ(d.lst1->List(1).trimmed(), QStringLiteral("Orders")); // promoted
                                       listclicks::DoubleClickLine(d.lst1, 1);
                                   });
    EXPECT_EQ(answer, QString(QChar(3)) + QStringLiteral("ers"));
}

// Escape in the list answers "", and a caret behind exec opens on the Procedures category.
TEST_F(ChooserWindow, EscAnswersNothingAndExecPreselectsProcedures)
{
    QString preset;
    const QString answer = display(QStringLiteral("exec |"), QString(), QStringLiteral("GetOrders\r\nAddOrder"), nullptr,
                                   QString(), [&](frmChoose &d) {
                                       preset = d.category();
                                       QTest::keyClick(d.lst1->surface(), Qt::Key_Escape);
                                   });
    EXPECT_EQ(preset, QStringLiteral("Procedures"));
    EXPECT_EQ(answer, QString());
}

// In Oracle mode the categories include packages and not Debug; the actions show the schema filter
// box and hide the name and alias checks.
TEST_F(ChooserWindow, OracleModeShowsTheSchemaBoxAndPackages)
{
    QStringList cats;
    bool schemaBox = false, checks = true;
    display(QStringLiteral("select * from |"), QString(), QString(), nullptr, QStringLiteral("ORACLE"), [&](frmChoose &d) {
        for (int i = 0; i < d.lst->count(); ++i)
            cats << d.lst->item(i)->text();
        d.ShowActions();
        schemaBox = d.txtFiltr->isVisible();
        checks = d.chkName->isVisible() || d.chkAlias->isVisible();
        d.close();
    });
    EXPECT_TRUE(cats.contains(QStringLiteral("Packages, Types")));
    EXPECT_FALSE(cats.contains(QStringLiteral("Debug")));
    EXPECT_TRUE(schemaBox);
    EXPECT_FALSE(checks);
}

// Without saved placement the width follows the wide main window, 12000 twips here. Once
// ChooserState is 1 the saved 9000 wins; the 30-twip margin covers pixel rounding.
TEST_F(ChooserWindow, SavedPlacementWinsOverAWideMainWindow)
{
    QWidget main;
    main.resize(forms::TwipsToPixels(14000), 400);
    int width = 0;
    display(QStringLiteral("x|"), QString(), QString(), nullptr, QString(), [&](frmChoose &d) {
        width = int(forms::PixelsToTwips(d.width()));
        d.close();
    }, &main);
    EXPECT_NEAR(width, 12000, 30);
    ChooserState = 1;
    ChooserWidth = 9000;
    ChooserHeight = 6000;
    display(QStringLiteral("x|"), QString(), QString(), nullptr, QString(), [&](frmChoose &d) {
        width = int(forms::PixelsToTwips(d.width()));
        d.close();
    }, &main);
    EXPECT_NEAR(width, 9000, 30);
}

// The colour form is driven directly: a tick, a move over the eighth swatch of the first row (x =
// 7 * 1250 + 5) and the code button. The answer is the colour code in double quotes. Category row
// 3 is Others.
TEST_F(ChooserWindow, HtmlModeOffersTagsAndAnswersAColour)
{
    colourForm = [](frmColor &c) {
        c.tmr_Timer();
        c.pic_MouseMove(7 * 1250 + 5, 5); // Black, the last swatch of the first row
        c.cmdCode_Click();
        return 1;
    };
    QStringList cats;
    const QString answer = display(QStringLiteral("<p>|"), QString(), QString(), nullptr, QStringLiteral("HTML"), [&](frmChoose &d) {
        for (int i = 0; i < d.lst->count(); ++i)
            cats << d.lst->item(i)->text();
        d.lst->setCurrentRow(3);
        listclicks::DoubleClickLine(d.lst1, 1);
    });
    EXPECT_EQ(cats, QStringList({QStringLiteral("Variables"), QStringLiteral("<Tags>"), QStringLiteral("Referencies"), QStringLiteral("Others")}));
    EXPECT_EQ(answer, QStringLiteral("\"#000000\""));
    EXPECT_EQ(script->count(QStringLiteral("Color")), 0); // the chooser's own palette, not the platform dialog
}

// Opens an embedded sample server through the provider factory with the MSSQL profile. The table
// and procedure lists come from the catalogue calls, each read from CatalogResult right after its
// call.
class ChooserSample : public ChooserWindow {
protected:
    void SetUp() override
    {
        ChooserWindow::SetUp();
        folder = testsupport::freshSampleServer();
        ASSERT_FALSE(folder.isEmpty());
        ado::setProviderFactory([f = folder](const ado::ConnectionParams &, QString *) { return makeEmbeddedProvider(f); });
        ASSERT_TRUE(conn.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales")))
            << conn.Errors().toStdString();
        ASSERT_TRUE(LoadProfile(QStringLiteral("MSSQL")));
        ProfileKind = QStringLiteral("MSSQL");
        GetTableList(QStringLiteral("TABLE"), conn);
        tables = CatalogResult;
        GetProcList(conn);
        procs = CatalogResult;
    }
    void TearDown() override
    {
        ChooserWindow::TearDown();
        conn.Close();
        ado::setProviderFactory(nullptr);
    }
    QString folder, tables, procs;
    ado::Connection conn;
};

// With alias o the first line lists one of Orders' fields, and a double click answers exactly that
// line.
TEST_F(ChooserSample, AliasedFieldsLeadTheVariablesAndComplete)
{
    QString first;
    const QString answer = display(QStringLiteral("select o.| from Orders o"), tables, procs, &conn, QString(), [&](frmChoose &d) {
        EXPECT_TRUE(d.fields().mAliasHit);
        first = d.lst1->List(1).trimmed();
        listclicks::DoubleClickLine(d.lst1, 1);
    });
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(answer, first);
}

// The FakeWizard object set as LangObj records each call. A click starts the timer, whose tick is
// called directly to fill the details. cmdShow first sends PutParams with server, database, table
// and profile joined by QChar(2), then lends the connection (Set:, then Reset:) around the RUN of
// ShowGrid.kvz.
TEST_F(ChooserSample, TableDetailsShowTypedFieldsAndShowDataLendsTheConnection)
{
    FakeWizard wizard;
    FakeWizard::calls.clear();
    FakeWizard::answers.clear();
    LangObj = &wizard;
    QString details;
    display(QStringLiteral("select * from |"), tables, procs, &conn, QString(), [&](frmChoose &d) {
        ASSERT_EQ(d.category(), QStringLiteral("Tables"));
        const int row = rowOf(d.lst1, QStringLiteral("Orders"));
        ASSERT_GT(row, 0);
        listclicks::ClickLine(d.lst1, row);
        EXPECT_TRUE(d.tmr->isActive());
        d.tmr_Timer(); // the tick itself, not the clock
        details = d.ucDet->Text();
        d.ShowActions();
        QTest::mouseClick(d.cmdShow, Qt::LeftButton);
        d.close();
    });
    EXPECT_TRUE(details.contains(QStringLiteral("OrderID,"))) << details.toStdString();
    const QString sep(QChar(2));
    const QStringList runs = FakeWizard::calls.filter(QRegularExpression(QStringLiteral("^(Connect|Command (PutParams|RUN):)")));
    EXPECT_EQ(runs, (QStringList{QStringLiteral("Command PutParams:SAMPLE") + sep + QStringLiteral("Sales") + sep + QStringLiteral("Orders") + sep + QStringLiteral("MSSQL"),
                                 QStringLiteral("Connect Set:"),
                                 QStringLiteral("Command RUN:") + ProgramFolder::file(QStringLiteral("Settings/ShowGrid.kvz")),
                                 QStringLiteral("Connect Reset:")}));
}

// A double click on the first detail line answers the procedure's call with its parameters and
// without a second "Exec ", and the name is added to RecentChoices.
TEST_F(ChooserSample, ProcedureDetailsGiveItsCall)
{
    const QString answer = display(QStringLiteral("exec |"), tables, procs, &conn, QString(), [&](frmChoose &d) {
        ASSERT_EQ(d.category(), QStringLiteral("Procedures"));
        const int row = rowOf(d.lst1, QStringLiteral("spCustomerOrders"));
        ASSERT_GT(row, 0);
        listclicks::ClickLine(d.lst1, row);
        d.tmr_Timer();
        ASSERT_GT(d.ucDet->ListCount(), 1);
        listclicks::DoubleClickLine(d.ucDet, 1);
    });
    EXPECT_TRUE(answer.contains(QStringLiteral("spCustomerOrders"))) << answer.toStdString();
    EXPECT_TRUE(answer.contains(QStringLiteral("@CustomerID"))) << answer.toStdString();
    EXPECT_FALSE(answer.contains(QStringLiteral("Exec "))) << "EXEC was typed already";
    EXPECT_EQ(RecentChoices, QStringLiteral("spCustomerOrders\r\n")); // a click in the details keeps the name
}

// Opens a fresh Oracle sample server with the ORACLE profile; no catalogue lists are passed, so
// packages are read through the connection.
class ChooserOracle : public ChooserWindow {
protected:
    void SetUp() override
    {
        ChooserWindow::SetUp();
        server = testsupport::freshOracleSampleServer();
        ASSERT_FALSE(server.isEmpty());
        ASSERT_TRUE(conn.Open(testsupport::oracleConnectString(server))) << conn.Errors().toStdString();
        ASSERT_TRUE(LoadProfile(QStringLiteral("ORACLE")));
        ProfileKind = QStringLiteral("ORACLE");
    }
    void TearDown() override
    {
        ChooserWindow::TearDown();
        conn.Close();
    }
    QString server;
    ado::Connection conn;
};

// The caret behind "order_pkg." fills mPackItems with the package's members, and the package list
// stays in ProcListCache. A double click on the PAY procedure's header answers its call with
// parameter names only.
TEST_F(ChooserOracle, PackageMemberCallWithParameterNamesOnly)
{
    QString packItems;
    const QString answer = display(QStringLiteral("begin\r\n  order_pkg.|\r\nend;"), QString(), QString(), &conn,
                                   QStringLiteral("ORACLE"), [&](frmChoose &d) {
        packItems = d.fields().mPackItems;
        const int row = [&] {
            for (int i = 0; i < d.lst->count(); ++i)
                if (d.lst->item(i)->text() == QLatin1String("Packages, Types"))
                    return i;
            return -1;
        }();
        ASSERT_GE(row, 0);
        d.lst->setCurrentRow(row);
        listclicks::ClickLine(d.lst1, 1);
        d.tmr_Timer();
        int header = 0;
        for (int i = 1; i <= d.ucDet->ListCount(); ++i)
            if (d.ucDet->List(i).contains(QStringLiteral("PROCEDURE PAY")))
                header = i;
        ASSERT_GT(header, 0) << d.ucDet->Text().toStdString();
        listclicks::DoubleClickLine(d.ucDet, header);
    });
    EXPECT_TRUE(packItems.contains(QStringLiteral("p() /-\\ORDER_PKG"))) << packItems.toStdString();
    EXPECT_FALSE(ProcListCache.isEmpty()) << "the package list is kept for the next opening";
    EXPECT_EQ(answer, QStringLiteral("PAY(p_order_id,p_amount)"));
}

} // namespace

#include "moc_fake_wizard.cpp"
