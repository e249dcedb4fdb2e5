// The pure rules behind the editor's search, navigation, bookmarks, tag help and statement map.
#include "controls/editor/Bookmarks.h"
#include "controls/editor/ColourMarks.h"
#include "controls/editor/Navigation.h"
#include "controls/editor/QuickSearchEngine.h"
#include "controls/editor/StatementMap.h"
#include "controls/editor/TagAssist.h"
#include "platform/text/TextHelpers.h"

#include <gtest/gtest.h>
#include <QSet>
#include <random>

using namespace editor;
using vb::Chr;

namespace {

// Line separator for the expected quick-info text.
const QString CrLf = QStringLiteral("\r\n");

// Stores a word as a keyword-coloured span. The search treats PROCEDURE and FUNCTION lines stored
// this way as headings.
QString kw(const QString &word)
{
    return ClassMark(1) + word + EndMark();
}

// Lines given as stored text (with marks); the plain text is the stored text without them.
struct Lines {
    // Text as the editor stores it, with colour marks. hidden holds the 1-based numbers of hidden
    // lines.
    QStringList stored;
    QSet<int> hidden;
    // The lambdas capture this, so the Lines object must outlive the view. Each lambda turns the
    // 1-based line number k into index k - 1.
    SearchLines view() const
    {
        SearchLines l;
        l.count = int(stored.size());
        l.plain = [this](int k) { return StripMarks(stored.at(k - 1)); };
        l.stored = [this](int k) { return stored.at(k - 1); };
        l.hidden = [this](int k) { return hidden.contains(k); };
        return l;
    }
};

struct Listed {
    QStringList texts;
    QList<int> lines;
};

// Parses the text, finishes the query and runs it over all lines. cur is the caret line, menu the
// menu line and whole asks for whole words.
Listed search(const Lines &lines, const QString &text, bool logical = false, int cur = 0, int menu = 0,
              bool whole = false)
{
    SearchQuery q = SearchQuery::parse(text, logical);
    q.finish();
    Listed out;
    for (const SearchEntry &e : RunQuickSearch(q, lines.view(), cur, menu, whole)) {
        out.texts << e.text;
        out.lines << e.line;
    }
    return out;
}

LineReader reader(const QStringList &lines)
{
    return [lines](int k) { return k >= 1 && k <= lines.size() ? lines.at(k - 1) : QString(); };
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Quick search

TEST(EditorQuickSearch, OperatorsAssignmentsAndExecute)
{
    const Lines text{{QStringLiteral("a b"), QStringLiteral("a only"), QStringLiteral("b only"), QStringLiteral("c"),
                      QStringLiteral("x = 1"), QStringLiteral("x"), QStringLiteral("y = x"), QStringLiteral("x*= 2"),
                      QStringLiteral("exec p"), QStringLiteral("execute p"), QStringLiteral(" && a")}};
    struct Case {
        const char *what;
        QString find;
        QList<int> lines;
    };
    const Case cases[] = {
        {"AND needs both", QStringLiteral("a && b"), {1}},
        {"OR needs either", QStringLiteral("A || b"), {1, 2, 3, 11}},
        {"an operator at position 1 is text", QStringLiteral(" && a"), {11}},
        {"x= wants an assignment", QStringLiteral("x="), {5, 7, 8}},
        {"a star keeps the =", QStringLiteral("x*="), {8}},
        {"EXEC also finds EXECUTE", QStringLiteral("EXEC "), {9, 10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(search(text, c.find).lines, c.lines) << c.what;
}

TEST(EditorQuickSearch, CaretLineMenuLineAndHiddenLines)
{
    Lines text{{QStringLiteral("a::b"), QStringLiteral("plain"), QStringLiteral("c::"), QStringLiteral("d::")}};
    text.hidden = {4};
    const Listed l = search(text, QStringLiteral("::"), false, 2, 3);
    EXPECT_EQ(l.lines, (QList<int>{1, 2, 3}));
    // The caret line is listed although it does not match, marked with "<->  ". The menu line is
    // marked with "(-)  ".
    EXPECT_EQ(l.texts, (QStringList{QStringLiteral("a::b"), QStringLiteral("<->  plain"), QStringLiteral("(-)  c::")}));
}

TEST(EditorQuickSearch, WholeWords)
{
    const Lines text{{QStringLiteral("userid = 1"), QStringLiteral("id2"), QStringLiteral("f(id, 2)"),
                      QStringLiteral("id"), QStringLiteral("xid id")}};
    EXPECT_EQ(search(text, QStringLiteral("id"), false, 0, 0, true).lines, (QList<int>{3, 4, 5}));
    EXPECT_EQ(search(text, QStringLiteral("id"), false, 0, 0, false).lines, (QList<int>{1, 2, 3, 4, 5}));
    struct Case {
        QString text;
        QString word;
        int at;
    };
    // The result is the 1-based position of the first whole-word hit, or 0 when there is none. In
    // "USERID ID" that is 8. "." and "[" end a word, and a following letter joins it, as "IDID"
    // shows.
    const Case cases[] = {{QStringLiteral("USERID ID"), QStringLiteral("ID"), 8},
                          {QStringLiteral("[ID]"), QStringLiteral("ID"), 2},
                          {QStringLiteral("IDID"), QStringLiteral("ID"), 0},
                          {QStringLiteral("ПРИВЕТ.ID"), QStringLiteral("ID"), 8},
                          {QString(), QStringLiteral("ID"), 0}};
    for (const Case &c : cases)
        EXPECT_EQ(WholeWordAt(c.text, c.word), c.at) << c.text.toStdString();
}

TEST(EditorQuickSearch, LogicalSearchKeepsHeadingsWithHits)
{
    const Lines text{{kw(QStringLiteral("PROCEDURE")) + QStringLiteral(" p1"), QStringLiteral("select total"),
                      kw(QStringLiteral("PROCEDURE")) + QStringLiteral(" p2"), QStringLiteral("select other"),
                      kw(QStringLiteral("FUNCTION")) + QStringLiteral(" f3"), QStringLiteral("set total = 1"),
                      QStringLiteral("procedure without a mark")}};
    const Listed l = search(text, QStringLiteral("total"), true, 4);
    EXPECT_EQ(l.lines, (QList<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(l.texts.at(2), QStringLiteral("<->  select other"));
    // Without the caret line among them, p2's heading goes too.
    EXPECT_EQ(search(text, QStringLiteral("total"), true, 7).lines, (QList<int>{1, 2, 5, 6, 7}));
    // A search for a path-like text keeps every context line.
    EXPECT_EQ(search(text, QStringLiteral("/nothing"), true).lines, (QList<int>{1, 3, 5}));
}

TEST(EditorQuickSearch, ALetterOfTheHeadingCodeListsEveryHeading)
{
    const Lines text{{kw(QStringLiteral("PROCEDURE")) + QStringLiteral(" p"), QStringLiteral("select 1"),
                      kw(QStringLiteral("FUNCTION")) + QStringLiteral(" g"), QStringLiteral("from t")}};
    EXPECT_EQ(search(text, QStringLiteral("f")).lines, (QList<int>{1, 3, 4}));
    // An empty text gives mode 2, and the text is then supplied through answer before finish.
    SearchQuery empty = SearchQuery::parse(QString(), false);
    EXPECT_EQ(empty.mode, 2);
    empty.answer(QStringLiteral("a && b"));
    empty.finish();
    EXPECT_FALSE(empty.hasOperator);
    // The answered text is upper-cased, and its "&&" is not taken as an operator.
    EXPECT_EQ(empty.s, QStringLiteral("A && B"));
}

// ---------------------------------------------------------------------------------------------------------------
// Bookmarks

TEST(EditorBookmarks, EntriesFollowTheirLineWithin30Lines)
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    const QString list = QStringLiteral("50") + Chr(1) + QStringLiteral("line 55") + Chr(2) // moved down 5
        + QStringLiteral("90") + Chr(1) + QStringLiteral("line 130") + Chr(2)                 // moved 40: not found
        + QStringLiteral("100") + Chr(1) + QStringLiteral("line 80") + Chr(2)                 // moved up 20
        + QStringLiteral("broken") + Chr(2) + QStringLiteral("250") + Chr(1) + QStringLiteral("line 199") + Chr(2);
    const std::vector<BookmarkEntry> e = ListBookmarks(list, 200, reader(lines));
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].line, 55);
    EXPECT_EQ(e[1].line, 90);
    EXPECT_EQ(e[1].text, QStringLiteral("line 130"));
    EXPECT_EQ(e[2].line, 80);
    EXPECT_EQ(e[3].line, 250); // beyond the text and more than 30 lines away
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation rules

TEST(EditorNavigationRules, ProcedureQualifiedByTheClassOfItsObject)
{
    const QStringList lines = {QStringLiteral("Dim rs As New ADODB.Recordset"), QStringLiteral("Set cn = dbConn"),
                               QStringLiteral("Dim x As New Foo.Bar, y ' note"),
                               QStringLiteral("Set obj = New Lib.Thing ' made here"),
                               QStringLiteral("' Dim z As New Hidden.Class"), QStringLiteral("Dim late As New Late.One")};
    struct Case {
        QString find;
        int last;
        QString expected;
    };
    // With Me, with a bare leading dot or with no object at all, only the member is passed. An
    // object with no class found is passed upper-cased with the member, as z and late show.
    const Case cases[] = {
        {QStringLiteral("Me.Refresh"), 6, QStringLiteral("Refresh")},
        {QStringLiteral(".Refresh"), 6, QStringLiteral("Refresh")},
        {QStringLiteral("Refresh"), 6, QStringLiteral("Refresh")},
        {QStringLiteral("rs.Open"), 6, QStringLiteral("ADODB.RECORDSET.Open")},
        {QStringLiteral("cn.Execute"), 6, QStringLiteral("DBCONN.Execute")},
        {QStringLiteral("x.Go"), 6, QStringLiteral("FOO.BAR.Go")},
        {QStringLiteral("obj.Go"), 6, QStringLiteral("LIB.THING.Go")},
        {QStringLiteral("z.Go"), 6, QStringLiteral("Z.Go")},
        {QStringLiteral("late.Go"), 5, QStringLiteral("LATE.Go")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QualifyProcedure(c.find, c.last, reader(lines)), c.expected) << c.find.toStdString();
}

TEST(EditorNavigationRules, DeclarationLinesLeaveTheCommentOut)
{
    const QStringList lines = {QStringLiteral("' Dim x As Long"),    QStringLiteral("Sub f(y As Long)"),
                               QStringLiteral("Const k = 3"),        QStringLiteral("Dim arr() As String"),
                               QStringLiteral("Dim x As Long ' counter"), QStringLiteral("Dim w As Long")};
    struct Case {
        QString word;
        bool call;
        int last;
        int line;
    };
    const Case cases[] = {
        {QStringLiteral("x"), false, 19, 5},   {QStringLiteral("y"), false, 19, 2},
        {QStringLiteral("k"), false, 19, 3},   {QStringLiteral("arr"), true, 19, 4},
        {QStringLiteral("arr"), false, 19, 0}, {QStringLiteral("w"), false, 5, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindDeclaration(c.word, c.call, c.last, reader(lines)), c.line) << c.word.toStdString();
}

TEST(EditorNavigationRules, QuickInfoText)
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("  line %1").arg(i);
    const QString head = QStringLiteral("Current line number: 10") + CrLf;
    QString shortText = QuickInfoText(200, 10, false, reader(lines));
    EXPECT_TRUE(shortText.startsWith(head + QStringLiteral("line 1") + CrLf));
    EXPECT_TRUE(shortText.endsWith(QStringLiteral("line 28") + CrLf + CrLf + QStringLiteral("******************") + CrLf));
    // From line 31 on the lines before the caret follow, untrimmed, from 70 lines above.
    const QString deep = QuickInfoText(200, 150, false, reader(lines));
    EXPECT_TRUE(deep.contains(QStringLiteral("******************") + CrLf + QStringLiteral("  line 80") + CrLf));
    EXPECT_TRUE(deep.endsWith(QStringLiteral("  line 150") + CrLf));
    // With bOra the PROCEDURE heading above is put in front.
    lines[39] = QStringLiteral("PROCEDURE p IS");
    const QString ora = QuickInfoText(200, 150, true, reader(lines));
    // The heading comes first, then the line after it, then "...", then the lines from 80 on.
    EXPECT_TRUE(ora.contains(QStringLiteral("******************") + CrLf + QStringLiteral("PROCEDURE p IS") + CrLf
                             + QStringLiteral("  line 41") + CrLf + QStringLiteral("...") + CrLf + QStringLiteral("  line 80")));
}

// ---------------------------------------------------------------------------------------------------------------
// Tag parts and the template

TEST(EditorTagParts, NameAttributesAndTheEnd)
{
    struct Case {
        QString tag;
        QString parts;
        QString name;
    };
    // Blanks after "<" are dropped and quoted values keep their blanks. A line break or tab inside
    // the tag separates parts like a blank. Attributes without a value are kept, and so is the
    // "/>" ending. name receives the "<" with the tag name.
    const Case cases[] = {
        {QStringLiteral("<a href=x>"), QStringLiteral("<a\r\nhref=x\r\n>\r\n"), QStringLiteral("<a")},
        {QStringLiteral("< img\tsrc = \"a b.png\"  alt='it''s' />"),
         QStringLiteral("<img\r\nsrc=\"a b.png\"\r\nalt='it''s'\r\n/>\r\n"), QStringLiteral("<img")},
        {QStringLiteral("<td\r\nalign=center width=5>"), QStringLiteral("<td\r\nalign=center\r\nwidth=5\r\n>\r\n"),
         QStringLiteral("<td")},
        {QStringLiteral("<input disabled checked>"), QStringLiteral("<input\r\ndisabled\r\nchecked\r\n>\r\n"),
         QStringLiteral("<input")},
        {QStringLiteral("<b>"), QStringLiteral("<b\r\n>\r\n"), QStringLiteral("<b")},
    };
    for (const Case &c : cases) {
        QString name;
        EXPECT_EQ(TagParts(c.tag, &name), c.parts) << c.tag.toStdString();
        EXPECT_EQ(name, c.name);
    }
}

TEST(EditorTagParts, TemplateDescription)
{
    // "href " comes back without its blank, and the description has no final line break. "<i" does
    // not match "<IMG", and an empty template gives an empty description.
    const QString tmpl = QStringLiteral("{\r\n<A  \r\nhref \r\ntarget\r\n>\r\n{\r\n<IMG\r\nsrc\r\n>\r\n{\r\n<BR");
    EXPECT_EQ(TemplateDescription(tmpl, QStringLiteral("<a")), QStringLiteral("<A\r\nhref\r\ntarget\r\n>"));
    EXPECT_EQ(TemplateDescription(tmpl, QStringLiteral("<img")), QStringLiteral("<IMG\r\nsrc\r\n>"));
    EXPECT_EQ(TemplateDescription(tmpl, QStringLiteral("<i")), QString());
    EXPECT_EQ(TemplateDescription(QString(), QStringLiteral("<a")), QString());
}

// ---------------------------------------------------------------------------------------------------------------
// Statement map

namespace {

// The map built the plain way: a comma-less group rewrites its inner level over everything after it.
QString referenceMap(const QString &text)
{
    // v holds one level per character, or -1 for a comma and -2 for "=". open holds, for each
    // unclosed "(", its 1-based position, made negative once a comma appears in that group. For
    // "(a)" the a is lowered from 1 to 0, giving "000". For "(a,b)" the result is "01,10".
    std::vector<int> v; // -1 ",", -2 "="
    std::vector<qsizetype> open;
    int d = 0;
    bool comma = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('(')) {
            v.push_back(d++);
            open.push_back(qsizetype(v.size()));
        } else if (c == QLatin1Char(')')) {
            // A ")" with nothing open is written as level 0 and changes nothing else.
            if (d == 0) {
                v.push_back(0);
                continue;
            }
            v.push_back(--d);
            const qsizetype p = open.back();
            open.pop_back();
            // In a comma-less group, every entry from the group's start onward that is one level
            // deeper is lowered by one.
            if (p > 0)
                for (size_t i = size_t(p); i < v.size(); ++i)
                    if (v[i] == d + 1)
                        v[i] = d;
        } else if (c == QLatin1Char(',')) {
            v.push_back(-1);
            comma = true;
            if (!open.empty() && open.back() > 0)
                open.back() = -open.back();
        } else if (c == QLatin1Char('=')) {
            // An "=" is written as "=" until a comma has appeared anywhere earlier in the text;
            // after that it gets the current level.
            v.push_back(comma ? d : -2);
        } else {
            v.push_back(d);
        }
    }
    QString out;
    for (int x : v)
        out += x == -1 ? QChar(u',') : x == -2 ? QChar(u'=') : x <= 9 ? QChar(u'0' + x) : QChar(char16_t(u'A' + x - 10));
    return out;
}

} // namespace

TEST(EditorStatementMap3, MatchesThePlainRewriteOnRandomNesting)
{
    // The fixed seed keeps the 400 rounds the same on every run. The alphabet has three "(" to two
    // ")", which gives deep and unclosed nesting.
    std::mt19937 rng(7);
    const QString alphabet = QStringLiteral("((()),x=");
    for (int round = 0; round < 400; ++round) {
        QString text;
        const int n = int(rng() % 60);
        for (int i = 0; i < n; ++i)
            text += alphabet.at(int(rng() % alphabet.size()));
        QString copy = text;
        EXPECT_EQ(GetStatementMap(copy), referenceMap(text)) << text.toStdString();
    }
}

TEST(EditorStatementMap3, DeepNestingKeepsOnePositionPerCharacter)
{
    // 60 levels (beyond the 40 the old stack held), the innermost with a comma.
    QString text = QString(60, QLatin1Char('(')) + QStringLiteral("a, b") + QString(60, QLatin1Char(')'));
    const QString copy = text;
    const QString map = GetStatementMap(text);
    ASSERT_EQ(map.size(), copy.size());
    EXPECT_EQ(map, referenceMap(copy));
    // The comma group keeps its level (60, a letter sorting above the digits); every comma-less group around it
    // is no level of its own, so its bracket comes down to level 0.
    EXPECT_EQ(map.at(60), QChar(char16_t(u'A' + 50)));
    EXPECT_GT(map.at(60), QChar(u'9'));
    EXPECT_EQ(map.at(59), QChar(u'0'));
    EXPECT_EQ(map.at(0), QChar(u'0'));
}
