// Group totals and row rules of reports, run on an in-memory sheet.
#include "cmdlib/report/GroupTotals.h"
#include "cmdlib/report/ReportPlan.h"
#include "cmdlib/report/ReportSheet.h"
#include "cmdlib/report/RowRules.h"
#include "tests/support/QtPrinters.h"

#include <QList>
#include <QMap>
#include <QPair>

#include <gtest/gtest.h>

using namespace virmont::report;

namespace {

// A ReportRecord kept in memory: fields stay in the order given, which is the order run() writes
// them to columns, and names are looked up without regard to case.
struct Record : ReportRecord {
    QList<QPair<QString, QVariant>> fields;
    Record(std::initializer_list<QPair<QString, QVariant>> f) : fields(f) {}
    int fieldCount() const override { return int(fields.size()); }
    QString fieldName(int i) const override { return fields[i].first; }
    // Scans the fields in order and returns the index of the first name that matches
    // case-insensitively, so with duplicate names the earlier one wins; returns -1 when no field
    // matches.
    int find(const QString &n) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].first.compare(n, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    bool hasField(const QString &n) const override { return find(n) >= 0; }
    // A name that is not present yields a null QVariant. The rule tests rely on this, for example
    // when a record's Region is null.
    QVariant value(const QString &n) const override { return find(n) < 0 ? QVariant() : fields[find(n)].second; }
};

// Rows of cells; each row remembers the template row it was made from ("" for rows written directly).
struct MemorySheet : ReportSheet {
    // `from` holds the template row this row was copied from, and is 0 for padding rows and the
    // seeded template rows; `cells` is keyed by 1-based column number.
    struct Row {
        int from = 0;
        QMap<int, QString> cells;
    };
    QList<Row> rows; // index 0 is row 1
    // The key is the row plus c1*100+c2, so a format over columns B to E on row 7 is stored under
    // {7, 205}. A later format() on the same row and span overwrites the earlier one.
    QMap<QPair<int, int>, QString> formats;
    // Seeds rows 1 to 5 with a marker in column 1. They are the template rows that plan()
    // declares: START=2, GROUPROW=3, TOTAL=4 and TITLE=5.
    MemorySheet()
    {
        for (const char *t : {"head", "data", "grp", "tot", "ttl"})
            rows.append(Row{0, {{1, QLatin1String(t)}}});
    }
    // Grows the list with empty rows until row `row` exists, then returns it by reference. Expects
    // row >= 1.
    Row &at(int row)
    {
        while (rows.size() < row)
            rows.append(Row{});
        return rows[row - 1];
    }
    // The copy is taken by value before at(row - 1) can grow the list. The copy is then inserted
    // so that it becomes row `row`, and every later row moves down one. run() inserts only from
    // row 6 on, so the template rows 1 to 5 never move.
    void insertFormattedRow(int row, int templateRow) override
    {
        Row copy = at(templateRow);
        copy.from = templateRow;
        copy.cells.remove(1); // the template's marker text is not data
        at(row - 1);
        rows.insert(row - 1, copy);
    }
    void setValue(int row, int col, const QString &text) override { at(row).cells[col] = text; }
    // Unlike at(), reading never grows the sheet: a row past the end gives an empty string.
    QString value(int row, int col) const override { return row <= rows.size() ? rows[row - 1].cells.value(col) : QString(); }
    // Both source and destination go through at(), so either row is created empty if it does not
    // exist yet.
    void copyCell(int sr, int sc, int dr, int dc) override { at(dr).cells[dc] = at(sr).cells.value(sc); }
    // Builds a descriptor from the options that are set: c<font colour>, f<fill colour>, then B
    // for bold on or b for bold off. An unset option adds nothing, so {fontColor 5} gives "c5" and
    // a call with no options stores "".
    void format(int row, int c1, int c2, const office::CellFormat &f) override
    {
        QString d;
        if (f.fontColor)
            d += QStringLiteral("c%1").arg(*f.fontColor);
        if (f.fillColor)
            d += QStringLiteral("f%1").arg(*f.fillColor);
        if (f.bold)
            d += *f.bold ? QStringLiteral("B") : QStringLiteral("b");
        formats[{row, c1 * 100 + c2}] = d;
    }
    // Hiding is ignored, so hidden rows still appear in report().
    void hideRows(int, int) override {}
    // "T3:a|b|c" for rows from 6 on.
    QStringList report() const
    {
        QStringList out;
        // Starts at index 5, which is row 6, so the template rows are left out. Each row lists
        // columns 1 up to its highest filled column, with gaps shown as empty text. For example,
        // cells {1:"N", 2:"10"} copied from template 2 give "T2:N|10", and a padding row gives
        // "T0:".
        for (int i = 5; i < rows.size(); ++i) {
            QStringList cells;
            const int last = rows[i].cells.isEmpty() ? 0 : rows[i].cells.lastKey();
            for (int c = 1; c <= last; ++c)
                cells.append(rows[i].cells.value(c));
            out.append(QStringLiteral("T%1:").arg(rows[i].from) + cells.join(QLatin1Char('|')));
        }
        return out;
    }
};

// Puts the template row settings in front of the test's lines, joined with CRLF, then applies the
// row defaults. The stage text that ReadDescription is given is not looked at.
ReportPlan plan(const QString &text)
{
    QString stage;
    ReportPlan p = ReadDescription(QStringLiteral("START=2\r\nGROUPROW=3\r\nTOTAL=4\r\nTITLE=5\r\n") + text, {}, {}, stage);
    ApplyRowDefaults(p);
    return p;
}

// Runs the group steps the way the generator does, writing each data row from the record's fields in order.
QStringList run(const ReportPlan &p, const QList<Record> &records)
{
    MemorySheet sheet;
    // Row 5 is the last template row, so the first inserted data row is row 6.
    int current = 5;
    GroupTotals groups(p, sheet, current);
    bool first = true;
    for (const Record &r : records) {
        // onRecord runs before the record's own row is written, with `first` true only for the
        // first record. When it returns true, the record gets no data row; the COLLAPSE case
        // depends on this.
        const bool collapse = groups.onRecord(r, first);
        first = false;
        if (!collapse) {
            ++current;
            // Every data row is a copy of the START template, so data rows report as "T2".
            sheet.insertFormattedRow(current, p.startRow);
            // Field i goes to column i + 1. With rec(), Region lands in column A and Amount in
            // column B.
            for (int i = 0; i < r.fieldCount(); ++i)
                sheet.setValue(current, i + 1, r.text(r.fieldName(i)));
        }
    }
    // close() writes what is still pending after the last record. The empty-record case expects
    // group and grand total rows from it even though onRecord never ran.
    groups.close();
    return sheet.report();
}

// Region comes first and Amount second, so Region is written to column A and Amount to column B.
Record rec(const QVariant &region, const QVariant &amount)
{
    return Record{{QStringLiteral("Region"), region}, {QStringLiteral("Amount"), amount}};
}

} // namespace

// A trace of the expectations: N totals 10 + 20.5 = 30.5, S totals 5, and the grand total is 35.5.
// Each group starts with a TITLE-template heading, in which the label's [Region] became the
// group's value. Each group total row copies template 3, with the TEXT in column A and the sum in
// column B. The grand total row copies template 4 and carries the TOTAL text.
TEST(ReportGroups, TotalsHeadingsAndGrandTotal)
{
    const ReportPlan p = plan(QStringLiteral(
        "GROUP SUM(Amount) BY (Region) EXCELCOL=B, TEXTCOL=A, TEXT=Region total, TOTAL=All regions\r\n"
        "LABEL TYPE=G, COL=A, VALUE={Region [Region], [Region]}"));
    const QStringList rows = run(p, {rec("N", 10), rec("N", 20.5), rec("S", 5)});
    EXPECT_EQ(rows, QStringList({"T5:Region N, N", "T2:N|10", "T2:N|20.5", "T3:Region total|30.5",
                                 "T5:Region S, S", "T2:S|5", "T3:Region total|5", "T4:All regions|35.5"}));
}

TEST(ReportGroups, Cases)
{
    struct Case {
        const char *name;
        const char *lines;
        QList<Record> records;
        QStringList rows;
    };
    // x_ and _x hold the same non-null text in different positions. If empty key items were
    // dropped, both keys would read "x" and form one group totalling 3; the expected two totals of
    // 1 and 2 show that each position counts.
    const Record x_ = Record{{"A", "x"}, {"B", QVariant()}, {"V", 1}};
    const Record _x = Record{{"A", QVariant()}, {"B", "x"}, {"V", 2}};
    // Traced from the expectations: with SKIP=3, the * line's count of 2 goes into column D of the
    // same total row "T3:||3|2", followed by two empty rows. With no records, SUM still writes 0,
    // while AVG leaves its cells empty ("T3:|||"). COUNT(Amount) counts 1 of 2 records because the
    // second Amount is null. MID(Region,1,2) groups "ABx" with "ABy" but not "AC".
    const Case cases[] = {
        {"empty items still mark their place in the key", "GROUP SUM(V) BY (A, B) EXCELCOL=3", {x_, _x},
         {"T2:x||1", "T3:||1", "T2:|x|2", "T3:||2"}},
        {"collapse writes the first record of a group", "GROUP SUM(Amount) BY (Region) EXCELCOL=C, COLLAPSE=T",
         {rec("A", 1), rec("A", 2), rec("B", 4)},
         {"T2:A|1", "T3:||3", "T2:B|4", "T3:||4"}},
        {"no total row: the value lands in the group's last data row", "GROUP SUM(Amount) BY (Region) EXCELCOL=C, ROW=-1",
         {rec("A", 1), rec("A", 2), rec("B", 4)},
         {"T2:A|1", "T2:A|2|3", "T2:B|4|4"}},
        {"a * line writes into the row of the line before",
         "GROUP SUM(Amount) BY (Region) EXCELCOL=C, SKIP=3\r\nGROUP COUNT(*) BY (*) EXCELCOL=D",
         {rec("A", 1), rec("A", 2), rec("B", 4)},
         {"T2:A|1", "T2:A|2", "T3:||3|2", "", "", "T2:B|4", "T3:||4|1"}},
        {"one group of all records", "GROUP COUNT(Amount) BY () EXCELCOL=C, TEXT=n=, TOTAL=all",
         {rec("A", 1), rec("B", QVariant())},
         {"T2:A|1", "T2:B|", "T3:||n=1", "T4:||all1"}},
        {"an empty record set still totals", "GROUP SUM(Amount) BY (Region) EXCELCOL=C, TEXT=t, TEXTCOL=A, TOTAL=all\r\n"
                                             "GROUP AVG(Amount) BY (Region) EXCELCOL=D, TOTAL=avg",
         {},
         {"T3:t||0", "T4:all||0", "T3:|||", "T4:|||"}},
        {"an average of records", "GROUP AVG(Amount) BY (Region) EXCELCOL=C", {rec("A", 1), rec("A", 2)},
         {"T2:A|1", "T2:A|2", "T3:||1.5"}},
        {"MID cuts the key", "GROUP COUNT(*) BY (MID(Region,1,2)) EXCELCOL=C", {rec("ABx", 0), rec("ABy", 0), rec("AC", 0)},
         {"T2:ABx|0", "T2:ABy|0", "T3:||2", "T2:AC|0", "T3:||1"}},
        {"SKIP=2 leaves a row after each total row", "GROUP SUM(Amount) BY (Region) EXCELCOL=C, SKIP=2",
         {rec("A", 1), rec("B", 2)},
         {"T2:A|1", "T3:||1", "", "T2:B|2", "T3:||2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList rows;
        // A ReportError turns into a fatal failure that shows its description. FAIL() returns from
        // the test, so the remaining cases then do not run.
        try {
            rows = run(plan(QString::fromUtf8(c.lines)), c.records);
        } catch (const ReportError &e) {
            FAIL() << qPrintable(e.description);
        }
        // Rows that nothing was written to show as empty.
        for (QString &r : rows)
            if (r == QLatin1String("T0:"))
                r.clear();
        EXPECT_EQ(rows, c.rows);
    }
}

// Each of these inputs must throw a ReportError, either from plan() or from run(). The inputs are
// 51 identical GROUP lines, a SUM over the text "lots", an unknown field, the column AA and its
// number 27, a MID with a non-numeric argument, and a label that names an unknown field.
TEST(ReportGroups, FailuresStopTheReport)
{
    QString lines;
    for (int i = 0; i < 51; ++i)
        lines += QStringLiteral("GROUP COUNT(*) BY (Region)\r\n");
    EXPECT_THROW(run(plan(lines), {rec("A", 1)}), ReportError);
    EXPECT_THROW(run(plan(QStringLiteral("GROUP SUM(Amount) BY (Region) EXCELCOL=C")), {rec("A", "lots")}), ReportError);
    EXPECT_THROW(run(plan(QStringLiteral("GROUP SUM(Nope) BY (Region) EXCELCOL=C")), {rec("A", 1)}), ReportError);
    EXPECT_THROW(run(plan(QStringLiteral("GROUP SUM(Amount) BY (Region) EXCELCOL=AA")), {rec("A", 1)}), ReportError);
    EXPECT_THROW(run(plan(QStringLiteral("GROUP SUM(Amount) BY (Region) EXCELCOL=27")), {rec("A", 1)}), ReportError);
    EXPECT_THROW(run(plan(QStringLiteral("GROUP SUM(Amount) BY (MID(Region,x)) EXCELCOL=C")), {rec("A", 1)}), ReportError);
    EXPECT_THROW(run(plan(QStringLiteral("LABEL TYPE=G, VALUE=[Nope]\r\nGROUP SUM(Amount) BY (Region)")), {rec("A", 1)}),
                 ReportError);
}

// LikeMatch answers "Y" or "N" as text. The cases show that matching ignores case, that an empty
// pattern or an empty value never matches, and that "%%" matches any value.
TEST(ReportRules, LikeMatch)
{
    struct Case {
        const char *pattern, *value, *result;
    };
    const Case cases[] = {{"SMITH%", "Smithson", "Y"}, {"%son", "Smithson", "Y"}, {"%th%", "Smithson", "Y"},
                          {"%son", "sonny", "N"},      {"A%B", "ABc", "Y"},          {"A%B", "AxB", "N"},
                          {"", "x", "N"},               {"x", "", "N"},               {"%%", "any", "Y"},
                          {"smith", "SMITHSON", "Y"}};
    for (const Case &c : cases)
        EXPECT_EQ(LikeMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.value)), QLatin1String(c.result))
            << c.pattern << " " << c.value;
}

// Each rule is planned after FIELD lines that put A in column 2 and B in column E. An empty
// expected format means nothing was stored under that key, or that format() was called with no
// options. Some cases show how types compare: Amount > '100' fires for 99 because a quoted literal
// compares as text ("99" > "100"), while Amount > 100 does not. ' B2' with its leading blank is
// not in (A1,B2), and a quoted 'A1' in the list does not match A1. A null Region makes = North
// false, so NOT = North fires.
TEST(ReportRules, ConditionsAndEffects)
{
    struct Case {
        const char *rule;
        Record record;
        qint64 count;
        const char *format; // "" when nothing is formatted
    };
    const Case cases[] = {
        {"IF [$COUNT] MOD 2 THEN BACKCOLOR=15", {{"A", 1}}, 2, "f15"},
        {"IF [$COUNT] MOD 2 THEN BACKCOLOR=15", {{"A", 1}}, 3, ""},
        {"IF [$COUNT] MOD 2 = 0 THEN BACKCOLOR=15", {{"A", 1}}, 2, ""},
        {"IF Status IS NULL THEN BOLD=T", {{"Status", QVariant()}}, 1, "B"},
        {"IF Status IS NULL THEN BOLD=T", {{"Status", "x"}}, 1, ""},
        {"IF NOT Status IS NULL THEN BOLD=T", {{"Status", "x"}}, 1, "B"},
        {"IF NOT Status IS NULL THEN BOLD=T", {{"Status", QVariant()}}, 1, ""},
        {"IF Name LIKE 'SMITH%' THEN COLOR=5", {{"Name", "Smithson"}}, 1, "c5"},
        {"IF Code IN (A1,B2) THEN COLOR=3", {{"Code", "B2"}}, 1, "c3"},
        {"IF Code IN (A1,B2) THEN COLOR=3", {{"Code", " B2"}}, 1, ""},
        {"IF Code IN ('A1',B2) THEN COLOR=3", {{"Code", "A1"}}, 1, ""},
        {"IF Amount > '100' THEN BOLD=T", {{"Amount", 99}}, 1, "B"},
        {"IF Amount > 100 THEN BOLD=T", {{"Amount", 99}}, 1, ""},
        {"IF Amount > Limit THEN BOLD=T", {{"Amount", 120}, {"Limit", 99.5}}, 1, "B"},
        {"IF Amount BETWEEN 100 AND 500 THEN BOLD=F", {{"Amount", 100}}, 1, "b"},
        {"IF Amount BETWEEN 100 AND 500 THEN BOLD=F", {{"Amount", 501}}, 1, ""},
        {"IF [@Region] = North THEN BOLD=T", {{"Region", "North"}}, 1, ""},
        {"IF NOT [@Region] = North THEN BOLD=T", {{"Region", "North"}}, 1, ""},
        {"IF Region = North THEN BOLD=T", {{"Region", QVariant()}}, 1, ""},
        {"IF NOT Region = North THEN BOLD=T", {{"Region", QVariant()}}, 1, "B"},
        {"IF A = 1 AND B = 2 THEN COLOR=4", {{"A", 1}, {"B", 2}}, 1, "c4"},
        {"IF A = 1 AND B = 2 THEN COLOR=4", {{"A", 1}, {"B", 3}}, 1, ""},
        {"IF A = 1 AND B = 2 THEN COLOR=4", {{"A", 0}, {"B", 2}}, 1, ""},
        {"IF 'x' = 'x' THEN COLOR=-4105, BACKCOLOR=-4142", {{"A", 1}}, 1, "c0f0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const ReportPlan p = plan(QStringLiteral("FIELD NAME=A, EXCELCOL=2\r\nFIELD NAME=B, EXCELCOL=E\r\n") +
                                  QString::fromUtf8(c.rule));
        MemorySheet sheet;
        // The record is checked against the rule using the given count as [$COUNT], and any format
        // goes to row 7 of the sheet.
        ApplyRules(p, c.record, c.count, 7, sheet);
        EXPECT_EQ(sheet.formats.value({7, 205}), QString::fromUtf8(c.format)); // B to E: the field span
    }
    // A rule on one column, and the whole row without field columns.
    MemorySheet sheet;
    // COL=C limits the effect to that one column, so it is stored under {9, 303}.
    ApplyRules(plan(QStringLiteral("IF A = 1 THEN COL=C, COLOR=3")), Record{{"A", 1}}, 1, 9, sheet);
    // With no FIELD lines there is no field span, so the format is stored under columns 0 to 0,
    // which is key 0.
    ApplyRules(plan(QStringLiteral("IF A = 1 THEN BOLD=T")), Record{{"A", 1}}, 1, 10, sheet);
    EXPECT_EQ(sheet.formats.value({9, 303}), QStringLiteral("c3"));
    EXPECT_EQ(sheet.formats.value({10, 0}), QStringLiteral("B"));
}

// Each rule must throw: a text field compared with a number, MOD 0, a colour that is not a number,
// colour 57, column AA, and a non-numeric BETWEEN bound. A fresh sheet is used for every rule.
TEST(ReportRules, FailuresStopTheReport)
{
    const char *rules[] = {"IF Name > 5 THEN BOLD=T", "IF A MOD 0 THEN BOLD=T", "IF A = 1 THEN COLOR=red",
                           "IF A = 1 THEN COLOR=57", "IF A = 1 THEN COL=AA, BOLD=T", "IF A BETWEEN x AND 2 THEN BOLD=T"};
    for (const char *r : rules) {
        MemorySheet sheet;
        EXPECT_THROW(ApplyRules(plan(QString::fromUtf8(r)), Record{{"A", 1}, {"Name", "abc"}}, 1, 6, sheet), ReportError)
            << r;
    }
}
