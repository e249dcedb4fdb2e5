// Reading report template descriptions into plans.
#include "cmdlib/report/ReportPlan.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace virmont::report;

namespace {

// Parses a description and drops the stage, for cases that are expected not to fail.
ReportPlan read(const QString &text, const QString &params = QString(), const QString &query = QString())
{
    QString stage;
    return ReadDescription(text, params, query, stage);
}

} // namespace

TEST(ReportPlan, TheWorkedExample)
{
    // A line ending in " _" goes on with the next line; the join leaves two spaces before "order"
    // in the query.
    const QString text = QStringLiteral(
        "QUERY=select Region, City, Amount from Sales where Year = [@Year] _\r\n"
        "order by Region, City\r\n"
        "START=2\r\nGROUPRO=3\r\nTOTAL=4\r\nTITLE=5\r\n"
        "FIELD NAME=Region, EXCELCOL=A\r\n"
        "FIELD NAME=City, EXCELCOL=B\r\n"
        "FIELD NAME=Amount, EXCELCOL=C, TYPE=N, NULL=T\r\n"
        "GROUP SUM(Amount) BY (Region) EXCELCOL=C, TEXTCOL=B, TEXT=Region total, TOTAL=All regions\r\n"
        "LABEL TYPE=G, COL=A, VALUE=Region [Region]\r\n"
        "LABEL ROW=1, COL=D, VALUE=Year [@Year], BEFORE=T\r\n"
        "LABEL ROW=2, COL=B, REL=T, VALUE=Rows: [$COUNT]\r\n"
        "IF Amount > 1000 THEN COL=C, COLOR=3, BOLD=T");
    const ReportPlan p = read(text, QStringLiteral("/\\@Year=2008"));
    EXPECT_EQ(p.query, QStringLiteral("select Region, City, Amount from Sales where Year = 2008  order by Region, City"));
    EXPECT_EQ(p.startRow, 2);
    EXPECT_EQ(p.groupRow, 3);
    EXPECT_EQ(p.totalRow, 4);
    EXPECT_EQ(p.titleRow, 5);
    ASSERT_EQ(p.fields.size(), 3);
    // A single-letter EXCELCOL becomes its digit ("A" is "1"), and NULL=T sets zeroAsEmpty; the
    // field columns A to C give the range 1 to 3.
    EXPECT_EQ(p.fields[0].col, QStringLiteral("1"));
    EXPECT_EQ(p.fields[2].type, QChar(u'N'));
    EXPECT_TRUE(p.fields[2].zeroAsEmpty);
    EXPECT_EQ(*p.firstFieldCol, 1);
    EXPECT_EQ(*p.lastFieldCol, 3);
    ASSERT_EQ(p.groups.size(), 1);
    const GroupLine &g = p.groups[0];
    EXPECT_EQ(g.kind, GroupLine::Sum);
    EXPECT_EQ(g.field, QStringLiteral("Amount"));
    EXPECT_EQ(g.items, QStringList{QStringLiteral("Region")});
    // The group's EXCELCOL and TEXTCOL are stored as digits, C becoming "3" and B becoming "2".
    EXPECT_EQ(g.valueCol, QStringLiteral("3"));
    EXPECT_EQ(g.textCol, QStringLiteral("2"));
    EXPECT_EQ(g.text, QStringLiteral("Region total"));
    EXPECT_EQ(g.total, QStringLiteral("All regions"));
    // The TYPE=G label becomes the heading and keeps "[Region]" unfilled. A BEFORE=T label has its
    // parameters filled, and a label without BEFORE goes to the after list.
    ASSERT_TRUE(p.heading.has_value());
    EXPECT_EQ(p.heading->value, QStringLiteral("Region [Region]"));
    ASSERT_EQ(p.before.size(), 1);
    EXPECT_EQ(p.before[0].value, QStringLiteral("Year 2008"));
    EXPECT_EQ(p.before[0].col, QStringLiteral("4"));
    ASSERT_EQ(p.after.size(), 1);
    EXPECT_TRUE(p.after[0].relative);
    ASSERT_EQ(p.rules.size(), 1);
    const Rule &r = p.rules[0];
    EXPECT_EQ(r.op, QStringLiteral(">"));
    EXPECT_EQ(r.left, QStringLiteral("Amount"));
    EXPECT_EQ(r.right, QStringLiteral("1000"));
    // COL on a rule line becomes its digit, while COLOR keeps the text as written.
    EXPECT_EQ(r.col, QStringLiteral("3"));
    EXPECT_EQ(r.color, QStringLiteral("3"));
    EXPECT_EQ(r.bold, QStringLiteral("T"));
    EXPECT_TRUE(p.visible);
}

TEST(ReportPlan, KeyValues)
{
    struct Case {
        const char *line, *key, *value;
    };
    // A key is found case-insensitively at its first occurrence, even inside a longer key such as
    // SRCROW=. Braces hold a value that contains commas, and an unclosed brace runs to the end of
    // the line. ",COLOR=" still finds COLOR= at the start of the line but not inside BACKCOLOR=,
    // and a missing key or a missing value gives "".
    const Case cases[] = {
        {"LABEL ROW=3, COL=B", "ROW=", "3"},
        {"COPYC SRCROW=7, DESTROW=9", "ROW=", "7"}, // found inside SRCROW= when that comes first
        {"LABEL value={Total, all regions}, ROW=1", "VALUE=", "Total, all regions"},
        {"LABEL VALUE={open brace", "VALUE=", "open brace"},
        {" COLOR=3, BOLD=T", ",COLOR=", "3"},
        {"BACKCOLOR=6", ",COLOR=", ""},
        {"LABEL ROW=", "ROW=", ""},
        {"LABEL ROW=1", "COL=", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetKeyValue(QString::fromUtf8(c.line), QLatin1String(c.key)), QString::fromUtf8(c.value)) << c.line;
    // keepBlanks keeps the blanks around the value, which still ends at the comma.
    EXPECT_EQ(GetKeyValue(QStringLiteral("GROUP x TEXT=  a b  ,ROW=1"), QStringLiteral("TEXT="), true), QStringLiteral("  a b  "));
    const QString longValue = QStringLiteral("VALUE=") + QString(300, QLatin1Char('x'));
    // A value is cut to 140 characters.
    EXPECT_EQ(GetKeyValue(longValue, QStringLiteral("VALUE=")).size(), 140);
}

TEST(ReportPlan, Parameters)
{
    const QString params = QStringLiteral("/\\@A=1/\\@B=/\\@Self=[@Self]x/\\@Q=O'Brien'; drop table Orders --");
    struct Case {
        const char *text;
        bool drop, quote;
        const char *result;
    };
    // With dropWhenEmpty, a placeholder whose value is empty empties the whole text. A placeholder
    // with no matching item stays as written, and so does an unclosed "[@A".
    const Case cases[] = {
        {"[@A] and [@B]", false, false, "1 and "},
        {"[@A] and [@B]", true, false, ""},
        {"[@Missing] [@A]", false, false, "[@Missing] 1"},
        {"[@Self]", false, false, "[@Self]x"}, // a value holding its own placeholder is not filled again
        {"name = '[@Q]'", false, true, "name = 'O''Brien''; drop table Orders --'"},
        {"[@A", false, false, "[@A"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FillParams(QString::fromUtf8(c.text), params, c.drop, c.quote), QString::fromUtf8(c.result)) << c.text;
    // A list whose only item has an empty name leaves the text unchanged.
    EXPECT_EQ(FillParams(QStringLiteral("[@A]"), QStringLiteral("/\\@"), false), QStringLiteral("[@A]"));

    // The filter drops away when its parameter is empty; the query quotes what lands in its literals.
    const ReportPlan p = read(QStringLiteral("FILTER=Region = '[@B]'\r\nQUERY=select * from T where N = '[@Q]'"), params);
    EXPECT_TRUE(p.filter.isEmpty());
    EXPECT_EQ(p.query, QStringLiteral("select * from T where N = 'O''Brien''; drop table Orders --'"));
    // Without "=" right after FILTER, or after "FILTER:", the filter is the text after the first
    // "=" in the line; a line with no "=" at all keeps the rest as written.
    EXPECT_EQ(read(QStringLiteral("FILTER Region = '[@A]'"), params).filter, QStringLiteral("'1'")); // after the first "="
    EXPECT_EQ(read(QStringLiteral("FILTER:Region = '[@A]'"), params).filter, QStringLiteral("'1'"));
    EXPECT_EQ(read(QStringLiteral("FILTER Region"), params).filter, QStringLiteral("Region"));
    EXPECT_EQ(read(QStringLiteral("FILTER=Region = '[@A]'"), params).filter, QStringLiteral("Region = '1'"));
}

TEST(ReportPlan, QueriesAndOneValueLines)
{
    // The caller's query wins unless the description's QUERY starts with "!", which is then
    // stripped. The first QUERY line wins, and "QUERY" without "=" reads nothing.
    EXPECT_EQ(read(QStringLiteral("QUERY=select 2"), {}, QStringLiteral("select 1")).query, QStringLiteral("select 1"));
    EXPECT_EQ(read(QStringLiteral("QUERY=!select 2"), {}, QStringLiteral("select 1")).query, QStringLiteral("select 2"));
    EXPECT_EQ(read(QStringLiteral("QUERY=select 2\r\nQUERY=select 3")).query, QStringLiteral("select 2"));
    EXPECT_EQ(read(QStringLiteral("QUERY select 2")).query, QString());
    const ReportPlan p = read(QStringLiteral("REM START=7\nSTART=9\rVISIBLE=FALSE\r\nSAVEFILE=$PATH/out.xlsx\r\nTITLE=4"));
    EXPECT_EQ(p.startRow, 2); // a lone LF or CR does not end a line: the first line is a comment
    EXPECT_TRUE(p.visible);
    // SAVEFILE is kept as written, with $PATH unexpanded.
    EXPECT_EQ(p.saveFile, QStringLiteral("$PATH/out.xlsx"));
    EXPECT_EQ(p.titleRow, 4); // no CR LF after the last line
    // GROUPROW=3 sets the group row, while "GROUP=5" sets neither the group row nor a group line.
    const ReportPlan v = read(QStringLiteral("VISIBLE=FALSE\r\nGROUPROW=3\r\nGROUP=5"));
    EXPECT_FALSE(v.visible);
    EXPECT_EQ(v.groupRow, 3);
    QString stage;
    // On failure, stage still holds the failing line and the ReportError carries a message.
    try {
        ReadDescription(QStringLiteral("START=2\r\nTOTAL=x4"), {}, {}, stage);
        FAIL() << "a row that is no number reads";
    } catch (const ReportError &e) {
        EXPECT_EQ(stage, QStringLiteral("TOTAL=x4"));
        EXPECT_FALSE(e.description.isEmpty());
    }
}

TEST(ReportPlan, GroupLines)
{
    // Six group lines give four groups: "GROUP Amount BY (Region)" and "GROUP SUM(Amount) BY
    // Region" give none.
    const ReportPlan p = read(QStringLiteral(
        "GROUP COUNT(*) BY ()\r\n"
        "GROUP AVG(Amount) BY (*) EXCELCOL=D, ROW=-1\r\n"
        "GROUP COUNT(City) BY (Region, mid(Code,1,2), Substring(Code, 3)) SKIP=2, ROW=6, COLLAPSE=true\r\n"
        "GROUP MAX(Amount) BY (Region) EXCELCOL=CC\r\n"
        "GROUP Amount BY (Region)\r\n"
        "GROUP SUM(Amount) BY Region"));
    ASSERT_EQ(p.groups.size(), 4);
    // COUNT(*) counts records under the single item "$$$" when BY () is empty. BY (*) sets star,
    // and ROW=-1 is stored as 99.
    EXPECT_EQ(p.groups[0].kind, GroupLine::CountRecords);
    EXPECT_EQ(p.groups[0].items, QStringList{QStringLiteral("$$$")});
    EXPECT_EQ(p.groups[1].kind, GroupLine::Average);
    EXPECT_TRUE(p.groups[1].star);
    EXPECT_EQ(p.groups[1].row, 99);
    EXPECT_EQ(p.groups[1].valueCol, QStringLiteral("4"));
    EXPECT_EQ(p.groups[2].kind, GroupLine::CountValues);
    // mid and Substring items become "MID(field start length)" with spaces in place of the commas,
    // and a missing length leaves two spaces.
    EXPECT_EQ(p.groups[2].items,
              QStringList({QStringLiteral("Region"), QStringLiteral("MID(Code 1 2)"), QStringLiteral("MID(Code  3)")}));
    EXPECT_EQ(p.groups[2].skip, QStringLiteral("2"));
    EXPECT_TRUE(p.groups[2].collapse);
    // MAX reads as Sum. The two-letter column CC is kept as text, and lettered throws on it when
    // it is used.
    EXPECT_EQ(p.groups[3].kind, GroupLine::Sum);
    EXPECT_EQ(p.groups[3].valueCol, QStringLiteral("CC"));
    EXPECT_THROW(lettered(p.groups[3].valueCol), ReportError);
    EXPECT_EQ(p.highestGroupRow, 6); // the no-row mark of ROW=-1 names no template row
}

TEST(ReportPlan, FieldsLabelsAndCopies)
{
    // Only three lines become fields, yet the column range runs from 0 (NAME=D without EXCELCOL)
    // to 7 (EXCELCOL=7 without NAME), so both lines count toward the range. "Cx" reads as column
    // 3, and BRACKETS=F sets noApostrophe.
    const ReportPlan p = read(QStringLiteral(
        "FIELD NAME=A, EXCELCOL=C\r\nFIELD NAME=B, EXCELCOL=Cx, TYPE=s, TRIM=T, BRACKETS=F, FORMAT=0.00\r\n"
        "FIELD EXCELCOL=7\r\nFIELD NAME=D\r\n"
        "LABEL ROW=1, VALUE=\r\nLABEL TYPE=E, ROW=2, COL=A\r\nLABEL ROW=3, VALUE=a/\\b, VISIBLE=No, BEFORE=True, COLOR=5\r\n"
        "LABEL TYPE=G, VALUE=Code [substring(Code,1,2)]\r\nLABEL TYPE=G, VALUE={second [mid(X,1)]}\r\n"
        "COPYCELL SRCCOL=B, DESTROW=9, TEXT=t\r\nCOPYCELL"));
    ASSERT_EQ(p.fields.size(), 3);
    EXPECT_EQ(p.fields[0].col, QStringLiteral("3"));
    EXPECT_EQ(p.fields[1].col, QStringLiteral("3"));
    EXPECT_EQ(p.fields[1].type, QChar(u'T'));
    EXPECT_TRUE(p.fields[1].noApostrophe);
    EXPECT_EQ(p.fields[1].format, QStringLiteral("0.00"));
    EXPECT_EQ(*p.firstFieldCol, 0);
    EXPECT_EQ(*p.lastFieldCol, 7);
    // The TYPE=E label goes to the before list with "_" as its value although it has no BEFORE
    // key, while the label with an empty VALUE is not among them. VISIBLE=No hides a label.
    ASSERT_EQ(p.before.size(), 2);
    EXPECT_EQ(p.before[0].type, QChar(u'E'));
    EXPECT_EQ(p.before[0].value, QStringLiteral("_"));
    EXPECT_TRUE(p.before[1].hidden);
    EXPECT_EQ(p.before[1].color, QStringLiteral("5"));
    // Of two TYPE=G labels the later one wins; its braces are stripped and the function name
    // inside brackets is upper-cased.
    EXPECT_EQ(p.heading->value, QStringLiteral("second [MID(X,1)]"));
    // A bare COPYCELL line keeps every default, and SRCCOL=B becomes "2".
    ASSERT_EQ(p.copies.size(), 2);
    EXPECT_EQ(p.copies[0].srcCol, QStringLiteral("2"));
    EXPECT_EQ(p.copies[0].destRow, QStringLiteral("9"));
    EXPECT_EQ(p.copies[1].srcRow, QStringLiteral("1"));
    EXPECT_EQ(p.copies[1].destRow, QStringLiteral("2"));
    EXPECT_EQ(DescriptionPath(QStringLiteral("/t/Sales.xlsx")), QStringLiteral("/t/Sales.ini"));
    // With no "." in the file name, the last "." lies in the folder name, so "ini" is joined
    // straight onto "Sales".
    EXPECT_EQ(DescriptionPath(QStringLiteral("/t.d/Sales")), QStringLiteral("/t.d/Salesini"));
}

TEST(ReportPlan, RuleLines)
{
    // BETWEEN with AND or with a comma gives the same "100,500". Each AND in a line marks its part
    // More, and the last part is marked Last; the THEN keys land on that last rule.
    const ReportPlan p = read(QStringLiteral(
        "IF Amount BETWEEN 100 AND 500 THEN COLOR=3\r\n"
        "IF Amount BETWEEN 100,500 THEN COLOR=3\r\n"
        "IF A = 1 AND B BETWEEN 1 AND 2 AND C LIKE 'x%' THEN BACKCOLOR=6, COL=B\r\n"
        "IF [$COUNT] MOD 2 = 0 THEN BACKCOLOR=15\r\n"
        "IF Code IN (A1,B2) THEN BOLD=T\r\n"
        "IF Status IS NULL THEN BOLD=T\r\n"
        "IF Code INSIDE THEN BOLD=T\r\n"
        "IF X = 1 AND nothing AND Y = 2 THEN BOLD=T\r\n"
        "IF [@Region] = North THEN BOLD=T\r\n"
        "IF no then here"),
        QStringLiteral("/\\@Other=1"));
    ASSERT_EQ(p.rules.size(), 10);
    EXPECT_EQ(p.rules[0].op, QStringLiteral("BT"));
    EXPECT_EQ(p.rules[0].right, QStringLiteral("100,500"));
    EXPECT_EQ(p.rules[1].right, QStringLiteral("100,500"));
    EXPECT_EQ(p.rules[0].color, QStringLiteral("3"));
    EXPECT_EQ(p.rules[2].chain, Rule::More);
    EXPECT_EQ(p.rules[3].chain, Rule::More);
    EXPECT_EQ(p.rules[3].right, QStringLiteral("1,2"));
    EXPECT_EQ(p.rules[4].chain, Rule::Last);
    EXPECT_EQ(p.rules[4].op, QStringLiteral("LK"));
    EXPECT_EQ(p.rules[4].right, QStringLiteral("'x%'"));
    EXPECT_EQ(p.rules[4].col, QStringLiteral("2"));
    EXPECT_EQ(p.rules[4].color, QString());
    EXPECT_EQ(p.rules[4].backColor, QStringLiteral("6"));
    EXPECT_EQ(p.rules[5].op, QStringLiteral("="));
    // "[$COUNT] MOD 2 = 0" reads as an "=" rule whose left side is "[$COUNT] MOD 2".
    EXPECT_EQ(p.rules[5].left, QStringLiteral("[$COUNT] MOD 2"));
    EXPECT_EQ(p.rules[6].op, QStringLiteral("IN"));
    EXPECT_EQ(p.rules[6].right, QStringLiteral("(A1,B2)"));
    EXPECT_EQ(p.rules[7].op, QStringLiteral("IS"));
    // "INSIDE" has no operator; the part without one ends the line, the part before keeps its mark.
    EXPECT_EQ(p.rules[8].left, QStringLiteral("X"));
    EXPECT_EQ(p.rules[8].chain, Rule::More);
    // [@Region] has no item in the parameter list, so it stays as the left side, and ApplyRules
    // treats such a rule as false.
    EXPECT_EQ(p.rules[9].left, QStringLiteral("[@Region]"));
    EXPECT_EQ(p.rules[9].chain, Rule::None);
}

TEST(ReportPlan, LongLinesAreReadInOnePass)
{
    // 20,000 placeholders inside and outside literals, some values bringing quotes of their own.
    QString text;
    // 20,000 placeholders, half of them inside quotes: each quote in a value placed inside a
    // literal is doubled, and A fills in as " 1 " outside the literals.
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("'[@Q]' [@A] ");
    const QString filled = FillParams(text, QStringLiteral("/\\@A=1/\\@Q=it's"), false, true);
    EXPECT_EQ(filled.count(QStringLiteral("'it''s'")), 10000);
    EXPECT_EQ(filled.count(QStringLiteral(" 1 ")), 10000);
    // A quote brought by a value outside a literal opens one for what follows.
    EXPECT_EQ(FillParams(QStringLiteral("[@A] [@B]"), QStringLiteral("/\\@A=x'/\\@B=y'z"), false, true),
              QStringLiteral("x' y''z"));

    // The field name keeps its case and its non-ASCII characters, surrogate pair included, while
    // only MID is upper-cased.
    QString list;
    for (int i = 0; i < 20000; ++i)
        list += QStringLiteral("mid(Код😀,1,2),");
    list.chop(1);
    const ReportPlan p = read(QStringLiteral("GROUP SUM(A) BY (") + list + QStringLiteral(") EXCELCOL=B"));
    ASSERT_EQ(p.groups.size(), 1);
    EXPECT_EQ(p.groups[0].items.size(), 20000);
    EXPECT_EQ(p.groups[0].items.last(), QStringLiteral("MID(Код😀 1 2)"));
    // One rule for each AND part, 20,001 in all.
    const ReportPlan r = read(QStringLiteral("IF A = 1") + QStringLiteral(" AND B = 2").repeated(20000) + QStringLiteral(" THEN BOLD=T"));
    EXPECT_EQ(r.rules.size(), 20001);
}
