// The library's profile, catalogue-text and SQL-text routines, without a database.
#include "cmdlib/LibRoutines.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/SqlText.h"
#include "cmdlib/tests/virmont_test_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

// Resets the shared module state both when built and when destroyed, so profile text, owner filter
// and recorded server or database set by one test never reach the next; every test that touches
// Module() declares one first.
struct ModuleReset {
    ModuleReset() { Module() = ModuleState(); }
    ~ModuleReset() { Module() = ModuleState(); }
};

} // namespace

// ---------------------------------------------------------------- GetProfileItem

TEST(ProfileItem, ItemOnTheFirstLineIsNotFound)
{
    ModuleReset reset;
    // The item name sits on the very first line, with no line break before it, and the lookup
    // answers empty; the same text with a leading CRLF is found, so an item name must follow a
    // line break.
    Module().ProfileText = QStringLiteral("Tables{") + CRLF + QStringLiteral("select 1") + CRLF + QStringLiteral("}");
    EXPECT_EQ(GetProfileItem(QStringLiteral("Tables"), QString()), QString());
    Module().ProfileText = CRLF + Module().ProfileText;
    // The answer is everything between "{" and the line holding "}": here the CRLF after "{" and
    // "select 1", without the final line break.
    EXPECT_EQ(GetProfileItem(QStringLiteral("Tables"), QString()), CRLF + QStringLiteral("select 1"));
}

TEST(ProfileItem, ItemNamesAreWholeAndCaseSensitive)
{
    ModuleReset reset;
    // "Tables{" stands before "Table{", so a lookup that matched "Table" as a prefix would hit the
    // T1 block first; "Open{" has no closing "}".
    Module().ProfileText = QStringLiteral("x") + CRLF + QStringLiteral("Tables{") + CRLF + QStringLiteral("T1") + CRLF
                           + QStringLiteral("}") + CRLF + QStringLiteral("Table{") + CRLF + QStringLiteral("T2") + CRLF
                           + QStringLiteral("}") + CRLF + QStringLiteral("Open{") + CRLF + QStringLiteral("no end");
    // Answers T2, not T1, which shows the name is matched whole and not as the start of "Tables".
    EXPECT_EQ(GetProfileItem(QStringLiteral("Table"), QString()), CRLF + QStringLiteral("T2"));
    EXPECT_EQ(GetProfileItem(QStringLiteral("Tables"), QString()), CRLF + QStringLiteral("T1"));
    // Same letters in another case find nothing.
    EXPECT_EQ(GetProfileItem(QStringLiteral("tables"), QString()), QString());
    EXPECT_EQ(GetProfileItem(QStringLiteral("Open"), QString()), QString()) << "an item without its end mark";
    EXPECT_EQ(GetProfileItem(QStringLiteral("Missing"), QString()), QString());
}

TEST(ProfileItem, SubstitutionsReplaceValuesAndRecordServerAndDatabase)
{
    ModuleReset reset;
    // The connection body holds old values for both keys the substitution below names.
    Module().ProfileText = QStringLiteral("x") + CRLF + QStringLiteral("Connect{") + CRLF
                           + QStringLiteral("Provider=P;Initial Catalog=old;Data Source=s1;") + CRLF
                           + QStringLiteral("}");
    // Each key=value pair of the second argument replaces the value of the same key in the item,
    // up to the ";" that ends it, which stays.
    const QString item = GetProfileItem(QStringLiteral("Connect"),
                                        QStringLiteral("Initial Catalog=Sales;Data Source=Main"));
    EXPECT_EQ(item, CRLF + QStringLiteral("Provider=P;Initial Catalog=Sales;Data Source=Main;"));
    // Besides rewriting the text, a substituted Data Source is recorded as the current server and
    // Initial Catalog as the current database.
    EXPECT_EQ(Module().CurServer, QStringLiteral("Main"));
    EXPECT_EQ(Module().CurDatabase, QStringLiteral("Sales"));
}

TEST(ProfileItem, SubstitutionRules)
{
    // One substitution case: the item body, the pairs to apply and the item text expected back.
    struct Case {
        const char *body;
        const char *subs;
        const char *expected;
    } cases[] = {
        // The key must follow a blank, ";" or a line break; the first occurrence alone is tried.
        {"DBName=x;Name=y;", "Name=z;", "DBName=x;Name=y;"},
        {"Name=y;DBName=x;", "Name=z;", "Name=z;DBName=x;"},
        {"Provider=P; Data Source=s1;", "Source=Main;", "Provider=P; Data Source=Main;"},
        {"Provider=P;Data Source=s1;", "ource=Main;", "Provider=P;Data Source=s1;"},
        // Without a ";" after the key everything to the end is replaced.
        {"Data Source=s1\r\nTimeout=5", "Data Source=Main;", "Data Source=Main"},
        // Pairs without "=", with "=" first, and a last pair of two characters are skipped.
        {"a=1;b=2;", "=9;b;a=", "a=1;b=2;"},
        {"a=1;b=2;", "b=3;zz", "a=1;b=3;"},
        {"User ID=u;", "User ID=scott;Initial Catalog=Sales;", "User ID=scott;"},
    };
    // Each case gets its own reset so the server and database recorded by one case are not seen by
    // the next.
    for (const Case &c : cases) {
        ModuleReset reset;
        // The body follows "{" directly and ends before the CRLF of "}", so expected answers carry
        // no leading or trailing line break. First case traced: the first "Name=" in
        // "DBName=x;Name=y;" follows "B", not a blank, ";" or line break, so nothing is replaced
        // although "Name=y" later would qualify.
        Module().ProfileText = QStringLiteral("x\r\nConnect{") + QString::fromUtf8(c.body) + QStringLiteral("\r\n}");
        EXPECT_EQ(GetProfileItem(QStringLiteral("Connect"), QString::fromUtf8(c.subs)), QString::fromUtf8(c.expected))
            << c.body << " / " << c.subs;
    }
}

TEST(ProfileItem, UserIdAndInitialCatalogBothSetTheDatabaseTheLaterWins)
{
    ModuleReset reset;
    // The body holds both keys, and both of them set the current database.
    Module().ProfileText = QStringLiteral("x\r\nConnect{User ID=a;Initial Catalog=b;\r\n}");
    // Pairs are applied left to right: User ID comes last here, so the database ends as "usr";
    // with the order swapped below it ends as "cat".
    GetProfileItem(QStringLiteral("Connect"), QStringLiteral("Initial Catalog=cat;User ID=usr;"));
    EXPECT_EQ(Module().CurDatabase, QStringLiteral("usr"));
    GetProfileItem(QStringLiteral("Connect"), QStringLiteral("User ID=usr;Initial Catalog=cat;"));
    EXPECT_EQ(Module().CurDatabase, QStringLiteral("cat"));
}

// ---------------------------------------------------------------- AddOwnerFilter and quoting

TEST(OwnerFilter, MarksAreFilled)
{
    ModuleReset reset;
    // One "?" inside a literal and two "..." marks, with a second "?" that stays untouched.
    const QString sql = QStringLiteral("select name from sysobjects where type='?' ... and x='?' ...");
    EXPECT_EQ(AddOwnerFilter(sql, QStringLiteral("U")),
              QStringLiteral("select name from sysobjects where type='U'  and x='?' "));
    // With an owner set, every "..." becomes " and OWNER='SCOTT'", upper-cased, which gives the
    // doubled blank before the first condition.
    Module().OwnerFilter = QStringLiteral("scott");
    EXPECT_EQ(AddOwnerFilter(sql, QStringLiteral("U")),
              QStringLiteral("select name from sysobjects where type='U'  and OWNER='SCOTT' and x='?'  and OWNER='SCOTT'"));
}

TEST(OwnerFilter, ValuesCannotLeaveTheirPlace)
{
    ModuleReset reset;
    // The owner holds a quote; in the answer it is doubled ("A''B") as well as upper-cased.
    Module().OwnerFilter = QStringLiteral("a'b");
    // Inside quotes the value has its quote doubled, so "or 1=1 --" stays part of the literal.
    EXPECT_EQ(AddOwnerFilter(QStringLiteral("where name='?'..."), QStringLiteral("x' or 1=1 --")),
              QStringLiteral("where name='x'' or 1=1 --' and OWNER='A''B'"));
    // Outside a literal the value is a name: plain names stay, others are quoted as identifiers.
    EXPECT_EQ(AddOwnerFilter(QStringLiteral("select * from ? where 1=0"), QStringLiteral("dbo.Orders")),
              QStringLiteral("select * from dbo.Orders where 1=0"));
    // A name with a blank is wrapped in square brackets.
    EXPECT_EQ(AddOwnerFilter(QStringLiteral("select * from ? where 1=0"), QStringLiteral("Order Details")),
              QStringLiteral("select * from [Order Details] where 1=0"));
    EXPECT_EQ(AddOwnerFilter(QStringLiteral("select * from ?"), QStringLiteral("t; drop table x")),
              QStringLiteral("select * from [t; drop table x]"));
    // A "]" inside the name is doubled before wrapping: "a]b" becomes "[a]]b]".
    EXPECT_EQ(AddOwnerFilter(QStringLiteral("select * from ?"), QStringLiteral("a]b")),
              QStringLiteral("select * from [a]]b]"));
    // With the third argument true, the part after the dot is wrapped in double quotes instead of
    // brackets and the owner part stays plain.
    EXPECT_EQ(AddOwnerFilter(QStringLiteral("select * from ?"), QStringLiteral("scott.my tab"), true),
              QStringLiteral("select * from scott.\"my tab\""));
}

TEST(OwnerFilter, IdentifierQuoting)
{
    // A name and how SqlIdentifier with false must write it.
    struct Case {
        const char *name;
        const char *mssql;
    } cases[] = {
        {"Orders", "Orders"},
        {"dbo.Orders", "dbo.Orders"},
        {"[Order Details]", "[Order Details]"},
        {"dbo.[Order Details]", "dbo.[Order Details]"},
        {"[a]]b]", "[a]]b]"},
        {"[a]b]", "[[a]]b]]]"},          // not a well-formed bracketed name: quoted whole
        {"[x]; drop table y", "[[x]]; drop table y]"},
        {"\"my tab\"", "\"my tab\""},
        {"o'k", "[o'k]"},
    };
    // Already bracketed or double-quoted names, with or without an owner, come back as they are;
    // anything else that is not a plain name is wrapped whole, its "]" doubled and its "[" kept:
    // "[a]b]" gives "[" + "[a]]b]]" + "]".
    for (const Case &c : cases)
        EXPECT_EQ(SqlIdentifier(QString::fromUtf8(c.name), false), QString::fromUtf8(c.mssql)) << c.name;
}

// ---------------------------------------------------------------- small text routines

TEST(TextRoutines, NormalizeCRLF)
{
    // A lone CR, a lone LF and an existing CRLF each end up as exactly one CRLF.
    EXPECT_EQ(NormalizeCRLF(QStringLiteral("\r")), CRLF);
    EXPECT_EQ(NormalizeCRLF(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(NormalizeCRLF(QStringLiteral("\na\r\nb\rc\r")), QStringLiteral("\r\na\r\nb\r\nc\r\n"));
    const QString already = QStringLiteral("x\r\ny\r\n");
    // Text already in CRLF form must not gain a second CR.
    EXPECT_EQ(NormalizeCRLF(already), already);
    QString big;
    for (int i = 0; i < 5000; ++i)
        big += QStringLiteral("line\n");
    // Each of the 5000 LFs gains exactly one CR, so the size grows by 5000.
    EXPECT_EQ(NormalizeCRLF(big).size(), big.size() + 5000);
}

TEST(TextRoutines, FixDots)
{
    // One, two or three blanks after a dot are all removed.
    EXPECT_EQ(FixDots(QStringLiteral("dbo. t")), QStringLiteral("dbo.t"));
    EXPECT_EQ(FixDots(QStringLiteral("dbo.  t")), QStringLiteral("dbo.t"));
    EXPECT_EQ(FixDots(QStringLiteral("dbo.   t")), QStringLiteral("dbo.t"));
    EXPECT_EQ(FixDots(QStringLiteral("a.b")), QStringLiteral("a.b"));
}

TEST(TextRoutines, FieldTypeName)
{
    ModuleReset reset;
    // The FieldTypes item holds one "code=name" pair per line.
    Module().ProfileText = QStringLiteral("x\r\nFieldTypes{\r\n3=int\r\n200=varchar\r\n20=bigint\r\n}\r\n");
    EXPECT_EQ(GetFieldTypeName(3), QStringLiteral("int"));
    EXPECT_EQ(GetFieldTypeName(200), QStringLiteral("varchar"));
    EXPECT_EQ(GetFieldTypeName(20), QStringLiteral("bigint"));
    // 0 has no line of its own; "20=int" contains "0=", so the match must start at a line's
    // beginning.
    EXPECT_EQ(GetFieldTypeName(0), QStringLiteral("0")) << "20= must not match 0=";
    // A code with no line comes back as its number in text; so does every code when the profile is
    // empty.
    EXPECT_EQ(GetFieldTypeName(135), QStringLiteral("135"));
    Module().ProfileText.clear();
    EXPECT_EQ(GetFieldTypeName(3), QStringLiteral("3"));
}

TEST(TextRoutines, FormatQuotedList)
{
    // Six items of four letters; the whole list is 29 characters.
    const QString list = QStringLiteral("aaaa,bbbb,cccc,dddd,eeee,ffff");
    // The indent counts toward the next line's width.
    EXPECT_EQ(FormatQuotedList(list, 8),
              QStringLiteral("aaaa,bbbb,\r\n    cccc,\r\n    dddd,\r\n    eeee,\r\n    ffff"));
    // 29 characters fit within 65, so no break is made.
    EXPECT_EQ(FormatQuotedList(list, 65), list) << "short enough";
    QString longList;
    for (int i = 0; i < 20; ++i)
        longList += QStringLiteral("'item%1',").arg(i, 2, 10, QLatin1Char('0'));
    longList.chop(1);
    const QString wrapped = FormatQuotedList(longList, 65);
    EXPECT_TRUE(wrapped.contains(QStringLiteral("'\r\n    '"))) << "width 65 drops the comma where it breaks";
    // Removing every break-and-indent leaves the original less one character per break: exactly
    // one comma is lost at each break.
    EXPECT_EQ(QString(wrapped).remove(QStringLiteral("\r\n    ")).size(), longList.size() - wrapped.count(CRLF));
    EXPECT_EQ(FormatQuotedList(longList, 30), longList) << "a text with a quote stays as it is";
    // Six items give five breaks, one after each comma, even at width 0.
    EXPECT_EQ(FormatQuotedList(list, 0).count(CRLF), 5) << "a width below 1 still ends";
}

// ---------------------------------------------------------------- RefineSql and CompareTexts

TEST(SqlText, RefineSqlKeepsLines)
{
    // Text given to RefineSql with true, which keeps the line structure, and the text expected
    // back.
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"select 1 -- c\r\nselect 2", "select 1 \r\nselect 2"},
        {"select 1 /* a\r\nb */ + 2", "select 1  + 2"},
        {"select 1 /* never closed\r\nselect 2", "select 1"},
        {"select '--x' as a -- gone", "select '--x' as a"},
        {"select '/*' /* c */, 'it''s'", "select '/*' , 'it''s'"},
        {"select 'open -- no end", "select 'open -- no end"},
        {"select * from dbo.t join s.dbo.u", "select * from t join s.dbo.u"},
        {"select a\n--{ keep --}\nfrom t", "select a\r\n\r\nfrom t"},
        {"  \r\n  ", "\r\n"}, // only blanks are trimmed
    };
    // text is passed by reference, and the check below reads it after the call.
    for (const Case &c : cases) {
        QString text = QString::fromUtf8(c.in);
        EXPECT_EQ(RefineSql(text, true), QString::fromUtf8(c.out)) << c.in;
        // Matches an LF with no CR before it; none may be left, so the call also rewrites the
        // caller's string to CRLF.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("(?<!\r)\n")))) << "the caller gets CR LF";
    }
}

TEST(SqlText, RefineSqlForComparing)
{
    // Tabs, line breaks and runs of blanks, a line comment and a "--{ ... --}" hint part followed
    // by more text on its line.
    QString t = QStringLiteral("select a,\tb\r\n  from   t --x\r\nwhere --{ hint --} rest\r\n c=1");
    // Called with false the text is flattened to one line with single blanks; the hint part is
    // kept, but "rest" after it on the same line is dropped.
    EXPECT_EQ(RefineSql(t, false), QStringLiteral("select a, b from t where --{ hint --} c=1"));

    struct Case {
        QString in;
        QString out;
    } cases[] = {
        // A hint part on the last line: what follows it goes, and the walk ends.
        {QStringLiteral("a --{ x --} b"), QStringLiteral("a --{ x --}")},
        {QStringLiteral("a --{ x --}"), QStringLiteral("a --{ x --}")},
        {QStringLiteral("a --{ never closed\r\nb"), QStringLiteral("a b")},
        {QStringLiteral("a --{ x\r\n /* c */ y --} z\r\nw"), QStringLiteral("a --{ x /* c */ y --} w")},
        {QStringLiteral("'--{' --{ '--} ' q"), QStringLiteral("'--{' --{ '--}")},
        {QStringLiteral("select /* a /* b */ c */ 1"), QStringLiteral("select c */ 1")},
        {QStringLiteral("select 1 /* open"), QStringLiteral("select 1")},
        {QStringLiteral("\u0432\u044B\u0431\u043E\u0440 /* \U0001F600 */ from DBO.t -- \U0001F511"),
         QStringLiteral("\u0432\u044B\u0431\u043E\u0440 from t")},
    };
    // A fresh copy each time, since RefineSql rewrites its argument.
    for (const Case &c : cases) {
        QString text = c.in;
        EXPECT_EQ(RefineSql(text, false), c.out) << c.in.toStdString();
    }

    // 200,000 lines are walked once, lines kept or flattened.
    QString lines;
    for (int i = 0; i < 200000; ++i)
        lines += QStringLiteral("select 'x--' /* c */ a --{ h --} t\n");
    QString keep = lines;
    const QString kept = RefineSql(keep, true);
    EXPECT_EQ(kept.count(QStringLiteral("\r\n")), 200000) << "the last line end stays too";
    // With lines kept the hint part goes too, so only the 200,000 literals still hold "--".
    EXPECT_EQ(kept.count(QStringLiteral("--")), 200000) << "only the literals keep their dashes";
    QString flat = lines;
    const QString flattened = RefineSql(flat, false);
    // When flattening, every hint part is kept, and no line break is left.
    EXPECT_EQ(flattened.count(QStringLiteral("--{ h --}")), 200000);
    EXPECT_FALSE(flattened.contains(QStringLiteral("\r\n")));
}

TEST(SqlText, CompareTexts)
{
    struct Case {
        const char *first;
        const char *second;
        const char *answer;
    } cases[] = {
        {"select a from t", "SELECT a\r\n  FROM t -- note", "0"},
        {"select a /* x */ from dbo.t", "select a from t", "0"},
        {"select a from t", "select b from t", "1"},
        {"a|b|", "b|a|", "0"},
        {"a|b|", "a|b|c|", "1"},
        {"a|b|", "B|a|", "1"},
        {"a|a|", "a|b|", "1"},
        {"", "", "0"},
    };
    // The two texts are joined by character 2; "0" means they match, "1" that they differ. A SQL
    // text matches one differing only in case, blanks, comments or "dbo."; the "a|b|" texts match
    // whatever their item order, but are case-sensitive, and a repeated item makes a difference.
    for (const Case &c : cases)
        EXPECT_EQ(CompareTexts(QString::fromUtf8(c.first) + C(2) + QString::fromUtf8(c.second)),
                  QString::fromUtf8(c.answer))
            << c.first << " vs " << c.second;
    // Without character 2 there is no second text, and the answer is "1".
    EXPECT_EQ(CompareTexts(QStringLiteral("same")), QStringLiteral("1")) << "no character 2";
    // A further part after a second character 2 does not stop two equal texts from matching.
    EXPECT_EQ(CompareTexts(QStringLiteral("x") + C(2) + QStringLiteral("x") + C(2) + QStringLiteral("third")),
              QStringLiteral("0"));
}

// ---------------------------------------------------------------- aliases

TEST(SqlText, MakeAlias)
{
    struct Case {
        QString name;
        QString alias;
    } cases[] = {
        {QStringLiteral("Emp"), QStringLiteral("E")},
        {QStringLiteral("Person"), QStringLiteral("Per")},
        {QStringLiteral("OrderDetails"), QStringLiteral("OrdDtl")},
        {QStringLiteral("ABCorder"), QStringLiteral("ABCrd")},
        {QStringLiteral("Sales2024Q1"), QStringLiteral("Sal2024Q1")},
        {QStringLiteral("tblAB"), QStringLiteral("tblAB")},
        // A Cyrillic capital ends the scan: it, the next character, and "_" with two more.
        {QStringLiteral("tbl\u0417\u0430\u043A\u0430\u0437\u044B_\u0421\u0442\u0430\u0440\u044B\u0435"),
         QStringLiteral("tbl\u0417\u043A_\u0421\u0442")},
        {QStringLiteral("\u0421\u043F\u0440\u0430\u0432\u043A\u0430"), QStringLiteral("\u0421\u043F\u0440")},
        {QString(), QString()},
    };
    // Traced from the cases: digits are kept ("Sales2024Q1" gives "Sal2024Q1"), "tblAB" comes back
    // whole, and an empty name gives an empty alias.
    for (const Case &c : cases)
        EXPECT_EQ(MakeAlias(c.name), c.alias) << c.name.toStdString();
}

TEST(SqlText, DropVowels)
{
    EXPECT_EQ(DropVowels(QStringLiteral("Area")), QStringLiteral("Area"));
    // The blank goes along with the lower-case vowels after the first letters of each word.
    EXPECT_EQ(DropVowels(QStringLiteral("Customer Orders")), QStringLiteral("CustmrOrdrs"));
    // The final "e" of "Invoice" stays while "o" and "i" go.
    EXPECT_EQ(DropVowels(QStringLiteral("Invoice")), QStringLiteral("Invce"));
    EXPECT_EQ(DropVowels(QStringLiteral("AEIOUAE")), QStringLiteral("AEIOUAE")) << "upper-case vowels stay";
}

// ---------------------------------------------------------------- procedure headers

TEST(SqlText, ProcParamsText)
{
    const QString proc = QStringLiteral("CREATE PROCEDURE p @a int, @b varchar(10) AS select 1");
    // With true the call form lists the names only, one per line after the first; with false a
    // Declare keeps the types.
    EXPECT_EQ(ProcParamsText(proc, true), QStringLiteral("Exec p @a,\r\n@b"));
    EXPECT_EQ(ProcParamsText(proc, false), QStringLiteral("Declare @a int,\r\n @b varchar(10) "));
    // A leading character 1 returns only the parameter list with its types, without Exec or
    // Declare, although true is passed.
    EXPECT_EQ(ProcParamsText(C(1) + proc, true), QStringLiteral("@a int,\r\n @b varchar(10) "));
    // The procedure name with the first parameter line of the call form.
    EXPECT_EQ(ProcCallFirstLine(proc), QStringLiteral("p @a,"));
}

TEST(SqlText, ProcParamsTextHeaders)
{
    struct Case {
        const char *source;
        const char *call;
    } cases[] = {
        // Comments and quoted names.
        {"-- proc: old\r\ncreate proc dbo.GetOrders /* the list */\r\n  @CustId int = 0,\r\n  @From datetime\r\nas\r\nselect 1",
         "Exec dbo.GetOrders @CustId,\r\n@From"},
        {"CREATE PROCEDURE \"my proc\" @x int AS select 1", "Exec \"my proc\" @x"},
        {"create procedure p\r\nas\r\nselect 1", "Exec p "},
        {"create procedure p (@a int, @b int) as select 1", "Exec p @a,\r\n@b"},
        // Parameters whose names hold "as" are not the end of the header.
        {"create procedure p @alias varchar(5), @bias int as select 1", "Exec p @alias,\r\n@bias"},
        {"select 1", "Exec "},
        {"", "Exec "},
    };
    // Leading comments, an owner, default values, parentheses around the list and a missing list
    // are all handled; a text that is not a procedure gives "Exec " alone.
    for (const Case &c : cases)
        EXPECT_EQ(ProcParamsText(QString::fromUtf8(c.source), true), QString::fromUtf8(c.call)) << c.source;
    EXPECT_EQ(ProcParamsText(C(1) + QStringLiteral("create procedure p @alias varchar(5), @bias int as select 1"),
                             true),
              QStringLiteral("@alias varchar(5),\r\n @bias int "));
    // A procedure without parameters gives its name alone; a text that is not a procedure gives
    // empty.
    EXPECT_EQ(ProcCallFirstLine(QStringLiteral("create procedure p\r\nas\r\nselect 1")), QStringLiteral("p"));
    EXPECT_EQ(ProcCallFirstLine(QStringLiteral("select 1")), QString());
}

TEST(TextRoutines, SplitFieldsAndFilter)
{
    struct Case {
        QString text, sql, fields, filter;
    } cases[] = {
        {QStringLiteral("select * from t FIELDS:a,b FILTER:x = 1"), QStringLiteral("select * from t "),
         QStringLiteral("a,b "), QStringLiteral("x = 1")},
        {QStringLiteral("select * from t filter:x = 1 fields:a"), QStringLiteral("select * from t "),
         QStringLiteral("a"), QStringLiteral("x = 1 ")},
        {QStringLiteral("FIELDS:a"), QStringLiteral("FIELDS:a"), QString(), QString()},
        {QStringLiteral("select 1"), QStringLiteral("select 1"), QString(), QString()},
        // Positions are those of the text itself, whatever upper case would make of it.
        {QStringLiteral("select 'ß' FILTER:x = 1"), QStringLiteral("select 'ß' "), QString(), QStringLiteral("x = 1")},
        // An option far into a long query.
        {QStringLiteral("select '") + QString(40000, QLatin1Char('x')) + QStringLiteral("' FILTER:x = 1"),
         QStringLiteral("select '") + QString(40000, QLatin1Char('x')) + QStringLiteral("' "), QString(),
         QStringLiteral("x = 1")},
    };
    // Options are found case-insensitively and in either order; the SQL keeps everything before
    // the first one, and each option runs to the next; an option at the very start is not split
    // off. Upper-casing "ß" gives "SS", one character longer, so a position taken from an
    // upper-cased copy would be one off, as the ß case would show.
    for (const Case &c : cases) {
        QString sql = c.text;
        // Starting from "old" shows that an option that is absent clears its output rather than
        // leaving it as it was.
        QString fields = QStringLiteral("old");
        QString filter = QStringLiteral("old");
        SplitFieldsAndFilter(sql, fields, filter);
        EXPECT_EQ(sql, c.sql) << c.text.left(60).toStdString();
        EXPECT_EQ(fields, c.fields) << c.text.left(60).toStdString();
        EXPECT_EQ(filter, c.filter) << c.text.left(60).toStdString();
    }
}
