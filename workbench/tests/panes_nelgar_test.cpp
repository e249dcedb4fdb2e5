// The help-page pane and its query twin: the page rules as tables, then the panes for real under the offscreen
// platform, with the modal seam answering and the stand-in wizard library recording.
#include "workbench/tests/fake_wizard.h"
#include "workbench/tests/shell_test_support.h"

#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "tests/support/TestHome.h"
#include "workbench/dialogs/frmMenu.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/explorer/NelgarPage.h"
#include "workbench/explorer/ucNelgar.h"
#include "workbench/explorer/ucDebug.h"
#include "workbench/frmContainer.h"
#include "workbench/shell/RURereza.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace nelgarpage;

namespace {

// Gathers each topic's title in page order, so a whole table row can be checked with one
// comparison and a failing case prints the full list.
QStringList titlesOf(const QList<Topic> &topics)
{
    QStringList t;
    for (const Topic &x : topics)
        t << x.title;
    return t;
}

// A line becomes a topic when it holds "::" anywhere and is longer than 3 characters. Its title is
// the line from its third character on, and its position is the 1-based offset of the line start.
// For example, in ":: One\r\ntext\r\n:: Two" the first line takes offsets 0–5 and its CR LF 6–7,
// "text" takes 8–11 and its CR LF 12–13. The second topic therefore starts at offset 14 and is
// reported as 15. "Note::x" shows that the title drops the first two characters whatever they are.
TEST(NelgarRules, TopicsAreTheLinesHoldingTwoColons)
{
    // Each case is a page written as UTF-8, the titles it must produce and their 1-based line
    // starts, in the same order.
    struct Case {
        const char *page;
        QStringList titles;
        QList<int> positions;
    } cases[] = {
        {":: One\r\ntext\r\n:: Two\r\nmore", {" One", " Two"}, {1, 15}},
        {"a\r\nNote::x\r\nb", {"te::x"}, {4}},                       // mid-line "::" starts a topic
        {"x\r\n:: Last", {" Last"}, {4}},                            // no CR LF after the last line
        {":: a :: b\r\n:: c", {" a :: b", " c"}, {1, 12}},           // two "::" on a line: one entry
        {"::x\r\n:: ok", {" ok"}, {6}},                              // 3 characters or fewer: no entry
        {":: a :: b", {" a :: b"}, {1}},                             // the last line too
        {"", {}, {}},
        {":: Заказы 😀\r\n", {" Заказы 😀"}, {1}},
    };
    // Both titles and positions are checked for every page, and the page text is streamed into the
    // failure message so a broken case names itself.
    for (const Case &c : cases) {
        // Decoding as UTF-8 makes the Cyrillic and emoji case arrive as real characters. The emoji
        // is two UTF-16 units, and the expected title keeps both.
        const QList<Topic> topics = LoadTopics(QString::fromUtf8(c.page));
        EXPECT_EQ(titlesOf(topics), c.titles) << c.page;
        QList<int> pos;
        for (const Topic &t : topics)
            pos << t.pos;
        EXPECT_EQ(pos, c.positions) << c.page;
    }
}

// Four shapes that a per-colon or repeated rescan would make slow share one 5-second budget. A
// 100000-character line without "::" gives no topic. Two such lines joined by "::" stay one line
// and one topic. 50000 "::" pairs on one line still count once. 20000 short topics each count.
TEST(NelgarRules, HugeAndOddPagesLoadInLinearTime)
{
    QString line(100000, QLatin1Char('x'));
    QString manyColons;
    for (int i = 0; i < 50000; ++i)
        manyColons += QStringLiteral("::");
    // The clock starts only after the inputs are built, so the budget measures the loading alone.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(LoadTopics(line).size(), 0);
    EXPECT_EQ(LoadTopics(line + QStringLiteral("::") + line).size(), 1);
    EXPECT_EQ(LoadTopics(manyColons).size(), 1);
    // Each repetition is ":: t", a CR LF, 20 characters of text and another CR LF, so exactly
    // 20000 topic lines are expected.
    EXPECT_EQ(LoadTopics((QStringLiteral(":: t\r\n") + line.left(20) + CRLF).repeated(20000)).size(), 20000);
    EXPECT_LT(clock.elapsed(), 5000);
}

// The lookup answers one of three ways. It selects the matching title's row. It adds a new entry
// with the key uppercased and the 1-based offset where the word was found. Or it finds nothing.
// The comparisons against the page are case-insensitive: "[customers]" finds "[Customers]".
TEST(NelgarRules, WordLookup)
{
    // "[dbo]" appears in lowercase inside the second line before "[DBO]" stands alone. Which of
    // the two a lookup lands on shows that the first occurrence wins.
    const QString page = QStringLiteral(":: Intro\r\nsee [dbo] here\r\n[Customers] c\r\n[DBO]\r\n[Orders] o\r\n:: Orders\r\n");
    const QStringList titles{QStringLiteral(" Intro"), QStringLiteral(" Orders")};
    // kind, index, title and pos are compared as a whole. Where a field does not apply, the
    // expected value is -1, empty or 0.
    struct Case {
        QString word;
        Lookup::Kind kind;
        int index;
        QString title;
        int pos;
    } cases[] = {
        {PendingWord(QStringLiteral("[dbo.Orders,12]")), Lookup::Add, -1, QStringLiteral("[DBO.ORDERS]"), int(page.indexOf(QLatin1String("[Orders]"))) + 1},
        {QStringLiteral("[dbo.Missing]"), Lookup::Add, -1, QStringLiteral("[DBO.MISSING]"), int(page.indexOf(QLatin1String("[dbo]"))) + 1},
        {QStringLiteral(" orders"), Lookup::Select, 1, {}, 0},
        {QStringLiteral("[customers]"), Lookup::Add, -1, QStringLiteral("[CUSTOMERS]"), int(page.indexOf(QLatin1String("[Customers]"))) + 1},
        {QStringLiteral(":: Intro"), Lookup::Nothing, -1, {}, 0}, // found at the first character: nothing added
        {QStringLiteral("[nowhere]"), Lookup::Nothing, -1, {}, 0},
        {QStringLiteral("[Orders,5]"), Lookup::Add, -1, QStringLiteral("[ORDERS]"), int(page.indexOf(QLatin1String("[Orders]"))) + 1},
    };
    // Every case streams its word, so a mismatch in any of the four fields shows which lookup
    // failed.
    for (const Case &c : cases) {
        const Lookup l = FindWord(page, titles, c.word);
        EXPECT_EQ(l.kind, c.kind) << c.word.toStdString();
        EXPECT_EQ(l.index, c.index) << c.word.toStdString();
        EXPECT_EQ(l.title, c.title) << c.word.toStdString();
        EXPECT_EQ(l.pos, c.pos) << c.word.toStdString();
    }
    // The one letter "s" does occur in "short", but only at the first character, and the "::
    // Intro" case shows that a match there yields nothing.
    EXPECT_EQ(FindWord(QStringLiteral("short"), titles, QStringLiteral("s")).kind, Lookup::Nothing);
    // Doubled brackets fold to single ones.
    EXPECT_EQ(UnDoubleBrackets(QStringLiteral("[[a]]")), QStringLiteral("[a]"));
}

// Filtering keeps the row count and order. Matching titles lose their leading blank. Every other
// title is pushed out of view behind 100 blanks. Because the padded title no longer compares
// equal, an exact lookup for "customers" finds nothing. An empty filter then brings every title
// back trimmed, without the leading blank they began with.
TEST(NelgarRules, FilterBlanksTheOthersAndAnExactLookupNoLongerFindsThem)
{
    const QStringList titles{QStringLiteral(" Orders"), QStringLiteral(" Order lines"), QStringLiteral(" Customers")};
    const QStringList shown = FilterTitles(titles, QStringLiteral("ord"));
    EXPECT_EQ(shown.mid(0, 2), (QStringList{QStringLiteral("Orders"), QStringLiteral("Order lines")}));
    EXPECT_EQ(shown.at(2), QString(100, QLatin1Char(' ')) + QStringLiteral("Customers"));
    EXPECT_EQ(FindWord(QStringLiteral(":: page text long enough"), shown, QStringLiteral("customers")).kind, Lookup::Nothing);
    EXPECT_EQ(FilterTitles(shown, QString()), (QStringList{QStringLiteral("Orders"), QStringLiteral("Order lines"), QStringLiteral("Customers")}));
}

TEST(NelgarRules, TopicCollectionAndSubstitution)
{
    const QStringList lines{QString(), QStringLiteral(":: Orders"), QStringLiteral("VAR CustId=Customer id"),
                            QStringLiteral("<HREF=x.htm>"), QStringLiteral("CustId and CustIds; (CustId)"),
                            QStringLiteral("VAR NoEquals"), QStringLiteral(":: Next"), QStringLiteral("not taken")};
    // The VAR line with "=" becomes a label and a name. The HREF line and the VAR line without "="
    // are left out. Collection stops at the next "::" heading, so "not taken" never appears.
    const TopicText t = CollectTopic(lines, 2);
    EXPECT_FALSE(t.script);
    EXPECT_EQ(t.labels, QStringLiteral("|Customer id:|"));
    EXPECT_EQ(t.names, QStringLiteral("CustId="));
    EXPECT_EQ(t.text, QStringLiteral("CustId and CustIds; (CustId)") + CRLF);
    // The answer "|Customer id:=42|" puts 42 in place of the whole word CustId, both bare and in
    // parentheses. CustIds is left alone because the name is glued to a word character there. An
    // answer without "=" changes nothing.
    EXPECT_EQ(ApplyAnswer(t.text, t.names, QStringLiteral("|Customer id:=42|")), QStringLiteral("42 and CustIds; (42)") + CRLF);
    EXPECT_EQ(ApplyAnswer(t.text, t.names, QStringLiteral("|no value")), t.text);

    // A "code{" line in lowercase still marks a script, and in a script even VAR lines stay in the
    // text as they are.
    const TopicText s = CollectTopic({QString(), QStringLiteral("code{"), QStringLiteral("VAR a=b")}, 1);
    EXPECT_TRUE(s.script);
    EXPECT_EQ(s.text, QStringLiteral("code{") + CRLF + QStringLiteral("VAR a=b") + CRLF);

    // With the third argument set, a "MAP{" line marks the topic as a map. The "-- header" line at
    // the start does not reach the text. Without the flag, the same lines give no map.
    const QStringList q{QString(), QStringLiteral("-- header"), QStringLiteral("MAP{Orders"), QStringLiteral("}")};
    const TopicText m = CollectTopic(q, 1, true);
    EXPECT_TRUE(m.map);
    EXPECT_EQ(m.text, QStringLiteral("MAP{Orders") + CRLF + QStringLiteral("}") + CRLF);
    EXPECT_FALSE(CollectTopic(q, 1, false).map);
}

// Only whole words are replaced. "_" and non-ASCII letters such as "ы" count as boundaries, and
// the match is case-sensitive. The case whose value contains the name itself shows that the search
// resumes after each inserted value. Without that, "ab" inside "ab ab" would be replaced again and
// again.
TEST(NelgarRules, ReplaceWholeWord)
{
    struct Case {
        const char *text, *name, *value, *expected;
    } cases[] = {
        {"id=id+ids", "id", "7", "7=7+ids"},
        {"x", "x", "y", "x"},                 // names under 2 characters change nothing
        {"abab", "ab", "abab", "abab"},       // glued to a word character: kept
        {"ab ab", "ab", "ab ab", "ab ab ab ab"}, // the search goes on after the inserted value
        {"Ab ab", "ab", "1", "Ab 1"},         // case-sensitive
        {"_ab_", "ab", "1", "_1_"},           // "_" is a boundary
        {"ыabы", "ab", "1", "ы1ы"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceWholeWord(QString::fromUtf8(c.text), QString::fromUtf8(c.name), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected)) << c.text;
    // 100000 separate replacements within 3 seconds. Rebuilding the string once per match would
    // show up here.
    const QString big = QStringLiteral("ab ").repeated(100000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ReplaceWholeWord(big, QStringLiteral("ab"), QStringLiteral("cd")), QStringLiteral("cd ").repeated(100000));
    EXPECT_LT(clock.elapsed(), 3000);
}

// An object list line is reduced to an uppercased object name. Text after "PROCEDURE:" or
// "FUNCTION:" runs up to a comma. After ")" the next word is taken. Quotes and the blanks after a
// dot are dropped. The cut stops at a tab. "Table:" is not handled like those two prefixes, and
// the line yields its first word.
TEST(NelgarRules, ObjectListCut)
{
    struct Case {
        const char *line, *name;
    } cases[] = {
        {"PROCEDURE: dbo.MyProc, 12", "DBO.MYPROC"},
        {"Tab1 (x) Orders Extra", "ORDERS"},
        {"  dbo.  Orders\tx", "DBO.ORDERS"},
        {"'dbo'.'Orders'", "DBO.ORDERS"},
        {"FUNCTION: fnX", "FNX"},
        {"Table: Orders", "TABLE"},
        {"   ", ""},
        {"a b", "A B"}, // a blank at position 2 does not cut
    };
    for (const Case &c : cases)
        EXPECT_EQ(ObjectNameOfLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.name)) << c.line;
}

// A settings line names a file for a database. DATABASE= must match exactly, with its case, and
// stand on the same line as File=. A line with only File= serves any database. The key is read
// without regard to case. The value is trimmed and ends at the line end or a comma. Without File=,
// the result is empty.
TEST(NelgarRules, GetFileReadsAReferenceForItsDatabaseOnly)
{
    struct Case {
        const char *text, *database, *file;
    } cases[] = {
        {"DATABASE=Sales,File=sales.nlg", "Sales", "sales.nlg"},
        {"DATABASE=Sales,File=sales.nlg", "sales", ""},
        {"DATABASE=Sales\r\nFile=sales.nlg", "Sales", ""},
        {"File=sales.nlg", "Any", "sales.nlg"},
        {"file= a b.nlg \r\nrest", "", "a b.nlg"},
        {"DATABASE= Sales ,Help=x", "Sales", ""},
        {"", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetFile(QString::fromUtf8(c.text), QString::fromUtf8(c.database)), QString::fromUtf8(c.file)) << c.text;
}

// The program folder "/p", the server and the database "Sales" are fixed. Each line is expected to
// give one link kind and target.
TEST(NelgarRules, LinksAndTheirTargets)
{
    // target is compared verbatim, including any shell-like characters, because it is handed on as
    // one string.
    struct Case {
        const char *line, *server;
        Link::Kind kind;
        const char *target;
    } cases[] = {
        {"<HREF=$PATH+/Docs/a.htm>", "", Link::Open, "/p/Docs/a.htm"},
        {"<href=$path + /a.htm>", "", Link::Open, "/p/a.htm"},
        {"<HREF=NELGAR:Common.nlg>", "SRV", Link::Nelgar, "Common.nlg,SRV,Sales"},
        {"<HREF=NELGAR:Common.nlg>", "", Link::Nelgar, "Common.nlg"},
        {"<HREF=NELGAR:x.nlg; rm -rf ~>", "", Link::Nelgar, "x.nlg; rm -rf ~"},
        {"<HREF=tool.EXE /a $(id)>", "", Link::Program, "tool.EXE /a $(id)"},
        {"<HREF=>", "", Link::None, ""},   // ">" must stand after the 7th character
        {"text", "", Link::None, ""},
    };
    // "$PATH" is matched without regard to case, and blanks around "+" are ignored, so both Open
    // cases resolve under "/p". A NELGAR target gains ",server,database" only when a server is
    // set. An ".EXE" target is a program and is kept as written. "<HREF=>" has its ">" at position
    // 7, which is too early to count as a link.
    for (const Case &c : cases) {
        const Link l = ParseLink(QString::fromUtf8(c.line), QStringLiteral("/p"), QString::fromUtf8(c.server), QStringLiteral("Sales"));
        EXPECT_EQ(l.kind, c.kind) << c.line;
        EXPECT_EQ(l.target, QString::fromUtf8(c.target)) << c.line;
    }
}

// The edit script reads the page back through the library. A double quote in the path is doubled
// so the quoted literal stays whole, and the script opens with "CODE{" and a CR LF. Of the answers
// shown, only text beginning with "::" counts as an edited page. Empty, cancel, OK and error
// answers leave the page alone.
TEST(NelgarRules, EditScriptAndItsAnswers)
{
    const QString script = EditScript(QStringLiteral("/w/a\"b.nlg"));
    EXPECT_TRUE(script.contains(QStringLiteral("str=ReadFile(\"/w/a\"\"b.nlg\")")));
    EXPECT_TRUE(script.contains(QStringLiteral("putparams(str)")));
    EXPECT_TRUE(script.startsWith(QStringLiteral("CODE{") + CRLF));
    for (const char *no : {"", "Cancel", "OK", "Error: disk full"})
        EXPECT_FALSE(IsEditedText(QString::fromLatin1(no))) << no;
    EXPECT_TRUE(IsEditedText(QStringLiteral(":: new")));
}

// A tree entry is the shown text, three blanks and then hidden data. Only the part before the
// first triple blank is kept. When there is no triple blank, indexOf gives -1 and left(-1) returns
// the whole entry.
QStringList shownTree(const TopicTree &t)
{
    QStringList out;
    for (const QString &e : t.entries)
        out << e.left(e.indexOf(QStringLiteral("   "))).trimmed();
    return out;
}

// In the expected output, "::" topics carry one "+" and ":::" topics two. E1, which is directly
// followed by another topic, carries none. A key in brackets is hidden from the shown title but
// kept in the entry.
TEST(NelgarRules, ViewerTreeLevelsTitlesAndFilter)
{
    const QString page = QStringLiteral("::A1\r\nx\r\n:::B1\r\n:::C1 [Key]\r\n::D1\r\n");
    EXPECT_EQ(shownTree(LoadTopicTree(page, QString())), (QStringList{QStringLiteral("+A1"), QStringLiteral("++B1"), QStringLiteral("++C1"), QStringLiteral("+D1")}));
    EXPECT_EQ(shownTree(LoadTopicTree(QStringLiteral("::E1\r\n::F1\r\n"), QString())), (QStringList{QStringLiteral("E1"), QStringLiteral("+F1")}));
    // Filtering by "b1" matches without regard to case and gives a flat list without the "+"
    // marks.
    EXPECT_EQ(shownTree(LoadTopicTree(page, QStringLiteral("b1"))), QStringList{QStringLiteral("B1")});
    const TopicTree t = LoadTopicTree(page, QString());
    // Each entry ends with its key, two blanks and the 1-based offset of its heading line. C1's
    // heading is found by searching for ":::C".
    EXPECT_TRUE(t.entries.at(2).endsWith(QStringLiteral("[Key]  ") + QString::number(page.indexOf(QLatin1String(":::C")) + 1)));
    // TreeEntryPos reads that trailing offset back. The first topic starts the page, so it is 1.
    EXPECT_EQ(TreeEntryPos(t.entries.at(0)), 1);
    // A topic named only by its key shows the key; the key still follows for links.
    const TopicTree keyed = LoadTopicTree(QStringLiteral(":: [Orders]\r\n::: [dbo.Items] \r\n"), QString());
    EXPECT_EQ(shownTree(keyed), (QStringList{QStringLiteral("+[Orders]"), QStringLiteral("++[dbo.Items]")}));
    EXPECT_TRUE(keyed.entries.at(0).endsWith(QStringLiteral("[Orders]  1")));
    // "x ::TITLE=no" does not set the title because the line does not begin with "::".
    // "::title=Sales help" does, with the key read without regard to case. The "/@1," line comes
    // with the lesson flag being set.
    const TopicTree titled = LoadTopicTree(QStringLiteral("x ::TITLE=no\r\n::title=Sales help\r\n::x\r\n/@1,\r\n"), QString());
    EXPECT_TRUE(titled.entries.isEmpty()); // "::x" is under 4 characters, the first line does not begin with "::"
    EXPECT_EQ(titled.title, QStringLiteral("Sales help"));
    EXPECT_TRUE(titled.lesson);
}

// The history records the tree row and detail row before each followed link. back() returns the
// latest record first. edge is true when a move reaches an end of the history. A move past either
// end returns false and leaves the outputs alone.
TEST(NelgarRules, ViewerLinkHistoryBackAndNext)
{
    // Starts empty, so the first back() has nowhere to go.
    LinkHistory h;
    int tree = 0, detail = 0;
    bool edge = false;
    EXPECT_FALSE(h.back(tree, detail, edge));
    h.push(1, 10); // before the first link
    h.push(5, 50); // before the second link
    ASSERT_TRUE(h.back(tree, detail, edge));
    EXPECT_EQ(std::pair(tree, detail), std::pair(5, 50));
    EXPECT_FALSE(edge);
    ASSERT_TRUE(h.back(tree, detail, edge));
    EXPECT_EQ(std::pair(tree, detail), std::pair(1, 10));
    EXPECT_TRUE(edge);
    EXPECT_FALSE(h.back(tree, detail, edge));
    // After walking back to the oldest record, next() returns where the second link was followed
    // and reports the newest end.
    ASSERT_TRUE(h.next(tree, detail, edge));
    EXPECT_EQ(std::pair(tree, detail), std::pair(5, 50)); // where the second link was followed
    EXPECT_TRUE(edge);
    EXPECT_FALSE(h.next(tree, detail, edge));
}


// A page request is split at its first two commas into file, server and database. Anything after
// the second comma stays in the database ("D,E"). A comma at position 1 is not treated as a
// separator.
TEST(NelgarRules, ViewerPageRequestsAndPictures)
{
    struct Case {
        const char *request, *file, *server, *database;
    } cases[] = {
        {"Sales.nlg,SAMPLE,Sales", "Sales.nlg", "SAMPLE", "Sales"},
        {"Sales.nlg", "Sales.nlg", "", ""},
        {",x.nlg", ",x.nlg", "", ""}, // a comma at position 1 splits nothing
        {"a.nlg,SRV", "a.nlg", "SRV", ""},
        {"a.nlg,S,D,E", "a.nlg", "S", "D,E"},
    };
    for (const Case &c : cases) {
        const PageRequest r = SplitPageRequest(QString::fromLatin1(c.request));
        EXPECT_EQ(r.file, QString::fromLatin1(c.file)) << c.request;
        EXPECT_EQ(r.server, QString::fromLatin1(c.server)) << c.request;
        EXPECT_EQ(r.database, QString::fromLatin1(c.database)) << c.request;
    }
    // Picture extensions are matched without regard to case and only at the end of the file name.
    // A folder named ".jpg" or the bare word "jpg" does not count.
    for (const char *yes : {"a.JPG", "/p/b.jpeg", "c.Bmp", "d.swf", "e.gif"})
        EXPECT_TRUE(IsPictureFile(QString::fromLatin1(yes))) << yes;
    for (const char *no : {"a.txt", "jpg", "/p.jpg/readme", "x.g.bm", "a.nlg", ""})
        EXPECT_FALSE(IsPictureFile(QString::fromLatin1(no))) << no;

    // An empty folder lists nothing. Otherwise each picture file appears as a full path followed
    // by CR LF, sorted without regard to case ("A.gif", "b.jpg", "c.BMP"), and "notes.txt" is
    // skipped.
    const QString folder = testsupport::freshFolder(QStringLiteral("pics"));
    EXPECT_TRUE(PictureList(folder).isEmpty());
    for (const char *name : {"b.jpg", "A.gif", "notes.txt", "c.BMP"})
        testsupport::writeFile(folder + QLatin1Char('/') + QString::fromLatin1(name), "x");
    EXPECT_EQ(PictureList(folder), folder + QStringLiteral("/A.gif\r\n") + folder + QStringLiteral("/b.jpg\r\n") + folder + QStringLiteral("/c.BMP\r\n"));

    // A topic's "/@1," line names up to two pictures. A relative name is resolved under the base
    // folder. An absolute one is kept after its leading blank is trimmed.
    const QString page = QStringLiteral("::A\r\n/@1,pic.jpg, /abs/two.png\r\n::B\r\ntext\r\n::C");
    const TopicPictures a = TopicPicturesAt(page, 1, QStringLiteral("/base"));
    EXPECT_EQ(a.picture, QStringLiteral("/base/pic.jpg"));
    EXPECT_EQ(a.second, QStringLiteral("/abs/two.png"));
    // Topic B has no picture line, C ends the page with nothing after it, and offset 9999 lies
    // past the end. All three give no picture.
    EXPECT_TRUE(TopicPicturesAt(page, int(page.indexOf(QLatin1String("::B"))) + 1, QStringLiteral("/base")).picture.isEmpty());
    EXPECT_TRUE(TopicPicturesAt(page, int(page.indexOf(QLatin1String("::C"))) + 1, QStringLiteral("/base")).picture.isEmpty());
    EXPECT_TRUE(TopicPicturesAt(page, 9999, QStringLiteral("/base")).picture.isEmpty());
}

TEST(NelgarRules, ViewerLinkKinds)
{
    // One context serves every case: the page's own folder, program folder, base folder, server
    // and database are fixed, and the first line is an ordinary topic.
    ViewerContext c;
    c.firstLine = QStringLiteral("::Topic");
    c.pageFile = QStringLiteral("/home/u/pages/Sales.nlg");
    c.programFolder = QStringLiteral("/opt/talvo");
    c.baseFolder = QStringLiteral("/srv/base");
    c.server = QStringLiteral("SAMPLE");
    c.database = QStringLiteral("Sales");
    using K = ViewerLink::Kind;
    // arguments is compared as a list, which shows exactly how a SHELL link is split into program
    // and argument vector.
    struct Case {
        QString line;
        K kind;
        QString target;
        QStringList arguments;
    } cases[] = {
        {QStringLiteral("<HREF=[Orders]>see orders"), K::Internal, QStringLiteral("[Orders]"), {}},
        {QStringLiteral("  <href= [Orders] >x"), K::Internal, QStringLiteral("[Orders]"), {}},
        {QStringLiteral("<HREF=NELGAR:Common.nlg>"), K::Nelgar, QStringLiteral("Common.nlg,SAMPLE,Sales"), {}},
        {QStringLiteral("<HREF=SHELL:tool -x \"a b\"; rm -rf ~>"), K::Shell, QStringLiteral("/srv/base/tool"),
         {QStringLiteral("-x"), QStringLiteral("a b;"), QStringLiteral("rm"), QStringLiteral("-rf"), QStringLiteral("~")}},
        {QStringLiteral("<HREF=SHELL: /usr/bin/prog>"), K::Shell, QStringLiteral("/usr/bin/prog"), {}},
        {QStringLiteral("<HREF=SHELL:>"), K::Run, {}, {}},
        {QStringLiteral("<HREF=DIR: $PATH+/Docs >"), K::Dir, QStringLiteral("/opt/talvo/Docs"), {}},
        {QStringLiteral("<HREF=$Path + /Docs/a.htm>"), K::Open, QStringLiteral("/opt/talvo/Docs/a.htm"), {}},
        {QStringLiteral("<HREF=$PATH/x.htm>"), K::Open, QStringLiteral("/opt/talvo/x.htm"), {}},
        {QStringLiteral("<HREF=..\\pics\\a.htm>"), K::Open, QStringLiteral("/home/u/pages/pics\\a.htm"), {}},
        {QStringLiteral("<HREF=../a.pdf>"), K::Open, QStringLiteral("/home/u/pages/a.pdf"), {}},
        {QStringLiteral("<HREF=$PATH+/Q7MHist.txt>"), K::History, {}, {}},
        {QStringLiteral("<HREF=>"), K::Run, {}, {}}, // ">" before position 8: no link
        {QStringLiteral("read http://host/a/b.htm now"), K::Open, QStringLiteral("http://host/a/b.htm"), {}},
        {QStringLiteral("plain text"), K::Run, {}, {}},
        {QStringLiteral("/\\: /data/pkg.dts"), K::Dts, QStringLiteral("/data/pkg.dts"), {}},
        {QStringLiteral("/\\: /data/Other.NLG"), K::Page, QStringLiteral("/data/Other.NLG"), {}},
        {QStringLiteral("/\\: /data/report.pdf"), K::Open, QStringLiteral("/data/report.pdf"), {}},
        {QStringLiteral("/data/show.q7m"), K::Run, {}, {}}, // only on the history page
    };
    // The cases show these rules. HREF and $PATH are matched without regard to case, and blanks
    // around the target are trimmed. A relative SHELL program is resolved under the base folder.
    // Arguments split at blanks while double quotes group, so "a b"; becomes "a b;", and ";", "rm"
    // and "~" are passed as plain arguments. A leading "..\" or "../" resolves to the page's own
    // folder. A "/\:" line is sorted by extension, and a URL in running text ends at the next
    // blank.
    for (const Case &x : cases) {
        const ViewerLink l = ParseViewerLine(x.line, c);
        EXPECT_EQ(l.kind, x.kind) << x.line.toStdString();
        EXPECT_EQ(l.target, x.target) << x.line.toStdString();
        EXPECT_EQ(l.arguments, x.arguments) << x.line.toStdString();
    }
    // Without a server, a NELGAR target carries no ",server,database" suffix.
    c.server.clear();
    EXPECT_EQ(ParseViewerLine(QStringLiteral("<HREF=NELGAR:Common.nlg>"), c).target, QStringLiteral("Common.nlg"));
    // On the history page, whose first line is this exact title, a ".Q7M" line becomes a show
    // item. On any other page the same line is plain text.
    c.firstLine = QStringLiteral("::Last executed Picture Shows");
    const ViewerLink show = ParseViewerLine(QStringLiteral("/data/show.Q7M"), c);
    EXPECT_EQ(show.kind, K::ShowItem);
    EXPECT_EQ(show.target, QStringLiteral("/data/show.Q7M"));
    EXPECT_EQ(WebAddress(QStringLiteral("http:")), QStringLiteral("http:"));
    EXPECT_EQ(WebAddress(QString(100000, QLatin1Char('x')) + QStringLiteral(" http://h/") + QString(100000, QLatin1Char('y'))).size(), 100009);
}

TEST(NelgarRules, ViewerBookmarksEditAndDatabaseAnswer)
{
    // A page inside a folder named Lessons, in any case, keeps its bookmarks in BookMarks.txt in
    // the folder above.
    EXPECT_EQ(BookmarkFile(QStringLiteral("/srv/Course/Lessons/one.nlg")), QStringLiteral("/srv/Course/BookMarks.txt"));
    EXPECT_EQ(BookmarkFile(QStringLiteral("/srv/Course/lessons/one.nlg")), QStringLiteral("/srv/Course/BookMarks.txt"));
    // "/Lessons/" starting at position 1 is too early to count. A page outside any Lessons folder
    // has no bookmark file.
    EXPECT_TRUE(BookmarkFile(QStringLiteral("/Lessons/one.nlg")).isEmpty()); // before position 3
    EXPECT_TRUE(BookmarkFile(QStringLiteral("/srv/Course/one.nlg")).isEmpty());

    // Setting a bookmark for the same page and rows again, with the path in another case, replaces
    // the old line. The new line's spelling is kept.
    const QString line = QStringLiteral("/srv/Lessons/a.nlg|3|7");
    QString text = SetBookmark(QString(), line);
    text = SetBookmark(text, QStringLiteral("/SRV/lessons/A.nlg|3|7")); // the same place in another case
    EXPECT_EQ(text, QStringLiteral("/SRV/lessons/A.nlg|3|7\r\n"));
    // Blank lines are dropped, and the new mark is appended after the existing ones.
    text = SetBookmark(QStringLiteral("\r\n\r\n/srv/Lessons/b.nlg|1|1\r\n"), line);
    EXPECT_EQ(text, QStringLiteral("/srv/Lessons/b.nlg|1|1\r\n") + line + CRLF);
    // Only lines for the given page, matched without regard to case, are returned with their tree
    // and detail rows. The "broken" line without separators is skipped.
    const QList<Bookmark> marks = PageBookmarks(text + QStringLiteral("/srv/Lessons/a.nlg|9|2\r\nbroken\r\n"), QStringLiteral("/srv/lessons/a.nlg"));
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(std::pair(marks[0].treeLine, marks[0].detailLine), std::pair(3, 7));
    EXPECT_EQ(std::pair(marks[1].treeLine, marks[1].detailLine), std::pair(9, 2));
    // An overlong file drops its oldest lines and keeps the one just set.
    QString full;
    // 200 lines of about 25 characters make roughly 5000 characters. The result must fit in 2500,
    // end with the new mark, and still start on a whole line.
    for (int i = 0; i < 200; ++i)
        full += QStringLiteral("/srv/Lessons/a.nlg|%1|1\r\n").arg(i);
    const QString cut = SetBookmark(full, QStringLiteral("/srv/Lessons/new.nlg|1|1"));
    EXPECT_LE(cut.size(), 2500);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("/srv/Lessons/new.nlg|1|1\r\n")));
    EXPECT_TRUE(cut.startsWith(QStringLiteral("/srv/Lessons/a.nlg|")));

    // The viewer's edit script uses "Code{". The path follows two Chr(11) characters, with its
    // double quote doubled.
    const QString script = ViewerEditScript(QStringLiteral("/p/a\"b.nlg"));
    EXPECT_TRUE(script.startsWith(QStringLiteral("Code{\r\n")));
    EXPECT_TRUE(script.contains(QStringLiteral("str=Chr(11)+Chr(11)+\"/p/a\"\"b.nlg\"\r\n")));
    EXPECT_TRUE(script.contains(QStringLiteral("putparams(str)")));
    // EditedText removes the \x01 framing that the library puts around its answer.
    EXPECT_EQ(EditedText(QStringLiteral("\x01" "Cancel\x01")), QStringLiteral("Cancel"));

    // AnswerValue reads the text after a key up to the line end, trimmed, and tolerates the \x01
    // framing. A missing key gives empty text.
    const QString answer = QStringLiteral("\x01SERVER= SAMPLE \r\nDATABASE=Sales\r\nPROFILE=MSSQL\x01");
    EXPECT_EQ(AnswerValue(answer, QStringLiteral("SERVER=")), QStringLiteral("SAMPLE"));
    EXPECT_EQ(AnswerValue(answer, QStringLiteral("DATABASE=")), QStringLiteral("Sales"));
    EXPECT_TRUE(AnswerValue(QStringLiteral("PROFILE=x"), QStringLiteral("SERVER=")).isEmpty());
}

// ---- the panes

class Pane : public ::testing::Test {
protected:
    // Registered once for the suite. Whenever a pane creates its library object under this class
    // name it gets a FakeWizard, whose shared calls and answers the tests read and preset.
    static void SetUpTestSuite()
    {
        automation::registerClass(QStringLiteral("Orvane.clsAction"), [] { return new FakeWizard; });
    }
    // The shared state and the FakeWizard records are reset before each test, so calls and answers
    // from one test cannot leak into the next.
    void SetUp() override
    {
        RURereza::ResetSharedState();
        FakeWizard::calls.clear();
        FakeWizard::answers.clear();
        RURereza::CurServer = QStringLiteral("SAMPLE");
        RURereza::CurDatabase = QStringLiteral("Sales");
        RURereza::ConnectString = QStringLiteral("Provider=Sample;Data Source=SAMPLE;Initial Catalog=Sales;");
        // The viewer command holds the program and a "/q" switch with a trailing blank. The link
        // test expects it split into those two items before the page argument.
        RURereza::HelpViewerCmd = QStringLiteral("/opt/viewer/Nelgar /q ");
        wizards = ProgramFolder::file(QStringLiteral("Wizards"));
        QDir().mkpath(wizards);
        page = wizards + QStringLiteral("/Test.nlg");
        testsupport::writeFile(page, ":: Intro\r\n<HREF=NELGAR:Common.nlg>\r\n<HREF=NELGAR:x\"; rm -rf ~>\r\n"
                                     ":: [Customers]\r\nselect * from Customers\r\n"
                                     ":: Customer\r\nVAR CustId=Customer id\r\nselect * from Customers where CustomerID = CustId\r\n"
                                     ":: Script\r\nCODE{\r\n<% =1 %>}\r\n");
        // Settings lines in the GetFile format send database Sales to Test.nlg for the help pane
        // and to Test.sql for the queries pane.
        testsupport::writeFile(ProgramFolder::file(QStringLiteral("Settings/Settings.txt")),
                               "NELGAR:DataBase=Sales,File=Test.nlg\r\nCURFILE:DataBase=Sales,File=Test.sql\r\n");
        // The pane's five outside actions only record here. They cover exploring an object,
        // opening a grid, opening a map (workbench text, database and server joined by "|"),
        // opening a document, and starting a program with its argument list. The last two report
        // success by returning true.
        ucNelgar::setActions({[this](const QString &n) { explored << n; }, [this](const QString &t) { grids << t; },
                              [this](const QString &w, const QString &d, const QString &s) { maps << w + QLatin1Char('|') + d + QLatin1Char('|') + s; },
                              [this](const QString &t) { opened << t; return true; },
                              [this](const QString &p, const QStringList &a) { started << (QStringList{p} + a); return true; }});
    }
    void TearDown() override
    {
        // The pane goes first. Then its actions are cleared, so nothing holds the lambdas that
        // point at this fixture's lists.
        pane.reset();
        ucNelgar::setActions({});
        // A library object left in shared state by the pane is deleted and the pointer nulled, so
        // the next test starts without one.
        delete RURereza::LangObj;
        RURereza::LangObj = nullptr;
        // Restores the write bit that the read-only test removes, so the next SetUp can write into
        // the Wizards folder again.
        QFile::setPermissions(wizards, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        RURereza::ResetSharedState();
    }
    // The pending word goes into shared state before the pane is built and started, where the
    // opening test expects the pane to pick it up. Each call replaces the previous pane.
    ucNelgar &open(ucNelgar::Variant v = ucNelgar::Variant::Help, const QString &pending = QString())
    {
        RURereza::PendingParam = pending;
        pane = std::make_unique<ucNelgar>(v);
        pane->Start();
        pane->show();
        return *pane;
    }
    // Compares the shown text exactly, leading blank included, and returns -1 when no row matches.
    int row(const QString &title) const
    {
        for (int i = 0; i < pane->lst->count(); ++i)
            if (pane->lst->item(i)->text() == title)
                return i;
        return -1;
    }
    QString wizards, page;
    std::unique_ptr<ucNelgar> pane;
    QStringList explored, grids, maps, opened;
    QList<QStringList> started;
};

// No page is named, so the Settings entry for database Sales picks Test.nlg. The label and the
// shared help page name show only the file name.
TEST_F(Pane, OpensTheDatabasesPageAtThePendingEntry)
{
    ucNelgar &p = open(ucNelgar::Variant::Help, QStringLiteral("[Customers,x]"));
    EXPECT_EQ(p.mPageFile, page);
    EXPECT_EQ(p.Label1->text(), QStringLiteral("Test.nlg"));
    EXPECT_EQ(RURereza::HelpPageFile, QStringLiteral("Test.nlg"));
    // Titles keep their leading blank, so the word is found in the text and gets an entry of its own.
    ASSERT_EQ(p.lst->count(), 5);
    // "[Customers,x]" loses its ",x" and is looked up as an uppercase key. The new entry is
    // selected, and the detail's first line is the key as the page writes it.
    EXPECT_EQ(p.lst->currentRow(), row(QStringLiteral("[CUSTOMERS]")));
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral("[Customers]"));
    QString again = QStringLiteral("[CUSTOMERS]");
    // Moving away first shows that the lookup itself selects row 4, which already carries that
    // exact title.
    p.lst->setCurrentRow(0);
    p.FindWord(again); // an entry of that title is selected, not added again
    EXPECT_EQ(p.lst->count(), 5);
    EXPECT_EQ(p.lst->currentRow(), 4);
}

// The modal seam answers only the prompt form, by typing 42 into its first field and pressing OK.
// Returning 0 leaves any other form unhandled.
TEST_F(Pane, VarTopicAsksCopiesAndClosesThePane)
{
    modal::ScopedScript script;
    script->onForm = [](QWidget *w) {
        auto *f = qobject_cast<frmSQLPr *>(w);
        if (!f)
            return 0;
        f->txt[0]->setText(QStringLiteral("42"));
        f->cmdOk_Click();
        return 1;
    };
    ucNelgar &p = open();
    p.lst->setCurrentRow(row(QStringLiteral(" Customer")));
    // Return on a VAR topic asks for the value, fills it in and copies the result. The timer then
    // closes the pane on its next tick, which the test fires by hand.
    QTest::keyClick(p.lst, Qt::Key_Return);
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("select * from Customers where CustomerID = 42") + CRLF);
    EXPECT_TRUE(p.tmr->isActive());
    p.tmr_Timer();
    EXPECT_FALSE(p.isVisible());
}

// With an ORACLE profile, the script topic runs in the library between a connection set and a
// connection reset. Those are the only "Connect " calls recorded.
TEST_F(Pane, ScriptTopicRunsInTheLibraryAndLendsTheConnectionBackOnOracle)
{
    RURereza::ProfileKind = QStringLiteral("ORACLE");
    FakeWizard::answers.insert(QStringLiteral("RUNSCRIPT:"), QStringLiteral("OK"));
    ucNelgar &p = open();
    p.lst->setCurrentRow(row(QStringLiteral(" Script")));
    sys::SetClipboardText(QStringLiteral("before"));
    p.cmdgRun_Click();
    EXPECT_EQ(FakeWizard::calls.filter(QStringLiteral("Connect ")), (QStringList{QStringLiteral("Connect Set:"), QStringLiteral("Connect Reset:")}));
    EXPECT_TRUE(FakeWizard::calls.contains(QStringLiteral("Command RUNSCRIPT:CODE{\r\n<% =1 %>}\r\n")));
    // An answer of "OK" is not copied, so the earlier clipboard text survives, and the pane stays
    // open.
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("before")); // "OK" copies nothing
    EXPECT_FALSE(p.tmr->isActive());
}

TEST_F(Pane, LinksStartTheViewerWithOneArgument)
{
    ucNelgar &p = open();
    p.lst->setCurrentRow(0);
    p.ucDet->SetStrPos(2);
    p.ucDet_DblClick();
    p.ucDet->SetStrPos(3);
    p.ucDet_DblClick();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0], (QStringList{QStringLiteral("/opt/viewer/Nelgar"), QStringLiteral("/q"), QStringLiteral("Common.nlg,SAMPLE,Sales")}));
    // The quote, semicolon and blanks of the second link stay inside that one argument. That is
    // why exactly three items are expected.
    EXPECT_EQ(started[1].last(), QStringLiteral("x\"; rm -rf ~,SAMPLE,Sales"));
    EXPECT_EQ(started[1].size(), 3);
}

// Each rejected answer must leave the page's bytes unchanged. The framed "Cancel" is rejected as
// well as the bare one.
TEST_F(Pane, EditRewritesThePageOnlyFromAnEditedText)
{
    ucNelgar &p = open();
    const QByteArray before = testsupport::readFile(page);
    for (const char *answer : {"Cancel", "\x01" "Cancel\x01", "OK", "Error: no", ""}) {
        FakeWizard::answers.insert(QStringLiteral("GetParams:"), QString::fromLatin1(answer));
        p.cmdEdit_Click();
        EXPECT_EQ(testsupport::readFile(page), before) << answer;
    }
    // The first script sent to the library is the edit script that reads the page, whatever the
    // answer.
    EXPECT_TRUE(FakeWizard::calls.filter(QStringLiteral("RUNSCRIPT:")).value(0).contains(QStringLiteral("putparams(str)")));
    // A text starting with "::" is written as given and the list is reloaded: one topic.
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QStringLiteral(":: Only\r\nnew"));
    p.cmdEdit_Click();
    EXPECT_EQ(testsupport::readFile(page), QByteArray(":: Only\r\nnew"));
    EXPECT_EQ(p.lst->count(), 1);
}

// The folder's write bit is removed. The page must survive the edit attempt, one message box must
// explain the failure, and the four topics must remain.
TEST_F(Pane, EditIntoAReadOnlyFolderKeepsThePageAndSaysWhy)
{
    modal::ScopedScript script;
    ucNelgar &p = open();
    const QByteArray before = testsupport::readFile(page);
    QFile::setPermissions(wizards, QFile::ReadOwner | QFile::ExeOwner);
    // The owner's write bit does not stop root: there the folder is swapped for a plain file instead.
    const QString kept = wizards + QStringLiteral(".kept");
    // Root ignores the owner's write bit. There the folder is renamed away and a plain file takes
    // its name, so writing the page still fails. The rename is undone right after the click.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_TRUE(QDir().rename(wizards, kept));
        testsupport::writeFile(wizards, "not a folder");
    }
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QStringLiteral(":: Changed"));
    p.cmdEdit_Click();
    if (root) {
        QFile::remove(wizards);
        ASSERT_TRUE(QDir().rename(kept, wizards));
    }
    EXPECT_EQ(testsupport::readFile(page), before);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(p.lst->count(), 4);
}

// A missing page leaves the previous file and its four topics in place.
TEST_F(Pane, MissingPageKeepsThePreviousAndAUtf16PageLoads)
{
    ucNelgar &p = open();
    p.OpenPage(wizards + QStringLiteral("/none.nlg"), false);
    EXPECT_EQ(p.mPageFile, page);
    EXPECT_EQ(p.lst->count(), 4);
    // The bytes FF FE open a UTF-16 page, and the text's UTF-16 units follow as raw bytes. The
    // loaded title must come out as Cyrillic text.
    QByteArray utf16("\xff\xfe");
    const QString text = QStringLiteral(":: Заказ\r\nselect 1\r\n");
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const QString wide = testsupport::writeFile(wizards + QStringLiteral("/Wide.nlg"), utf16);
    p.OpenPage(wide, false);
    ASSERT_EQ(p.lst->count(), 1);
    EXPECT_EQ(p.lst->item(0)->text(), QStringLiteral(" Заказ"));
}

TEST_F(Pane, ClipboardPageRunsAreObjectLookups)
{
    ucNelgar &p = open();
    sys::SetClipboardText(QStringLiteral("PROCEDURE: dbo.MyProc, 12\r\nTab1 (x) Orders Extra\r\n"));
    p.cmdFont_Click();
    EXPECT_EQ(p.Label1->text(), QStringLiteral("ClipBoard data"));
    EXPECT_TRUE(p.mPageFile.isEmpty());
    p.ucDet->SetStrPos(2);
    p.cmdgRun_Click();
    p.ucDet->SetStrPos(3);
    p.cmdgRun_Click();
    EXPECT_EQ(explored, (QStringList{QStringLiteral("DBO.MYPROC"), QStringLiteral("ORDERS")}));
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QStringLiteral(":: x"));
    // With no page file, the edit button sends no script to the library, even though an edited
    // answer is waiting.
    p.cmdEdit_Click(); // no file: nothing to edit
    EXPECT_TRUE(FakeWizard::calls.filter(QStringLiteral("RUNSCRIPT:")).isEmpty());
}

// Return applies the filter and clears the box. [Customers] matches "cust" and shows trimmed,
// while Intro is pushed behind 100 blanks.
TEST_F(Pane, FilterEnterBlanksTheOtherTopics)
{
    ucNelgar &p = open();
    p.txtFiltr->setText(QStringLiteral("cust"));
    QTest::keyClick(p.txtFiltr, Qt::Key_Return);
    EXPECT_TRUE(p.txtFiltr->text().isEmpty());
    EXPECT_EQ(p.lst->item(1)->text(), QStringLiteral("[Customers]"));
    EXPECT_TRUE(p.lst->item(0)->text().startsWith(QString(100, QLatin1Char(' '))));
}

// With no server and an empty answer to the database choice, both variants hide themselves and
// keep no connect string. The library is asked to change base.
TEST_F(Pane, WithoutAConnectionAndNoChoiceThePaneCloses)
{
    RURereza::CurServer.clear();
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QString());
    for (auto v : {ucNelgar::Variant::Help, ucNelgar::Variant::Queries}) {
        ucNelgar &p = open(v);
        EXPECT_FALSE(p.isVisible());
        EXPECT_TRUE(p.mConnect.isEmpty());
    }
    EXPECT_TRUE(FakeWizard::calls.contains(QStringLiteral("Command PutParams:ChangeBase")));
}

// The queries pane takes Test.sql from the CURFILE settings line. Before running, the shared
// database is changed, and it reads Sales again after the grid opens.
TEST_F(Pane, QueriesRunIntoTheGridAndMapsIntoTheSchemaMap)
{
    testsupport::writeFile(wizards + QStringLiteral("/Test.sql"), ":: Orders\r\nVAR Id=Order id\r\nselect * from Orders where OrderID = Id\r\n"
                                                                  ":: Map\r\n-- header\r\nMAP{Orders\r\n}\r\n:: S\r\nCODE{\r\n}\r\n");
    modal::ScopedScript script;
    // Only the VAR topic opens a form here, and it is always the prompt form.
    script->onForm = [](QWidget *w) {
        auto *f = qobject_cast<frmSQLPr *>(w);
        f->txt[0]->setText(QStringLiteral("7"));
        f->cmdOk_Click();
        return 1;
    };
    ucNelgar &p = open(ucNelgar::Variant::Queries);
    EXPECT_EQ(RURereza::QueryFile, QStringLiteral("Test.sql"));
    EXPECT_EQ(p.cmdgRun->ToolTip(), QStringLiteral("Execute query"));
    RURereza::CurDatabase = QStringLiteral("Other");
    p.lst->setCurrentRow(0);
    p.cmdgRun_Click();
    EXPECT_EQ(grids, QStringList{QStringLiteral("select * from Orders where OrderID = 7") + CRLF});
    EXPECT_EQ(RURereza::CurDatabase, QStringLiteral("Sales")); // PutDBParams before the grid opens
    // A map topic goes to the map action as "Table," plus its text, then database and server.
    p.lst->setCurrentRow(1);
    p.cmdgRun_Click();
    EXPECT_EQ(maps, QStringList{QStringLiteral("Table,MAP{Orders\r\n}\r\n|Sales|SAMPLE")});
    // A script answered "OK" opens no grid and lends no connection, since the profile is not
    // ORACLE here. The pane stays open.
    FakeWizard::answers.insert(QStringLiteral("RUNSCRIPT:"), QStringLiteral("OK"));
    p.lst->setCurrentRow(2);
    p.cmdgRun_Click();
    EXPECT_EQ(grids.size(), 1);
    EXPECT_TRUE(FakeWizard::calls.filter(QStringLiteral("Connect")).isEmpty());
    EXPECT_TRUE(p.isVisible());
}

// From 11.2 points, the first click gives 10 and the second gives 12.
TEST_F(Pane, QueriesFontSwitchAlternates)
{
    ucNelgar &p = open(ucNelgar::Variant::Queries);
    QFont f = p.lst->font();
    f.setPointSizeF(11.2);
    p.lst->setFont(f);
    p.cmdFont_Click();
    EXPECT_EQ(p.lst->font().pointSizeF(), 10);
    p.cmdFont_Click();
    EXPECT_EQ(p.lst->font().pointSizeF(), 12);
}

// The debugger takes server and database from shared state once hosted. Shrinking the control
// pushes the host back to at least 7000 by 5000 in its own units, allowing 15 for rounding.
TEST_F(Pane, DebuggerTakesTheConnectionAndKeepsItsWindowAtTheMinimumSize)
{
    frmContainer host;
    host.mLngID = 4;
    auto *d = new ucDebug;
    host.AddControl(d, QStringLiteral("uc"));
    d->show();
    host.show();
    EXPECT_EQ(d->mServer, QStringLiteral("SAMPLE"));
    EXPECT_EQ(d->mDataBase, QStringLiteral("Sales"));
    host.setWidth(3000);
    host.setHeight(2000);
    d->resize(10, 10);
    EXPECT_GE(host.Width(), 7000 - 15);
    EXPECT_GE(host.Height(), 5000 - 15);
    EXPECT_EQ(d->gWdt, 150);
    // ofWnd takes an output value that the test ignores and marks the control as hosted.
    qint32 unused = 0;
    d->ofWnd(unused);
    EXPECT_TRUE(d->mHosted);

    // Without a current server, a fresh debugger holds no connection data at all.
    RURereza::CurServer.clear();
    ucDebug none;
    EXPECT_TRUE(none.mConnect.isEmpty() && none.mServer.isEmpty() && none.mDataBase.isEmpty() && none.mVersion.isEmpty());
}


// ---- the viewer's build of the pane, with a test host that records PicShow

class Viewer : public Pane {
protected:
    // The viewer builds on the same fixture but clears the server and connect string, so anything
    // it shows must come from its own request or answers.
    void SetUp() override
    {
        Pane::SetUp();
        RURereza::CurServer.clear(); // the viewer must not need the workbench's shared state
        RURereza::ConnectString.clear();
        lessons = ProgramFolder::file(QStringLiteral("Course/Lessons"));
        QDir().mkpath(lessons);
        viewerPage = testsupport::writeFile(lessons + QStringLiteral("/Guide.nlg"),
            "::TITLE=Guide\r\n"
            "::Intro\r\n<HREF=[Key]>see\r\n<HREF=[Other]>second\r\n<HREF=NELGAR:Common.nlg>\r\n<HREF=SHELL:tool \"a b\" $(x)>\r\n"
            "/\\: /data/pkg.dts\r\n"
            ":::Child [Key]\r\nVAR Who=Your name\r\nhello Who\r\n"
            "::Other [Other]\r\nCODE{\r\n<% =1 %>}\r\n"
            "::Last\r\ntext\r\n");
    }
    // PicShow requests are recorded. The pending request is set before show, which is where the
    // viewer consumes it.
    ucNelgar &viewer(const QString &pending)
    {
        pane = std::make_unique<ucNelgar>(ucNelgar::Variant::Viewer);
        QObject::connect(pane.get(), &ucNelgar::PicShow, [this](const QString &path) { shows << path; });
        pane->PendingFile = pending;
        pane->show();
        return *pane;
    }
    // Clicks tree row r (1-based, as shown) with the mouse.
    void clickTreeRow(int r)
    {
        // The click lands 1500 twips in, at the middle of row r. Row 2, for example, is at 1.5 row
        // heights.
        const double rh = pane->lstTree->state().RowHeight;
        QTest::mouseClick(pane->lstTree->surface(), Qt::LeftButton, {}, QPoint(forms::TwipsToPixels(1500), forms::TwipsToPixels((r - 0.5) * rh)));
    }
    static void clickButton(LvButton *b)
    {
        // Clicks the child drawn at the button's centre when there is one, so the press reaches
        // the part that handles it.
        QWidget *face = b->childAt(b->rect().center());
        QTest::mouseClick(face ? face : b, Qt::LeftButton, {}, QPoint(4, 4));
    }
    QString lessons, viewerPage;
    QStringList shows;
};

TEST_F(Viewer, OpensTheNamedPageAsATreeWithItsTitleAndKeepsOutOfTheSharedState)
{
    // "path,SRV,DB" is split into page, server and database. The title shows both, and the pending
    // request is emptied.
    ucNelgar &p = viewer(viewerPage + QStringLiteral(",SRV,DB"));
    EXPECT_TRUE(p.PendingFile.isEmpty());
    EXPECT_EQ(p.mPageFile, viewerPage);
    EXPECT_EQ(p.Label1->text(), QStringLiteral("Guide.nlg"));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Guide  Server: SRV     DataBase: DB"));
    // The tree counts four lines, folded Child included. List and ListIndex are 1-based, and the
    // first topic is shown.
    ASSERT_EQ(p.lstTree->ListCount(), 4);
    EXPECT_EQ(p.lstTree->List(2).left(5), QStringLiteral("Child"));
    EXPECT_EQ(p.lstTree->ListIndex(), 1);
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral("::Intro"));
    EXPECT_FALSE(p.cmdFont->isVisible());
    EXPECT_FALSE(p.cmdBack->isVisible());
    EXPECT_EQ(p.cmdDB->Caption(), QStringLiteral("DataBase..."));
    // Its own library object, told the program folder; the workbench's stays unmade and its state untouched.
    EXPECT_EQ(RURereza::LangObj, nullptr);
    // The viewer's own library object is told the program folder with a trailing "/". Shared state
    // stays untouched, even after PutDBParams.
    EXPECT_TRUE(FakeWizard::calls.contains(QStringLiteral("Command APPPATH:") + ProgramFolder::path() + QLatin1Char('/')));
    p.PutDBParams();
    EXPECT_TRUE(RURereza::CurServer.isEmpty());
    EXPECT_TRUE(RURereza::HelpPageFile.isEmpty());
    // A bare page name is found among the shipped pages.
    ucNelgar &q = viewer(QStringLiteral("Test.nlg"));
    EXPECT_EQ(q.mPageFile, page);
    EXPECT_EQ(q.windowTitle(), QStringLiteral("Application queries  Server:      DataBase: "));
}

TEST_F(Viewer, AClickedTopicShowsOnceTheSelectionRests)
{
    ucNelgar &p = viewer(viewerPage);
    // The click selects at once but only starts the timer. The detail waits.
    clickTreeRow(2); // "Child" is folded away: row 2 is "Other"
    EXPECT_EQ(p.lstTree->ListIndex(), 3);
    EXPECT_TRUE(p.tmr->isActive());
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral("::Intro")); // not yet
    QTest::keyClick(p.lstTree->surface(), Qt::Key_Down);
    EXPECT_EQ(p.lstTree->ListIndex(), 4);
    // The selection moved after the click, so the first tick only takes note. The second tick
    // shows ::Last and stops the timer.
    p.tmr_Timer(); // the selection moved since the click: wait one more tick
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral("::Intro"));
    p.tmr_Timer();
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral("::Last"));
    EXPECT_FALSE(p.tmr->isActive());
}

// Filtering reloads the tree as a flat list of matches and shows the single match at once.
TEST_F(Viewer, FilterReloadsTheTreeFlat)
{
    ucNelgar &p = viewer(viewerPage);
    p.txtFiltr->setText(QStringLiteral("child"));
    QTest::keyClick(p.txtFiltr, Qt::Key_Return);
    EXPECT_TRUE(p.txtFiltr->text().isEmpty());
    ASSERT_EQ(p.lstTree->ListCount(), 1);
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral(":::Child [Key]"));
}

TEST_F(Viewer, VarTopicRunsFromTheTreeAndCopies)
{
    modal::ScopedScript script;
    script->onForm = [](QWidget *w) {
        auto *f = qobject_cast<frmSQLPr *>(w);
        if (!f)
            return 0;
        f->txt[0]->setText(QStringLiteral("Ann"));
        f->cmdOk_Click();
        return 1;
    };
    ucNelgar &p = viewer(viewerPage);
    // The filter leaves only Child selected. Return on the tree runs its VAR topic, and "Who"
    // becomes "Ann".
    p.txtFiltr->setText(QStringLiteral("child"));
    QTest::keyClick(p.txtFiltr, Qt::Key_Return);
    QTest::keyClick(p.lstTree->surface(), Qt::Key_Return);
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("hello Ann") + CRLF);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Text copied into ClipBoard."));
    EXPECT_TRUE(p.isVisible());
    // The viewer's "/g": a copying run closes the form instead of reporting.
    p.CloseOnCopy = true;
    sys::SetClipboardText(QString());
    p.cmdgRun_Click();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("hello Ann") + CRLF);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    // A lesson page copies without the message.
    p.CloseOnCopy = false;
    p.mLessonPage = true;
    sys::SetClipboardText(QString());
    p.cmdgRun_Click();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("hello Ann") + CRLF);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
}

// A script answer other than "OK" is copied to the clipboard. Server and database are passed with
// \x02 after each, and no connection is lent.
TEST_F(Viewer, ScriptTopicRunsInItsOwnLibraryWithoutLendingAConnection)
{
    FakeWizard::answers.insert(QStringLiteral("RUNSCRIPT:"), QStringLiteral("made by the script"));
    modal::ScopedScript script;
    ucNelgar &p = viewer(viewerPage + QStringLiteral(",SRV,DB"));
    p.ucDet->Text(QString()); // the run shows its topic again
    p.FollowInternal(QStringLiteral("[Other]"));
    p.cmdgRun_Click();
    EXPECT_TRUE(FakeWizard::calls.contains(QStringLiteral("Command PutParams:SRV\x02" "DB\x02")));
    EXPECT_TRUE(FakeWizard::calls.contains(QStringLiteral("Command RUNSCRIPT:CODE{\r\n<% =1 %>}\r\n")));
    EXPECT_TRUE(FakeWizard::calls.filter(QStringLiteral("Connect")).isEmpty());
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("made by the script"));
    EXPECT_EQ(RURereza::LangObj, nullptr);
}

TEST_F(Viewer, InternalLinksBackAndNext)
{
    ucNelgar &p = viewer(viewerPage);
    p.ucDet->SetStrPos(2);
    p.ucDet_DblClick(); // [Key]: the folded child is unfolded and selected
    EXPECT_EQ(p.lstTree->ListIndex(), 2);
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral(":::Child [Key]"));
    EXPECT_TRUE(p.cmdBack->isVisible());
    EXPECT_TRUE(p.cmdBack->Enabled());
    EXPECT_FALSE(p.cmdPic->isVisible());
    EXPECT_FALSE(p.cmdNext->Enabled());
    p.lstTree->SetStrPos(1, true);
    p.ShowTreeTopic();
    p.ucDet->SetStrPos(3);
    p.ucDet_DblClick(); // [Other]
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral("::Other [Other]"));
    // The first Back returns to the row where the [Other] link was clicked, and the second to the
    // [Key] link's row. At the oldest end, Back is disabled.
    clickButton(p.cmdBack);
    EXPECT_EQ(p.lstTree->ListIndex(), 1);
    EXPECT_EQ(p.ucDet->ListIndex(), 3);
    clickButton(p.cmdBack);
    EXPECT_EQ(p.lstTree->ListIndex(), 1);
    EXPECT_EQ(p.ucDet->ListIndex(), 2);
    EXPECT_FALSE(p.cmdBack->Enabled());
    clickButton(p.cmdNext);
    // Where the second link was followed.
    EXPECT_EQ(p.lstTree->ListIndex(), 1);
    EXPECT_EQ(p.ucDet->ListIndex(), 3);
    EXPECT_FALSE(p.cmdNext->Enabled());
    EXPECT_TRUE(p.cmdBack->Enabled());
    // A key no tree line holds goes nowhere and keeps the history.
    const QString history = p.mHistory.text();
    p.FollowInternal(QStringLiteral("[Nowhere]"));
    EXPECT_EQ(p.mHistory.text(), history);
}

TEST_F(Viewer, LinksStartProgramsWithArgumentVectors)
{
    ucNelgar &p = viewer(viewerPage + QStringLiteral(",SRV,DB"));
    for (int line : {4, 5, 6}) {
        p.ucDet->SetStrPos(line);
        p.ucDet_DblClick();
    }
    ASSERT_EQ(started.size(), 3);
    // NELGAR starts the viewer program from the program folder. SHELL resolves "tool" under the
    // program folder, with "a b" as one argument and "$(x)" as written. A dts line starts Brindlet
    // with its path.
    EXPECT_EQ(started[0], (QStringList{ProgramFolder::file(QStringLiteral("Nelgar")), QStringLiteral("Common.nlg,SRV,DB")}));
    EXPECT_EQ(started[1], (QStringList{ProgramFolder::path() + QStringLiteral("/tool"), QStringLiteral("a b"), QStringLiteral("$(x)")}));
    EXPECT_EQ(started[2], (QStringList{ProgramFolder::file(QStringLiteral("Brindlet")), QStringLiteral("/data/pkg.dts")}));
    // A DIR: link's chosen page goes to a new viewer.
    testsupport::writeFile(viewerPage, "::Dir\r\n<HREF=DIR:/srv>\r\n");
    // The page is rewritten to a DIR link. The file answer chosen from that folder goes to a new
    // viewer as its last argument, and the current folder ends up at the program folder.
    p.Open(viewerPage);
    modal::ScopedScript script;
    script->fileAnswers.push_back(QStringLiteral("/srv/x.q7m"));
    p.ucDet->SetStrPos(2);
    p.ucDet_DblClick();
    ASSERT_EQ(started.size(), 4);
    EXPECT_EQ(started[3].last(), QStringLiteral("/srv/x.q7m"));
    EXPECT_EQ(QDir::currentPath(), ProgramFolder::path());
}

TEST_F(Viewer, PictureShowsAreAskedForThroughPicShow)
{
    ucNelgar &p = viewer(viewerPage);
    // A show file is passed on through PicShow without replacing the page.
    p.Open(QStringLiteral("/any/show.Q7M"));
    EXPECT_EQ(shows, QStringList{QStringLiteral("/any/show.Q7M")});
    EXPECT_EQ(p.mPageFile, viewerPage); // the page stays
    // No PicShow request follows for a picture in an empty folder.
    const QString empty = testsupport::freshFolder(QStringLiteral("nopics"));
    p.Open(empty + QStringLiteral("/a.bmp"));
    EXPECT_EQ(shows.size(), 1);
    const QString pics = testsupport::freshFolder(QStringLiteral("pics"));
    testsupport::writeFile(pics + QStringLiteral("/b.jpg"), "x");
    testsupport::writeFile(pics + QStringLiteral("/a.bmp"), "x");
    // Opening a picture writes Default.q7m with every picture in its folder, sorted, and asks for
    // that list. The opened picture becomes the starting one.
    p.Open(pics + QStringLiteral("/b.jpg"));
    const QString list = ProgramFolder::file(QStringLiteral("Default.q7m"));
    ASSERT_EQ(shows.size(), 2);
    EXPECT_EQ(shows.last(), list);
    EXPECT_EQ(p.StartPicture, pics + QStringLiteral("/b.jpg"));
    EXPECT_EQ(testsupport::readFile(list), (pics + QStringLiteral("/a.bmp\r\n") + pics + QStringLiteral("/b.jpg\r\n")).toUtf8());
    // The pictures button shows the background folder from its balloon on.
    const QString balloon = testsupport::writeFile(ProgramFolder::file(QStringLiteral("BackGrnd/Balloon.jpg")), "x");
    clickButton(p.cmdPic);
    EXPECT_EQ(shows.size(), 3);
    EXPECT_EQ(p.StartPicture, balloon);
    // The list is the whole background folder (the program folder ships more pictures there), balloon included.
    const QStringList shown = QString::fromUtf8(testsupport::readFile(list)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(shown.contains(balloon));
    for (const QString &line : shown)
        EXPECT_EQ(QFileInfo(line).absolutePath(), QFileInfo(balloon).absolutePath()) << line.toStdString();
    // The show history: with no page named, the viewer opens it; a show line played after the timer's tick.
    testsupport::writeFile(ProgramFolder::file(QStringLiteral("Q7MHist.txt")), "/shows/one.q7m\r\n");
    ucNelgar &h = viewer(QString());
    EXPECT_EQ(h.ucDet->List(1), QStringLiteral("::Last executed Picture Shows"));
    h.ucDet->SetStrPos(2);
    h.ucDet_DblClick();
    EXPECT_TRUE(h.tmr->isActive());
    h.tmr_Timer();
    EXPECT_EQ(shows.last(), QStringLiteral("/shows/one.q7m"));
}

// The same rule as in the help pane, with framed answers: only edited page text is written, and
// the \x01 framing is removed before saving.
TEST_F(Viewer, EditRewritesThePageOnlyFromAnEditedText)
{
    modal::ScopedScript script;
    ucNelgar &p = viewer(viewerPage);
    const QByteArray before = testsupport::readFile(viewerPage);
    for (const char *answer : {"\x01" "Cancel\x01", "Cancel", "OK", "Error: no", ""}) {
        FakeWizard::answers.insert(QStringLiteral("GetParams:"), QString::fromLatin1(answer));
        p.cmdEdit_Click();
        EXPECT_EQ(testsupport::readFile(viewerPage), before) << answer;
    }
    EXPECT_TRUE(FakeWizard::calls.filter(QStringLiteral("RUNSCRIPT:Code{")).value(0).contains(QStringLiteral("Chr(11)+Chr(11)+\"") + viewerPage));
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QStringLiteral("\x01::Only one\r\nnew\x01"));
    p.cmdEdit_Click();
    EXPECT_EQ(testsupport::readFile(viewerPage), QByteArray("::Only one\r\nnew"));
    EXPECT_EQ(p.lstTree->ListCount(), 1);
    // A folder that cannot be written keeps the page and says why.
    const bool root = ::geteuid() == 0;
    const QString kept = lessons + QStringLiteral(".kept");
    if (root) {
        ASSERT_TRUE(QDir().rename(lessons, kept));
        testsupport::writeFile(lessons, "not a folder");
    } else {
        QFile::setPermissions(lessons, QFile::ReadOwner | QFile::ExeOwner);
    }
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QStringLiteral("::Changed\r\n"));
    p.cmdEdit_Click();
    if (root) {
        QFile::remove(lessons);
        ASSERT_TRUE(QDir().rename(kept, lessons));
    } else {
        QFile::setPermissions(lessons, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_EQ(testsupport::readFile(viewerPage), QByteArray("::Only one\r\nnew"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
}

// Each queued number is the 1-based menu row to pick: the menu starts at row 1, and Down is
// pressed for each further row. With the queue empty, the form is left unanswered and closes
// without a choice.
TEST_F(Viewer, BookmarksOfALessonPage)
{
    modal::ScopedScript script;
    std::deque<int> choices;
    script->onForm = [&choices](QWidget *w) {
        auto *m = qobject_cast<frmMenu *>(w);
        if (!m || choices.empty())
            return 0;
        m->ucLst->SetStrPos(1);
        for (int i = 1; i < choices.front(); ++i)
            QTest::keyClick(m->ucLst->surface(), Qt::Key_Down);
        choices.pop_front();
        m->cmdOk->click();
        return 1;
    };
    ucNelgar &p = viewer(viewerPage);
    const QString marks = ProgramFolder::file(QStringLiteral("Course/BookMarks.txt"));
    p.ucDet->SetStrPos(3);
    p.pic->show();
    // Row 1 sets a bookmark here. Doing it twice at the same place leaves one line: tree 1, detail
    // 3.
    choices = {1};
    QTest::mouseClick(p.pic, Qt::LeftButton);
    choices = {1};
    QTest::mouseClick(p.pic, Qt::LeftButton); // the same place again
    EXPECT_EQ(testsupport::readFile(marks), (viewerPage + QStringLiteral("|1|3\r\n")).toUtf8());
    p.FollowInternal(QStringLiteral("[Other]"));
    p.ucDet->SetStrPos(2);
    choices = {1};
    QTest::mouseClick(p.pic, Qt::LeftButton);
    choices = {2}; // Use: the first bookmark of the page
    QTest::mouseClick(p.pic, Qt::LeftButton);
    EXPECT_EQ(p.lstTree->ListIndex(), 1);
    EXPECT_EQ(p.ucDet->ListIndex(), 3);
    choices = {3, 2}; // All: the second, then the list closes without a choice
    QTest::mouseClick(p.pic, Qt::LeftButton);
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral("::Other [Other]"));
    EXPECT_EQ(p.ucDet->ListIndex(), 2);
    EXPECT_EQ(script->count(QStringLiteral("Form")), 7);
    // Outside a Lessons folder there are no bookmarks.
    ucNelgar &q = viewer(QStringLiteral("Test.nlg"));
    q.pic->show();
    QTest::mouseClick(q.pic, Qt::LeftButton);
    EXPECT_EQ(script->count(QStringLiteral("Form")), 7);
}

TEST_F(Viewer, DatabaseColourAndFileDialogs)
{
    modal::ScopedScript script;
    // The answer is framed by \x01 and names server and database. The database button sends
    // ChangeBase, runs the popup and reads the answer, in that order.
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QStringLiteral("\x01SERVER=SRV2\r\nDATABASE=Db2\r\nPROFILE=MSSQL\x01"));
    ucNelgar &p = viewer(viewerPage);
    clickButton(p.cmdDB);
    const int n = int(FakeWizard::calls.size());
    EXPECT_EQ(FakeWizard::calls.mid(n - 3), (QStringList{QStringLiteral("Command PutParams:ChangeBase"), QStringLiteral("Command RUN:abc{POPUPINI}!"),
                                                          QStringLiteral("Command GetParams:")}));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Guide  Server: SRV2     DataBase: Db2"));
    EXPECT_TRUE(RURereza::CurServer.isEmpty());

    // The colour packs red into the low byte: 1 + 2×256 + 3×65536 gives 0x030201. A cancelled
    // dialog, which returns an invalid colour, gives -1.
    script->colourAnswers = {QColor(1, 2, 3), QColor()};
    qint32 colour = 0;
    p.Get_Color(colour);
    EXPECT_EQ(colour, 0x030201);
    p.Get_Color(colour);
    EXPECT_EQ(colour, -1);

    // The file dialog returns the chosen path, or empty text when cancelled.
    script->fileAnswers = {QStringLiteral("/out/saved.q7m"), QString()};
    QString path = QStringLiteral("/in/show.q7m");
    EXPECT_EQ(p.GetFileName(path), QStringLiteral("/out/saved.q7m"));
    EXPECT_TRUE(p.GetFileName(path).isEmpty());

    script->fileAnswers = {page};
    p.NelgarFileOpen();
    EXPECT_EQ(p.mPageFile, page);
    EXPECT_EQ(QDir::currentPath(), ProgramFolder::path());
    QString folder, list;
    // The first line of Nelgar.cfg names the pictures folder that GetPictures lists.
    testsupport::writeFile(ProgramFolder::file(QStringLiteral("Nelgar.cfg")), (lessons + QStringLiteral("\r\n")).toUtf8());
    testsupport::writeFile(lessons + QStringLiteral("/p.gif"), "x");
    p.GetPictures(folder, list);
    EXPECT_EQ(list, lessons + QStringLiteral("/p.gif\r\n"));
}

TEST_F(Viewer, TopicPictureShowsBesideTheTree)
{
    // A 40 by 20 red image in the program folder. The topic's relative "/@1," name resolves there.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(ProgramFolder::file(QStringLiteral("topic.png"))));
    testsupport::writeFile(viewerPage, "::Pictured\r\n/@1,topic.png,\r\ntext\r\n::Plain\r\n");
    ucNelgar &p = viewer(viewerPage);
    ASSERT_TRUE(p.pic->isVisible());
    EXPECT_EQ(p.img.size(), QSize(40, 20));
    EXPECT_LE(p.lstTree->x() + p.lstTree->width(), p.pic->x());
    // The picture sits right of the tree, and a pixel near its top right edge is red.
    EXPECT_EQ(p.pic->grab().toImage().pixelColor(p.pic->width() - 2, 2), QColor(Qt::red));
}


// 13 topics mark the tree as long. It stands about 2160 twips high while a topic is read, and
// grows to about 5000 while choosing.
TEST_F(Viewer, ALongTreeGrowsWhileChoosingAndShrinksWhileReading)
{
    QByteArray text;
    for (int i = 1; i <= 13; ++i)
        text += "::Topic " + QByteArray::number(i) + "\r\nline\r\n";
    testsupport::writeFile(viewerPage, text);
    ucNelgar &p = viewer(viewerPage);
    EXPECT_TRUE(p.mLongList);
    // The list control rounds its height to whole rows.
    const int row = forms::TwipsToPixels(p.lstTree->state().RowHeight) + 2;
    EXPECT_NEAR(p.lstTree->height(), forms::TwipsToPixels(2160), row);
    clickTreeRow(2);
    p.tmr_Timer();
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral("::Topic 2"));
    EXPECT_NEAR(p.lstTree->height(), forms::TwipsToPixels(5000), row);
    // The detail sits 700 twips below the tree and ends about 300 twips above the bottom.
    EXPECT_EQ(p.ucDet->y(), p.lstTree->height() + forms::TwipsToPixels(700));
    EXPECT_NEAR(p.ucDet->y() + p.ucDet->height(), p.height() - forms::TwipsToPixels(300), row);
    // A click in the detail starts the timer, and its tick shrinks the tree back without changing
    // the topic.
    QTest::mouseClick(p.ucDet->surface(), Qt::LeftButton, {}, QPoint(40, 5));
    ASSERT_TRUE(p.tmr->isActive());
    p.tmr_Timer();
    EXPECT_FALSE(p.tmr->isActive());
    EXPECT_NEAR(p.lstTree->height(), forms::TwipsToPixels(2160), row);
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral("::Topic 2"));
}

TEST_F(Viewer, FavouritesGainTheRecentFilesAndOddPagesLoad)
{
    // The favourites page gains a "Recent files" section from ClickedFiles.txt, after two blank
    // lines.
    const QString favourites = testsupport::writeFile(ProgramFolder::file(QStringLiteral("Wizards/Favr_Dirs.txt")), "::Folders\r\n/srv\r\n");
    testsupport::writeFile(ProgramFolder::file(QStringLiteral("ClickedFiles.txt")), "/srv/a.txt\r\n");
    ucNelgar &p = viewer(favourites);
    EXPECT_EQ(p.mPageText, QStringLiteral("::Folders\r\n/srv\r\n\r\n\r\n::Recent files\r\n/srv/a.txt\r\n"));
    EXPECT_EQ(p.lstTree->ListCount(), 2);
    // A missing page leaves the one shown; a UTF-16 page and a page of one huge line load.
    p.Open(lessons + QStringLiteral("/none.nlg"));
    EXPECT_EQ(p.mPageFile, favourites);
    // The FF FE UTF-16 page keeps its emoji. A single "::" line of 100000 characters still loads
    // as one topic.
    QByteArray utf16("\xff\xfe");
    const QString wide = QStringLiteral("::Заказы 😀\r\nselect 1\r\n");
    utf16.append(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    p.Open(testsupport::writeFile(lessons + QStringLiteral("/Wide.nlg"), utf16));
    ASSERT_EQ(p.lstTree->ListCount(), 1);
    EXPECT_EQ(p.lstTree->List(1).left(9), QStringLiteral("Заказы 😀"));
    p.Open(testsupport::writeFile(lessons + QStringLiteral("/Huge.nlg"), "::" + QByteArray(100000, 'x')));
    EXPECT_EQ(p.lstTree->ListCount(), 1);
}

} // namespace

#include "moc_fake_wizard.cpp"

