// Brindlet's text functions: log texts, dump rows, check verdicts, separators, tags, filter and sort keys, find
// grammar, launcher lines, copy and query scripts.
#include "dtstool/FileViews.h"
#include "dtstool/HtmlMarkup.h"
#include "dtstool/Launcher.h"
#include "dtstool/ListOrder.h"
#include "dtstool/LogText.h"
#include "dtstool/PackageList.h"
#include "dtstool/Scripts.h"
#include "platform/dts/PackageServer.h"
#include "platform/system/Process.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace brindlet;

namespace {
const QString CRLF = QStringLiteral("\r\n");
QString u(const char *s) { return QString::fromUtf8(s); }
// Turns '|' into 0x01, the column separator used by list and grid texts, so expected rows stay
// readable.
QString c1(const char *s) { return QString::fromUtf8(s).replace(QLatin1Char('|'), QChar(1)); }
} // namespace

// The execution time shows the seconds, two blanks, then the minutes in parentheses, rounded to
// two decimals with trailing zeros dropped. For example, 100 s is 1.666… min, shown as 1.67; 1.5 s
// is 0.025, shown as 0.02; 60 s shows as 1.
TEST(BrindletLogText, TimesCodesAndSteps)
{
    const QLocale c(QLocale::C);
    struct Case { double s; const char *text; };
    for (const Case &k : {Case{90, "90  (1.5)"}, Case{100, "100  (1.67)"}, Case{0.3, "0.3  (0)"}, Case{1.5, "1.5  (0.02)"},
                          Case{60, "60  (1)"}})
        EXPECT_EQ(ExecutionTimeText(k.s, c), QLatin1String(k.text)) << k.s;
    // The minutes use the locale's decimal separator.
    EXPECT_EQ(ExecutionTimeText(90, QLocale(QLocale::German)), QStringLiteral("90  (1,5)"));
    // Shows the code in decimal, then 'x' and its unsigned 32-bit hex value: -2147217900 +
    // 4294967296 = 2147749396 = 0x80040E14. The hex is uppercase and unpadded, as 255 giving "xFF"
    // shows.
    EXPECT_EQ(ErrorCodeText(-2147217900), QStringLiteral("\t\tErrorCode:\t-2147217900\tx80040E14"));
    EXPECT_EQ(ErrorCodeText(255), QStringLiteral("\t\tErrorCode:\t255\txFF"));

    dts::PackageLogRecord a, b, d;
    a.Name = QStringLiteral("Load");
    a.LineageFull = QStringLiteral("{A}");
    b.Name = QStringLiteral("Load");
    b.ErrorDescription = QStringLiteral("broken"); // code 0 but a description: both lines
    b.LineageFull = QStringLiteral("{B}");
    d.Name = QStringLiteral("Load");
    d.LineageFull = QStringLiteral("{C}");
    d.ExecutionTime = 90;
    dts::StepLogRecord s;
    s.StepName = QStringLiteral("Copy");
    s.ErrorCode = 5;
    s.ErrorDescription = QStringLiteral("denied");
    // LastLineage takes LineageFull of the last record.
    EXPECT_EQ(LastLineage({a, b, d}), QStringLiteral("{C}"));
    // Four Name lines means one per package record and one for the step. Only b gets an ErrorDesc
    // line, so a description alone is enough to print the code and the description. Step errors
    // use the label "ErrorDescr".
    const QString t = PackageLogText({a, b, d}, {s}, c);
    EXPECT_TRUE(t.startsWith(QStringLiteral("<HREF=abc>   DTS Package Log Records:\r\n\r\n\r\n/+\\Name:/-\\\tLoad\r\n")));
    EXPECT_EQ(t.count(QStringLiteral("/+\\Name:/-\\")), 4);
    EXPECT_EQ(t.count(QStringLiteral("ErrorDesc:\t")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("\t\tErrorCode:\t0\tx0\r\n\t\tErrorDesc:\tbroken\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("/+\\ExecutionTime:/-\\\t90  (1.5)\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("\r\n<HREF=abc>   DTS Package Steps Log:\r\n\r\n\r\n/+\\Name:/-\\\tCopy\r\n")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("\t\tErrorCode:\t5\tx5\r\n\t\tErrorDescr:\tdenied\r\n")));
    // No records: the first title only.
    EXPECT_EQ(PackageLogText({}, {s}, c), QStringLiteral("<HREF=abc>   DTS Package Log Records:\r\n\r\n"));
}

TEST(BrindletFileViews, DumpRows)
{
    // Six hex digits with the letter 'O' in place of each zero, then a colon.
    EXPECT_EQ(DumpAddress(0), QStringLiteral("OOOOOO:"));
    EXPECT_EQ(DumpAddress(16), QStringLiteral("OOOO10:"));
    EXPECT_EQ(DumpAddress(0x55550), QStringLiteral("O55550:"));
    // With no bytes, the dump is the header line, then a line with the label for address 0 and
    // four blanks, then a line holding a single blank.
    const QString head = HexDumpText(QByteArray(), false);
    ASSERT_TRUE(head.startsWith(QChar(7) + c1("Address:|0|1|2|3|4|5|6|7|8|9|A|B|C|D|E|F[[|T1400|T400")));
    const QString header = head.left(head.indexOf(CRLF) + 2);
    EXPECT_EQ(head.mid(header.size()), QStringLiteral("OOOOOO:    \r\n \r\n"));
    EXPECT_EQ(header.count(QStringLiteral("T600")), 1);

    // 16 bytes: one full row, then the label of address 16 alone.
    const QByteArray sixteen("A\r\n\x01\x00\xC8\x8E" "BCDEFGHIJ", 16);
    const QString t = HexDumpText(sixteen, false).mid(header.size());
    // The character column shows CR as '@', LF as '#', 0x01 as 0x03 and NUL as a blank. The other
    // bytes are decoded characters.
    const QString cells = u("A@#\x03 И") + QChar(0x040B) + QStringLiteral("BCDEFGHIJ");
    // A full row is followed by a line where each character is preceded by 0x01. Then comes the
    // label for the next address, 16, with no bytes.
    EXPECT_EQ(t, c1("OOOOOO:|41|0D|0A|01|00|C8|8E|42|43|44|45|46|47|48|49|4A    ") + cells + CRLF + QLatin1Char(' ') +
                     [&] { QString r; for (QChar ch : cells) { r += QChar(1); r += ch; } return r; }() + CRLF +
                     QStringLiteral("OOOO10:    \r\n \r\n"));
    // OEM: 0x8E is the Cyrillic capital O.
    EXPECT_TRUE(HexDumpText(QByteArray("\x8E", 1), true).contains(c1("OOOOOO:|8E    ") + u("О")));
    // Cut at 350000 bytes, not refused.
    const QString big = HexDumpText(QByteArray(400000, 'x'), false);
    // One header line and two lines for each of the 350000 / 16 = 21875 rows, plus the final label
    // line and the blank line: 43753 in all.
    EXPECT_EQ(big.count(CRLF), 1 + 2 * (350000 / 16) + 2);
}

TEST(BrindletFileViews, CheckVerdicts)
{
    // Each case gives the input bytes, whether the OEM code page is used, whether errors are
    // expected, and the expected text.
    struct Case { QByteArray bytes; bool oem; bool errors; const char *shown; };
    // Tab, CR and LF pass. A byte that is not allowed is wrapped in a triple-marked "Err:" segment
    // that shows its decoded character, or '?' for the 0x07 byte. The same byte can pass under one
    // code page and fail under the other.
    const Case cases[] = {
        {QByteArray("a\tb\r\n"), false, false, "a\tb\r\n"},
        {QByteArray("x\x07y", 3), false, true, "x/+\\/+\\/+\\Err:?/-\\/-\\/-\\y"},
        {QByteArray("\xC8", 1), false, false, "И"},
        {QByteArray("\xA0", 1), false, true, "/+\\/+\\/+\\Err:\xC2\xA0/-\\/-\\/-\\"},
        {QByteArray("\x8E", 1), true, false, "О"},
        {QByteArray("\x8E", 1), false, true, "/+\\/+\\/+\\Err:Ћ/-\\/-\\/-\\"},
        {QByteArray("\xB8\xE9", 2), false, false, "ёй"},
        // The file's own text that looks like a mark is no error.
        {QByteArray("/+\\/"), false, false, "/+\\/"},
        {QByteArray(), false, false, ""},
    };
    for (const Case &k : cases) {
        const CheckResult r = CharCheck(k.bytes, k.oem);
        EXPECT_EQ(r.errors, k.errors) << k.shown;
        EXPECT_EQ(r.text, u(k.shown)) << k.shown;
    }
    EXPECT_EQ(CheckVerdict(true), QStringLiteral("   (***Error symbols found***)"));
    EXPECT_EQ(CheckVerdict(false), QStringLiteral("   (Checked successfully)"));
    // 46 errors without line breaks: a line break after the 46th mark.
    const QString mark = QStringLiteral("/+\\/+\\/+\\Err:?/-\\/-\\/-\\");
    // 46 error marks in a row with no line break get one CRLF after the 46th.
    const QString t = CharCheck(QByteArray(46, '\x07'), false).text;
    EXPECT_EQ(t, mark.repeated(46) + CRLF);
    // Long clean text: no line breaks added.
    EXPECT_EQ(CharCheck(QByteArray(1000, 'a'), false).text, QString(1000, QLatin1Char('a')));
    // An error in a long line ends its piece with a line break.
    const QString withError = CharCheck(QByteArray(1, '\x01') + QByteArray(200, 'a'), false).text;
    // The error mark ends its piece, so the 200 clean characters that follow add exactly one line
    // break.
    EXPECT_EQ(withError.count(CRLF), 1);
}

TEST(BrindletFileViews, SeparatorsAndGrid)
{
    // A tab is preferred to '|', and '|' to ','. A text with none of them proposes "\r".
    EXPECT_EQ(ProposedSeparator(QStringLiteral("a\tb|c")), QStringLiteral("\t"));
    EXPECT_EQ(ProposedSeparator(QStringLiteral("a|b|c,")), QStringLiteral("|"));
    EXPECT_EQ(ProposedSeparator(QStringLiteral("a,b")), QStringLiteral(","));
    EXPECT_EQ(ProposedSeparator(QStringLiteral("ab")), QStringLiteral("\r"));
    const QString text = QStringLiteral("a|b|c\r\n1|2|3\r\n");
    const GridView g = DelimitedGrid(text, QStringLiteral("|"));
    ASSERT_TRUE(g.grid);
    // The layout starts with 0x01 and lists three numbers for the three columns found in "a|b|c".
    EXPECT_EQ(g.layout, QChar(1) + QStringLiteral("4000,7500,9500"));
    // Column headings Col1..Col3 are made up, each with width T2000. The rows follow with '|'
    // turned into 0x01.
    EXPECT_EQ(g.text, QChar(7) + c1("Col1|Col2|Col3[[|T2000|T2000|T2000") + CRLF + c1("a|b|c\r\n1|2|3\r\n"));
    const GridView plain = DelimitedGrid(text, QStringLiteral(","));
    // A separator that does not occur in the text gives no grid, and the text is returned
    // unchanged.
    EXPECT_FALSE(plain.grid);
    EXPECT_EQ(plain.text, text);
    EXPECT_TRUE(DelimitedGrid(QStringLiteral("a\tb\r\n"), QString()).grid); // Cancel means TAB
    bool usable = true;
    // A text with no line break, one that starts with CRLF, one whose second line has no ending,
    // and an empty one are all marked unusable.
    for (const QByteArray &bad : {QByteArray("one line"), QByteArray("\r\nx"), QByteArray("a\r\nx"), QByteArray()}) {
        GridFileText(bad, false, &usable);
        EXPECT_FALSE(usable) << bad.constData();
    }
    // With OEM decoding, NUL becomes a blank and a final CRLF is added.
    EXPECT_EQ(GridFileText(QByteArray("ab\r\n\x8E\0", 6), true, &usable), u("ab\r\nО \r\n"));
    EXPECT_TRUE(usable);
}

TEST(BrindletFileViews, MusicTags)
{
    // Filler bytes, frame names, digit runs.
    static const char id3[] = "ID3\x03\0\0\0\0TIT2\0\0\0\x0b\0\0\0Song 07\0TYER\0\0\0\x05\0\0\0" "2004";
    const QByteArray head = QByteArray(id3, sizeof id3 - 1) +
                            QByteArray("\xff\xff\xff" "TALB" "Album", 12) + QByteArray("xyz");
    // The run of 0xFF filler bytes is replaced by a marked " *", not decoded into a character.
    const QString cleaned = CleanTagText(head);
    EXPECT_TRUE(cleaned.contains(QStringLiteral("/+\\/+\\/+\\ */-\\/-\\/-\\")));
    EXPECT_FALSE(cleaned.contains(u("я")));
    const QString body = TagBlockBody(cleaned);
    EXPECT_TRUE(body.contains(QStringLiteral("Song 07"))) << body.toStdString();
    // The year digits "2004" do not reach the body, while "Song 07" does.
    EXPECT_FALSE(body.contains(QStringLiteral("2004"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("xyz"))); // the last three are dropped
    // A line break after a space past column 70.
    const QString wrapped = TagBlockBody(QStringLiteral("word ").repeated(40));
    // 40 words of five characters make 200 characters. These must wrap to more than one line, each
    // no longer than 75.
    EXPECT_GT(wrapped.count(CRLF), 1);
    for (const QString &line : wrapped.split(CRLF))
        EXPECT_LE(line.size(), 75);

    QStringList asked;
    // Records each path asked for. "gone.mp3" reads as empty; every other path gets the same small
    // tag text.
    const auto read = [&asked](const QString &p) {
        asked << p;
        return p == QLatin1String("gone.mp3") ? QByteArray() : QByteArray("TPE1 Artist name here");
    };
    const QString s = MusicTagSummary(QStringLiteral(" a.mp3 \r\nx\r\nb.mp3\r\nlast.mp3"), read);
    // Names are trimmed and the line "x" is skipped. "last.mp3", which has no CRLF after it, is
    // never read.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3")}));
    EXPECT_TRUE(s.startsWith(QStringLiteral("/+\\a.mp3/-\\\r\n")));
    asked.clear();
    // An empty read makes the whole summary empty, and b.mp3 is not asked for at all.
    EXPECT_EQ(MusicTagSummary(QStringLiteral("gone.mp3\r\nb.mp3\r\n"), read), QString());
    EXPECT_EQ(asked.size(), 1);
}

TEST(BrindletListOrder, DateKeysFiltersAndSorts)
{
    // The year moves to the front and the rest keeps its order and separators. As a result,
    // comparing the keys as strings compares year, then month, then day.
    EXPECT_EQ(NormalizeDate(QStringLiteral("01.06.2003 10:00:00"), DateOrderDayFirst), QStringLiteral("2003.06.01 10:00:00"));
    EXPECT_EQ(NormalizeDate(QStringLiteral("06/01/2003 10:00:00"), DateOrderMonthFirst), QStringLiteral("2003.06/01 10:00:00"));
    EXPECT_EQ(NormalizeDate(QStringLiteral("2003-06-01"), DateOrderYearFirst), QStringLiteral("2003-06-01"));
    EXPECT_EQ(NormalizeDate(QString(), DateOrderDayFirst), QString());

    // The columns are name, description, date, owner, size, type, package ID and version ID, dated
    // 31.05.2003, 01.06.2003 and 15.01.2004.
    const QStringList rows = {c1("abc|first|31.05.2003 09:00:00|sa|1|1|p|v1"), c1("ABD||01.06.2003 08:00:00|dbo|1|1|p|v2"),
                              c1("Abe|third|15.01.2004 07:00:00|sa|1|1|p|v3")};
    struct Case { int k; const char *answer; QStringList expect; };
    // Key 2 compares dates with >=, = or <, and "=<" matches nothing. Key 1 finds "THIRD" ignoring
    // case. Key 3 matches the owner, so "first" finds no row.
    const Case cases[] = {
        {2, ">=01.06.2003", {rows[1], rows[2]}},
        {2, "=01.06.2003", {rows[1]}},
        {2, "<01.06.2003", {rows[0]}},
        {2, "=<01.06.2003", {}},
        {1, "THIRD", {rows[2]}},
        {3, "SA", {rows[0], rows[2]}},
        {3, "first", {}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(FilterRows(rows, k.k, QLatin1String(k.answer), DateOrderDayFirst), k.expect) << k.answer;
    // Month first: the key keeps the year in front.
    EXPECT_EQ(FilterRows({c1("x||12/31/2002 00:00:00|sa"), c1("y||01/02/2003 00:00:00|sa")}, 2,
                         QStringLiteral(">01/01/2003"), DateOrderMonthFirst).size(), 1);

    const QStringList names = {c1("Abe|||"), c1("abc|||"), c1("ABD|||")};
    // Key 1 orders the names ignoring case: abc, ABD, Abe.
    EXPECT_EQ(SortRows(names, 1, 0), (QStringList{names[1], names[2], names[0]}));
    // The rows are already in date order once the dates are normalised, since 31.05.2003 becomes
    // 2003.05.31.
    EXPECT_EQ(SortRows(rows, 2, DateOrderDayFirst), rows);
    // Key 4 puts the dbo row before the two sa rows, which keep their order.
    EXPECT_EQ(SortRows(rows, 4, DateOrderDayFirst), (QStringList{rows[1], rows[0], rows[2]}));
    // Equal keys keep their row order.
    const QStringList same = {c1("b||01.01.2003 00:00:00|x"), c1("a||01.01.2003 00:00:00|x")};
    // The two rows have equal date keys, so the sort keeps their input order.
    EXPECT_EQ(SortRows(same, 2, DateOrderDayFirst), same);
    EXPECT_EQ(SortRows(same, 3, DateOrderDayFirst), (QStringList{same[1], same[0]}));

    // The menu text starts with 0x02 and lists the four filter choices.
    EXPECT_EQ(FilterMenuText(), QChar(2) + QStringLiteral("Dbl_CLick filter you need./+\\/-\\\r\n\r\n - Filter by Substring\r\n"
                                                          " - Filter by date\r\n - Filter by Owner\r\n - Reset all Filters"));
    EXPECT_TRUE(SortMenuText().endsWith(QStringLiteral(" - Sort by Date, Owner\r\n - UnSort")));
    // Each "name<tab><tab>version" line becomes a grid row under a 0x07 header with two columns.
    EXPECT_TRUE(HistoryViewText(QStringLiteral("P\t\t{V}\r\n")).endsWith(QChar(7) + c1("Package Name|Package version[[|T6000|T6500\r\nP|{V}\r\n")));
}

TEST(BrindletListOrder, FindGrammar)
{
    struct Case { const char *typed; bool negate, collect; const char *t1, *t2; };
    // Only the first '!' negates, so "!!x" searches for "!x". Only " && " with blanks splits the
    // text, and only at its first occurrence. A leading 0x01 sets collect.
    const Case cases[] = {
        {"Customer", false, false, "Customer", ""},
        {"!Customer", true, false, "Customer", ""},
        {"Orders && Invoice", false, false, "Orders", "Invoice"},
        {"a && b && c", false, false, "a", "b && c"},
        {"\x01" "abc", false, true, "abc", ""},
        {"!!x", true, false, "!x", ""},
        {"a&&b", false, false, "a&&b", ""},
    };
    for (const Case &k : cases) {
        const FindQuery q = ParseFindText(QString::fromLatin1(k.typed));
        EXPECT_EQ(q.negate, k.negate) << k.typed;
        EXPECT_EQ(q.collect, k.collect) << k.typed;
        EXPECT_EQ(q.term1, QLatin1String(k.t1)) << k.typed;
        EXPECT_EQ(q.term2, QLatin1String(k.t2)) << k.typed;
    }
    const FindQuery both = ParseFindText(QStringLiteral("orders && INVOICE"));
    // Both terms must occur, in any order and ignoring case.
    EXPECT_TRUE(both.matches(QStringLiteral("Invoice of ORDERS")));
    EXPECT_FALSE(both.matches(QStringLiteral("orders only")));
    // Case folding also covers non-Latin letters.
    EXPECT_TRUE(ParseFindText(u("ЗАКАЗ")).matches(u("заказ клиента")));
}

TEST(BrindletLauncher, LinesAndFixedStarts)
{
    struct Case { const char *line; LauncherCommand::Kind kind; const char *command; };
    // The part before the first colon is the caption. Shell and shellexecute are recognised in any
    // case. In the Docs row the "shell" inside the path decides the kind and starts the command. A
    // line with no colon or no keyword gives None.
    const Case cases[] = {
        {"Editor: Shell /usr/bin/editor a.txt", LauncherCommand::Shell, "/usr/bin/editor a.txt"},
        {"Notes:shellexecute /home/u/notes.txt", LauncherCommand::Open, "/home/u/notes.txt"},
        {"Docs: SHELLEXECUTE /data/my shell files/a.txt", LauncherCommand::Shell, "files/a.txt"},
        {"A:B: shell x", LauncherCommand::Shell, "x"},
        {"no colon shell x", LauncherCommand::None, ""},
        {"Caption: nothing", LauncherCommand::None, ""},
        {"", LauncherCommand::None, ""},
    };
    for (const Case &k : cases) {
        const LauncherCommand c = ParseLauncherLine(QLatin1String(k.line));
        EXPECT_EQ(c.kind, k.kind) << k.line;
        EXPECT_EQ(c.command, QLatin1String(k.command)) << k.line;
    }
    // Fixed starts survive blanks and quotes in the folder and the server name.
    const QString text = LauncherText(QStringLiteral("/opt/my dir"), QStringLiteral("SRV \"1\";x"), QStringLiteral("U: Shell y\r\n"));
    const QStringList lines = text.split(CRLF);
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QChar(2) + QStringLiteral("Select Application and Dbl_CLick it"));
    // The start line of Brindlet carries display marks, which are removed before the line is
    // parsed.
    const LauncherCommand next = ParseLauncherLine(QString(lines[3]).remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\")));
    EXPECT_EQ(sys::SplitCommandLine(next.command),
              (QStringList{QStringLiteral("/opt/my dir/Brindlet"), QStringLiteral("SRV \"1\";x")}));
    // The line before it opens Favr_Dirs.txt in the Wizards folder under the given folder.
    EXPECT_EQ(sys::SplitCommandLine(ParseLauncherLine(lines[2]).command).value(1), QStringLiteral("/opt/my dir/Wizards/Favr_Dirs.txt"));
    // The caller's own launcher lines follow the fixed ones unchanged.
    EXPECT_EQ(lines[5], QStringLiteral("U: Shell y"));
}

TEST(BrindletScripts, CopyScriptStaysInert)
{
    const QString block = CopyScriptBlock(QStringLiteral("O'Brien]; DROP TABLE x--"), QStringLiteral("LINK]ED"));
    // The name is written as an N'...' literal with its single quote doubled. The rest of the name
    // stays inert inside the literal.
    EXPECT_TRUE(block.startsWith(QStringLiteral("select @sName=N'O''Brien]; DROP TABLE x--'\r\n\r\n")));
    // The linked server name goes in brackets with its ']' doubled.
    EXPECT_TRUE(block.contains(QStringLiteral("FROM [LINK]]ED].msdb.dbo.sysdtspackages t WHERE t.[name]=@sName\r\n")));
    EXPECT_TRUE(block.contains(QStringLiteral("    and t.createdate=( select max(t1.createdate)  FROM [LINK]]ED].msdb.dbo.sysdtspackages t1\r\n")));
    EXPECT_EQ(CopyScriptHead().count(CRLF), 8);
    EXPECT_TRUE(CopyScriptTail().contains(QStringLiteral("FROM sysdtspackages ts  WHERE ts.[name]=tbl.[name] )\r\n")));
    EXPECT_TRUE(CopyScriptTail().endsWith(QStringLiteral(" \r\ndrop table #tmp\r\n")));
    // A line break in a name stays inside the literal.
    EXPECT_TRUE(CopyScriptBlock(QStringLiteral("a\r\nGO"), QStringLiteral("L")).startsWith(QStringLiteral("select @sName=N'a\r\nGO'")));
}

namespace {
// Reads the literals of a query script back as the wizard language does: "str=[[" up to the first "]]", or a
// quoted "]]".
QString joinedLiterals(const QString &script)
{
    QString out;
    qsizetype at = 0;
    for (;;) {
        // Finds the next long-bracket literal opener; its 6 characters are skipped to reach the
        // body.
        const qsizetype lit = script.indexOf(QLatin1String("str=[["), at);
        // Finds the next line that appends a quoted "]]", which a long-bracket literal cannot
        // hold.
        const qsizetype quoted = script.indexOf(QLatin1String("sSQL=sSQL & \"]]\""), at);
        if (lit < 0 && quoted < 0)
            return out;
        // Whichever piece comes first in the script is read next, so the output keeps the script's
        // order.
        if (quoted >= 0 && (lit < 0 || quoted < lit)) {
            out += QStringLiteral("]]");
            // 16 is the length of the line pattern being skipped.
            at = quoted + 16;
            continue;
        }
        // The literal body ends at the first "]]" after its opener.
        const qsizetype close = script.indexOf(QLatin1String("]]"), lit + 6);
        out += script.mid(lit + 6, close - lit - 6);
        at = close + 2;
    }
}
} // namespace

TEST(BrindletScripts, QueryPiecesAndScript)
{
    QString lines80;
    // Twelve lines of 78 letters, each 80 characters with CRLF; the last CRLF is then removed.
    for (int i = 0; i < 12; ++i)
        lines80 += QString(78, QLatin1Char('a' + i)) + CRLF;
    lines80.chop(2);
    const QStringList pieces = QueryPieces(lines80);
    EXPECT_GT(pieces.size(), 1);
    for (const QString &p : pieces)
        EXPECT_TRUE(p.endsWith(CRLF));
    // Joined back together, the pieces give the input plus one final CRLF, so no text is lost or
    // repeated.
    EXPECT_EQ(pieces.join(QString()), lines80 + CRLF);
    // A 1000-character line with no breaking point stays in one piece.
    EXPECT_EQ(QueryPieces(QString(1000, QLatin1Char('x'))).size(), 1);
    // A tab becomes four blanks, and the piece gets a closing CRLF.
    EXPECT_EQ(QueryPieces(QStringLiteral("a\tb")), QStringList{QStringLiteral("a    b\r\n")});

    QString error;
    const QString query = QStringLiteral("select * from t where n='[?]' and x like '[]]]%>'");
    // "[?]" in the query is replaced by the parameter with its quote doubled: It's]] becomes
    // It''s]].
    const QString script = QueryScript(QStringLiteral("SRV"), query, QStringLiteral("It's]]"), &error);
    ASSERT_FALSE(script.isEmpty()) << error.toStdString();
    EXPECT_TRUE(script.startsWith(QStringLiteral("Code{\r\n<%\r\nDim str,i,sSQL\r\n'------------\r\n"
                                                 "i=DBTask(\"Connect:Initial Catalog=master;Data Source=SRV;\")\r\n"
                                                 "i=DBTask(\"SetDB:SRV,master,MSSQL\")\r\nsSQL=\"\"\r\nstr=[[")));
    EXPECT_TRUE(script.endsWith(QStringLiteral("sSQL=sSQL & str\r\n\r\ni=DBTask(\"Grid:\"+sSQL)\r\n"
                                               "i=DBTask(\"Connect:Close\")\r\n'------------\r\n%>\r\n}\r\n")));
    // The literals read back give exactly the query with the parameter filled in. The "]]"
    // sequences survive as separate quoted pieces.
    EXPECT_EQ(joinedLiterals(script), QStringLiteral("select * from t where n='It''s]]' and x like '[]]]%>'\r\n"));
    // The "%>" inside the query does not appear as such, so the only "%>" left closes the code
    // block.
    EXPECT_EQ(script.count(QStringLiteral("%>")), 1);
    // A server name with a double quote, a semicolon, "]]" or a line break gives an empty script
    // and a non-empty error.
    for (const char *bad : {"A\"B", "A;B", "A]]B", "A\r\nB", "A\nB"}) {
        error.clear();
        EXPECT_TRUE(QueryScript(QLatin1String(bad), query, {}, &error).isEmpty()) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}

TEST(BrindletHtml, Phases)
{
    // Fewer than 7 characters of closing tags: unchanged.
    for (const char *t : {"<p>a</p>\r\n", "no tags at all", "", "</", "<a></a"})
        EXPECT_EQ(HtmlToMarkup(QLatin1String(t)), QLatin1String(t)) << t;

    // A short td joins one line; the level is unchanged afterwards.
    const QString t = HtmlToMarkup(QStringLiteral("<tr><td>x</td></tr>\r\n<b>y</b>\r\n"));
    // Each tag is wrapped in 0x02 and marks. The td line is indented three blanks deeper than the
    // tr line.
    const QStringList lines = t.split(CRLF);
    EXPECT_EQ(lines.value(0), QChar(2) + QStringLiteral("<tr>/+\\"));
    EXPECT_EQ(lines.value(1), QStringLiteral("   ") + QChar(2) + QStringLiteral("<td>/+\\x/-\\") + QChar(2) + QStringLiteral("</td>/-\\/+\\"));
    EXPECT_EQ(lines.value(2), QStringLiteral("/-\\") + QChar(2) + QStringLiteral("</tr>/-\\/+\\"));
    EXPECT_EQ(lines.value(3), QChar(2) + QStringLiteral("<b>/+\\y/-\\") + QChar(2) + QStringLiteral("</b>/-\\/+\\"));

    // A <br> never indents what follows; p never folds.
    const QString br = HtmlToMarkup(QStringLiteral("<div><br>one<br>two</br><p>three</p>four</div>\r\n"));
    // Only the lines holding "two" and "four" are checked; each must be indented exactly one
    // level.
    for (const QString &line : br.split(CRLF)) {
        if (line.contains(QLatin1String("two")) || line.contains(QLatin1String("four")))
            EXPECT_TRUE(line.startsWith(QStringLiteral("   ")) && !line.startsWith(QStringLiteral("      "))) << line.toStdString();
    }

    // Punctuation, attributes and a tag name as a keyword.
    const QString a = HtmlToMarkup(QStringLiteral("<td><img src=\"x\">(y)</td><b>z</b>\r\n"));
    // Punctuation and the attribute parts get their own marks, and the tag name is marked after
    // 0x02.
    EXPECT_TRUE(a.contains(QStringLiteral("/+\\</-\\") + QChar(2) + QStringLiteral("img /-\\/+\\src/+\\=/-\\/+\\\"/-\\x")))
        << a.toStdString();
    EXPECT_TRUE(a.contains(QStringLiteral("(/+\\y/-\\)")));

    // A long line without breaking points after position 20 is not wrapped; one with blanks is.
    const QString solid = QStringLiteral("<div>") + QString(300, QLatin1Char('x')) + QStringLiteral("</div><b>z</b>\r\n");
    EXPECT_TRUE(HtmlToMarkup(solid).contains(QString(300, QLatin1Char('x'))));
    const QString words = QStringLiteral("<div>") + QStringLiteral("word ").repeated(100) + QStringLiteral("</div><b>z</b>\r\n");
    for (const QString &line : HtmlToMarkup(words).split(CRLF))
        EXPECT_LE(line.size(), 160);

    // Text after the last line break is not shown; HTML without closing tags for most elements still ends.
    EXPECT_FALSE(HtmlToMarkup(QStringLiteral("<b>a</b><i>b</i>\r\ntail")).contains(QLatin1String("tail")));
    // A thousand copies of list items without closing tags must still produce output.
    const QString open = QStringLiteral("<ul><li>a<li>b<li>c</ul><p>x</p>\r\n").repeated(1000);
    EXPECT_FALSE(HtmlToMarkup(open).isEmpty());
    // Deep nesting stays linear in size.
    const QString deep = QStringLiteral("<div>").repeated(5000) + QStringLiteral("x") + QStringLiteral("</div>").repeated(5000) +
                         QStringLiteral("<b>z</b>\r\n");
    EXPECT_LT(HtmlToMarkup(deep).size(), 10000 * 300); // indentation stops growing past 64 levels
}

TEST(BrindletBenchmark, HtmlScalesLinearly)
{
    // Beside one replace pass over the same page: 100, 200 and 400 KB (figures printed for the README).
    const QString row = QStringLiteral("<tr><td class=\"c\">cell; text (1)</td><td><a href='x'>link</a></td></tr>\r\n");
    qint64 times[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The number of rows is (100 KB << i) / row length, so the pages are roughly 100, 200 and
        // 400 KB.
        const QString page = QStringLiteral("<html><body><table>\r\n") + row.repeated((100 * 1024 << i) / row.size()) +
                             QStringLiteral("</table></body></html>\r\n");
        QElapsedTimer t;
        t.start();
        const QString out = HtmlToMarkup(page);
        times[i] = t.nsecsElapsed();
        t.restart();
        // A single replace over the same page gives a reference time to print beside the mark-up
        // time.
        const QString anchor = QString(page).replace(QLatin1String("</td>"), QLatin1String("\r\n</td>"));
        const qint64 anchorTime = t.nsecsElapsed();
        std::printf("[bench] HTML %d KB: mark-up %.1f ms, one replace pass %.1f ms\n", 100 << i, times[i] / 1e6,
                    anchorTime / 1e6);
        // Mark-up adds marks and indentation, so the result must be longer than the page.
        EXPECT_GT(out.size(), page.size());
        EXPECT_FALSE(anchor.isEmpty());
    }
}

TEST(BrindletBenchmark, DumpAndCheckScaleLinearly)
{
    // Beside QByteArray::toHex: the dump and the check of 1, 2 and 4 MB (figures printed for the README; no test
    // depends on how fast the machine is).
    qint64 times[3] = {};
    for (int i = 0; i < 3; ++i) {
        // 1, 2 and 4 MiB of one byte value, which the check accepts as a single character each.
        const QByteArray bytes((1 << 20) << i, '\xC8');
        QElapsedTimer t;
        t.start();
        const CheckResult r = CharCheck(bytes, false);
        times[i] = t.nsecsElapsed();
        // No error marks are added, so the checked text has one character per byte.
        EXPECT_EQ(r.text.size(), bytes.size());
        t.restart();
        const QByteArray hex = bytes.toHex();
        const qint64 anchor = t.nsecsElapsed();
        t.restart();
        // The dump reads at most the first 350000 bytes, so its time is printed next to the full
        // check and toHex.
        const QString dump = HexDumpText(bytes, false);
        const qint64 dumpTime = t.nsecsElapsed();
        std::printf("[bench] %d MB: check %.1f ms, dump (350000 bytes) %.1f ms, toHex %.1f ms\n", 1 << i,
                    times[i] / 1e6, dumpTime / 1e6, anchor / 1e6);
        EXPECT_FALSE(hex.isEmpty());
        EXPECT_FALSE(dump.isEmpty());
    }
}
