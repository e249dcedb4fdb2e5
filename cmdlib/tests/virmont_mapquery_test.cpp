// The schema map's query builder on texts: statements for one and several tables, conditions from links and
// parameter boxes, aliases (permanent, new, empty, past the ninth, with owners), column order, wrapping.
#include "cmdlib/MapQuery.h"
#include "tests/support/QtPrinters.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace virmont::query;

namespace {

// Used to put expected statements together from their SELECT, FROM and WHERE parts.
const QString CRLF = QStringLiteral("\r\n");

// Scripted dialogs: the alias prompt and the picker answer from fixed texts and record what they were shown.
struct Dialogs {
    QString aliasAnswer;
    QString pickerAnswer; // "=" means: keep every offered column in order
    // Answers to the keep-as-permanent question, used in order; once the list is empty, every
    // further question gets false.
    QList<bool> keepAnswers;
    QStringList prompts, pickerItems, questions, stored;

    QueryDialogs get()
    {
        QueryDialogs d;
        d.aliasPrompt = [this](const QString &p) {
            prompts << p;
            return aliasAnswer;
        };
        d.columnPicker = [this](const QString &items) {
            pickerItems << items;
            if (pickerAnswer != QLatin1String("="))
                return pickerAnswer;
            // The offered text starts with one marker character (QChar(1) in the checks) followed
            // by columns, each ended by '|'; the answer is the count, then the columns. Worked:
            // the marker plus "o.ID|o.CustomerID|c.Name|" becomes "3|o.ID|o.CustomerID|c.Name|".
            QStringList cols = items.mid(1).split('|', Qt::SkipEmptyParts);
            return QString::number(cols.size()) + "|" + cols.join('|') + "|";
        };
        d.keepAlias = [this](const QString &q) {
            questions << q;
            return keepAnswers.isEmpty() ? false : keepAnswers.takeFirst();
        };
        // Collects every alias list handed over for saving, so a test can see whether anything was
        // stored.
        d.storeAliases = [this](const QString &a) { stored << a; };
        return d;
    }
};

// Two visible boxes whose field texts are CRLF-ended lines, joined by one selected link; the
// link's end field ID is not among the fields listed for Customers.
QueryInput ordersCustomers()
{
    QueryInput in;
    in.boxes << QueryBox{"Orders", "ID\r\nCustomerID\r\n"} << QueryBox{"Customers", "Name\r\n"};
    in.links << QueryLink{"Orders.CustomerID", "Customers.ID", true};
    return in;
}

} // namespace

// Input with no boxes stops at NoTables; boxes whose fields are empty or hidden stop at NoFields.
TEST(MapQuery, Refusals)
{
    Dialogs d;
    QString aliases;
    EXPECT_EQ(BuildSelect(QueryInput{}, aliases, d.get()).status, QueryResult::NoTables);
    QueryInput in;
    in.boxes << QueryBox{"Orders", ""} << QueryBox{"Hidden", "ID\r\n", false};
    EXPECT_EQ(BuildSelect(in, aliases, d.get()).status, QueryResult::NoFields) << "hidden boxes do not count";
}

// A single table needs neither the alias prompt nor the column picker, and its columns stay
// unqualified; the unselected link adds no condition, so the statement ends in " WHERE ".
TEST(MapQuery, OneTableNeedsNoDialog)
{
    Dialogs d;
    QString aliases;
    QueryInput in;
    in.boxes << QueryBox{"Orders", "ID\r\nName\r\n"};
    in.links << QueryLink{"Orders.ID", "Customers.ID", false};
    const QueryResult r = BuildSelect(in, aliases, d.get());
    ASSERT_EQ(r.status, QueryResult::Built);
    EXPECT_EQ(r.statement, " SELECT ID, Name\r\n FROM Orders\r\n WHERE ");
    EXPECT_TRUE(d.prompts.isEmpty());
    EXPECT_TRUE(d.pickerItems.isEmpty());

    QueryInput owner;
    owner.boxes << QueryBox{"dbo.Orders", "ID\r\n"};
    // An owner-qualified table name goes into FROM as written.
    EXPECT_EQ(BuildSelect(owner, aliases, d.get()).statement, " SELECT ID\r\n FROM dbo.Orders\r\n WHERE ");
}

TEST(MapQuery, TwoTablesWithAliasesAndAJoin)
{
    Dialogs d;
    // The answer repeats the prompt's caption and gives each table as name=alias between bars.
    d.aliasAnswer = "|Aliases for: Orders=o||Customers=c|";
    d.pickerAnswer = "=";
    QString aliases;
    const QueryResult r = BuildSelect(ordersCustomers(), aliases, d.get());
    ASSERT_EQ(r.status, QueryResult::Built);
    // The prompt lists the tables of the visible boxes, in order, after its caption.
    EXPECT_EQ(d.prompts, QStringList{"||Aliases for: Orders|Customers|"});
    EXPECT_EQ(d.pickerItems, QStringList{QString(QChar(1)) + "o.ID|o.CustomerID|c.Name|"});
    EXPECT_EQ(r.statement, " SELECT o.ID, o.CustomerID, c.Name\r\n FROM Orders o, Customers c\r\n WHERE o.CustomerID=c.ID\r\n ");
    EXPECT_TRUE(d.questions.isEmpty()) << "no permanent aliases: nothing offered";
}

TEST(MapQuery, CancelInPromptAndPicker)
{
    Dialogs d;
    d.pickerAnswer = "=";
    QString aliases;
    // An empty alias answer counts as a cancelled prompt: full table names are used, and the long
    // column line wraps after "Orders.CustomerID,".
    QueryResult r = BuildSelect(ordersCustomers(), aliases, d.get());
    EXPECT_EQ(r.statement, " SELECT Orders.ID, Orders.CustomerID,\r\n Customers.Name\r\n FROM Orders, Customers\r\n"
                           " WHERE Orders.CustomerID=Customers.ID\r\n ")
        << "the prompt cancelled: no aliases";
    // An empty picker answer cancels the whole build and leaves no statement.
    d.pickerAnswer = "";
    r = BuildSelect(ordersCustomers(), aliases, d.get());
    EXPECT_EQ(r.status, QueryResult::Cancelled);
    EXPECT_TRUE(r.statement.isEmpty());
    // The picker's answer decides both which columns appear and in what order.
    d.pickerAnswer = "2|Orders.CustomerID|Customers.Name|";
    r = BuildSelect(ordersCustomers(), aliases, d.get());
    EXPECT_TRUE(r.statement.startsWith(" SELECT Orders.CustomerID, Customers.Name\r\n")) << "reordered and dropped";
}

TEST(MapQuery, ConditionsFromLinksAndParameterBoxes)
{
    // Each case replaces the links and parameter texts of the two-table input; select, from and
    // where are the expected parts before wrapping.
    struct Case {
        const char *what;
        QList<QueryLink> links;
        QStringList params;
        QString select, from, where;
    };
    // A link to "_Param.N" takes paramTexts at index N: in "AND conditions" the first link points
    // to index 1, so " Orders.ID>1" comes first. The first condition loses its leading AND or OR,
    // which leaves two blanks after WHERE.
    const Case cases[] = {
        {"a parameter condition alone loses its AND",
         {{"Orders.ID", "_Param.0", true}},
         {" AND Orders.ID=5"},
         "Orders.ID, Orders.CustomerID, Customers.Name",
         "Orders, Customers",
         " WHERE  Orders.ID=5\r\n "},
        {"a join then OR brings its own word",
         {{"Orders.CustomerID", "Customers.ID", true}, {"Orders.ID", "_Param.0", true}},
         {" OR Orders.ID=5\r\n"},
         "Orders.ID, Orders.CustomerID, Customers.Name",
         "Orders, Customers",
         " WHERE Orders.CustomerID=Customers.ID\r\n  OR Orders.ID=5\r\n "},
        {"AND conditions",
         {{"Orders.ID", "_Param.1", true}, {"Orders.CustomerID", "_Param.0", true}},
         {" AND Orders.CustomerID=@c", " AND Orders.ID>1"},
         "Orders.ID, Orders.CustomerID, Customers.Name",
         "Orders, Customers",
         " WHERE  Orders.ID>1\r\n  AND Orders.CustomerID=@c\r\n "},
        {"a text beginning with a comma adds columns",
         {{"Orders.ID", "_Param.0", true}},
         {"  , Orders.ID*2 AS Twice"},
         "Orders.ID, Orders.CustomerID, Customers.Name  ,  Orders.ID*2 AS Twice",
         "Orders, Customers",
         " WHERE "},
        {"unselected links add nothing; a selected link brings its tables",
         {{"Orders.ID", "Payments.OrderID", true}, {"Orders.ID", "Refunds.OrderID", false}},
         {},
         "Orders.ID, Orders.CustomerID, Customers.Name",
         "Orders, Customers, Payments",
         " WHERE Orders.ID=Payments.OrderID\r\n "},
        {"a link to a box that is not there adds nothing", {{"Orders.ID", "_Param.7", true}}, {"x"},
         "Orders.ID, Orders.CustomerID, Customers.Name", "Orders, Customers", " WHERE "},
    };
    for (const Case &c : cases) {
        Dialogs d;
        d.pickerAnswer = "=";
        QueryInput in = ordersCustomers();
        in.links = c.links;
        in.paramTexts = c.params;
        QString aliases;
        const QueryResult r = BuildSelect(in, aliases, d.get());
        ASSERT_EQ(r.status, QueryResult::Built) << c.what;
        // Assembled as the builder's output is, so WrapQueryLines breaks the long SELECT line at
        // the same place the builder does.
        const QString want = " SELECT " + c.select + CRLF + " FROM " + c.from + CRLF + c.where;
        EXPECT_EQ(r.statement, WrapQueryLines(want)) << c.what;
    }
}

TEST(MapQuery, PermanentAliases)
{
    // Offered from the check page, kept when new, owners kept in FROM.
    Dialogs d;
    // Pay gets an empty alias, Customers=cu is new, and dbo.Orders=o comes from the permanent
    // list.
    d.aliasAnswer = "|Aliases for: dbo.Orders=o||Customers=cu||Pay=|";
    d.pickerAnswer = "=";
    d.keepAnswers = {true};
    QueryInput in;
    in.boxes << QueryBox{"dbo.Orders", "ID\r\n"} << QueryBox{"Customers", "Name\r\n"} << QueryBox{"Pay", "Sum\r\n"};
    in.links << QueryLink{"dbo.Orders.CustomerID", "Customers.ID", true} << QueryLink{"Pay.x", "_Param.0", true};
    in.paramTexts << " AND dbo.Orders.ID=Pay.OrderID";
    // Permanent aliases are kept without owners: "Orders=o" still applies to box dbo.Orders.
    QString aliases = "Orders=o\r\n";
    const QueryResult r = BuildSelect(in, aliases, d.get());
    ASSERT_EQ(r.status, QueryResult::Built);
    EXPECT_EQ(d.prompts, QStringList{"||Aliases for: dbo.Orders=o|Customers|Pay|"})
        << "the first alias line is found too, and the owner stays on the label";
    EXPECT_EQ(d.questions, QStringList{"Make new Table Alias as permanent?\r\nCustomers=cu"})
        << "an empty alias is not offered";
    // Only the accepted new alias is appended, and the whole list is handed to storeAliases once.
    EXPECT_EQ(aliases, "Orders=o\r\nCustomers=cu\r\n");
    EXPECT_EQ(d.stored, QStringList{"Orders=o\r\nCustomers=cu\r\n"});
    EXPECT_EQ(r.statement, WrapQueryLines(" SELECT o.ID, cu.Name, Pay.Sum\r\n FROM dbo.Orders o, Customers cu, Pay\r\n"
                                          " WHERE o.CustomerID=cu.ID\r\n  AND o.ID=Pay.OrderID\r\n "))
        << "owner-qualified columns take the alias; an empty alias leaves the table unaliased";

    // A new alias of an owner-qualified table is kept without the owner; Cancel keeps nothing.
    Dialogs d2;
    d2.aliasAnswer = "|Aliases for: dbo.Orders=x||Customers=y|";
    d2.pickerAnswer = "=";
    // Both new aliases are asked about; the kept one is stored as "Orders=x" without its owner,
    // and the refused y leaves no entry.
    d2.keepAnswers = {true, false};
    QueryInput in2 = in;
    in2.boxes.removeLast();
    in2.links.removeLast();
    QString aliases2 = "Other=z\r\n";
    BuildSelect(in2, aliases2, d2.get());
    EXPECT_EQ(d2.questions.size(), 2);
    EXPECT_EQ(aliases2, "Other=z\r\nOrders=x\r\n");
}

// Only nine tables take aliases from the prompt; T10 and T11 keep their own names, even though
// "T10=q" is in the permanent list.
TEST(MapQuery, TablesPastTheNinthStayUnaliased)
{
    QueryInput in;
    QString answer = "|Aliases for: ";
    for (int i = 1; i <= 11; ++i) {
        in.boxes << QueryBox{"T" + QString::number(i), "c\r\n"};
        if (i <= 9)
            answer += "T" + QString::number(i) + "=a" + QString::number(i) + "||";
    }
    Dialogs d;
    d.aliasAnswer = answer;
    d.pickerAnswer = "=";
    QString aliases = "T10=q\r\n";
    const QueryResult r = BuildSelect(in, aliases, d.get());
    ASSERT_EQ(r.status, QueryResult::Built);
    // The FROM list may wrap right after T11 or go on, so either ending is accepted.
    EXPECT_TRUE(r.statement.contains("a9, T10, T11" + CRLF) || r.statement.contains("a9, T10, T11 "))
        << r.statement.toStdString();
    EXPECT_TRUE(r.statement.contains("T10.c, T11.c")) << r.statement.toStdString();
    // Nine questions, one for each table aliased through the prompt.
    EXPECT_TRUE(d.questions.size() == 9) << "each answered table offered once, none twice";
}

TEST(MapQuery, TextHelpers)
{
    // Only a name with two dots gets its first dot replaced by kOwnerMark; a single dot and the
    // _Param prefix stay as they are.
    EXPECT_EQ(MarkOwnerDot("dbo.Orders.ID"), QString("dbo") + kOwnerMark + "Orders.ID");
    EXPECT_EQ(MarkOwnerDot("Orders.ID"), "Orders.ID");
    EXPECT_EQ(MarkOwnerDot("_Param.0"), "_Param.0");
    // AND or OR is matched in either case, but only behind a leading blank, and the blank is kept.
    EXPECT_EQ(DropLeadingAndOr(" and x=1"), " x=1");
    EXPECT_EQ(DropLeadingAndOr(" OR x=1"), " x=1");
    EXPECT_EQ(DropLeadingAndOr("AND x=1"), "AND x=1") << "without its leading blank it is not recognised";

    struct A {
        QString name, alias, text, want;
    };
    // A table prefix is replaced only at the start of the text, after a line break or after a
    // delimiter such as a comma, blank or bracket, so SubOrders and xOrders stay; an owner-marked
    // name matches both its dotted and its marked form.
    const A apply[] = {
        {"Orders", "o", "Orders.ID,(Orders.A)=[Orders.B]<Orders.C", "o.ID,(o.A)=[o.B]<o.C"},
        {"Orders", "o", "SubOrders.ID,xOrders.ID", "SubOrders.ID,xOrders.ID"},
        {"Orders", "o", "a\r\nOrders.ID", "a\r\no.ID"},
        {QString("dbo") + kOwnerMark + "Orders", "o", " dbo.Orders.ID and dbo" + QString(kOwnerMark) + "Orders.X", " o.ID and o.X"},
        {"Orders", "", "Orders.ID,Orders.Name", ".ID,.Name"},
    };
    for (const A &a : apply) {
        QString t = a.text;
        ApplyAlias(a.name, a.alias, t);
        EXPECT_EQ(t, a.want) << a.text.toStdString();
    }
    // A table part is appended with a trailing comma only if it is not listed yet; Ord is kept
    // apart from Orders, the owner mark turns back into a dot, and text without a dot adds
    // nothing.
    QString tables = "Orders,";
    AddQueryTable("Orders.ID", tables);
    AddQueryTable("Ord.ID", tables);
    AddQueryTable(QString("dbo") + kOwnerMark + "Orders.ID", tables);
    AddQueryTable("noDot", tables);
    EXPECT_EQ(tables, "Orders,Ord,dbo.Orders,");
}

TEST(MapQuery, Wrapping)
{
    EXPECT_EQ(WrapQueryLines("short, text"), "short, text");
    const QString cols = " SELECT aaaaaaaaaa, bbbbbbbbbb, cccccccccc, dddddddddd, eeeeeeeeee, ffffffffff, gggggggggg\r\n FROM T\r\n WHERE ";
    // The long SELECT line breaks after commas, each continuation starts with one blank, and the
    // FROM and WHERE lines stay as they are.
    EXPECT_EQ(WrapQueryLines(cols), " SELECT aaaaaaaaaa, bbbbbbbbbb,\r\n cccccccccc, dddddddddd, eeeeeeeeee,\r\n ffffffffff, gggggggggg\r\n FROM T\r\n WHERE ");
    const QString noComma = QString(70, 'x') + "\r\n";
    // A long line with no comma has nowhere to break and comes back unchanged.
    EXPECT_EQ(WrapQueryLines(noComma), noComma);
    // A 100,000-character line of commas stays linear.
    QElapsedTimer t;
    t.start();
    // The time limit guards against work growing faster than the text, and the count shows no
    // comma is lost.
    const QString huge = WrapQueryLines(QString(100000, ','));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(huge.count(','), 100000);
}
