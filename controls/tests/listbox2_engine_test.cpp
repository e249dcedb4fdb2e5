// The list control's interactive engines without a window: the quick search and its prompt answers, the word
// under the pointer, folding and block navigation on the flag words, and the bookmark text.
#include "controls/listbox/Bookmarks.h"
#include "controls/listbox/Folding.h"
#include "controls/listbox/LineStore.h"
#include "controls/listbox/Outliner.h"
#include "controls/listbox/PointerWord.h"
#include "controls/listbox/QuickSearch.h"

#include <gtest/gtest.h>

using namespace listbox;

namespace {

// The control's keyword mark, put in front of a line's text in the fixtures below; the folding and
// pointer tests treat it as taking no width.
const QChar K(2); // keyword mark

LineStore Store(const QStringList &texts, const QList<int> &words = {})
{
    LineStore s;
    for (int i = 0; i < texts.size(); ++i)
        s.append(texts.at(i), i < words.size() ? words.at(i) : TopLevel);
    return s;
}

// Reduces search results to their line numbers, keeping list order, so a test can compare just
// which lines were found.
QList<int> Lines(const QList<SearchItem> &items)
{
    QList<int> out;
    for (const SearchItem &it : items)
        out.append(it.line);
    return out;
}

// Runs an answer as if typed at the prompt: it parses the answer, then searches with the parsed
// request. It fails the test when the answer does not parse to a search. The current line is 0, so
// no item gets the current-line prefix.
SearchOutcome Typed(const LineStore &lines, SearchLists &lists, const QString &answer, int style = StyleSQL,
                    bool noColor = false, ControlBuild build = ControlBuild::Workbench)
{
    // The second argument is 0 for every typed search; the select test below shows that other
    // values change how a leading "*" parses.
    const PromptAction a = ParsePromptAnswer(answer, 0, build);
    EXPECT_EQ(a.kind, PromptAction::Search) << answer.toStdString();
    // The five values are the lines, the style, the no-colour switch, the build and the current
    // line, in that order, as the hidden-lines test's current line of 4 shows.
    return RunQuickSearch({lines, style, noColor, build, 0}, a.request, lists);
}

// ---- quick search ----

TEST(QuickSearchEngine, PatternsListTheMatchingLines)
{
    // Numbered lines test the searches that skip a leading "N. "; the trailing comment on each
    // line is its 1-based number.
    const LineStore lines = Store({
        QStringLiteral("1. select name"),            // 1
        QStringLiteral("2. from orders o"),          // 2
        QStringLiteral("12. selection of orders"),   // 3
        QStringLiteral("where a = 1 and b = 2"),     // 4
        QStringLiteral("where a = 1"),               // 5
        QStringLiteral("exec\tdbo.DoIt"),            // 6
        QStringLiteral("execute dbo.Other"),         // 7
        QStringLiteral("b && c seen here with a"),   // 8
        QStringLiteral("9. (/+\\x/-\\) y"),          // 9
    });
    struct Case {
        const char *answer;
        QList<int> lines;
    };
    // Matching ignores case: "select" finds "select name" and "selection" but not "exec".
    const Case cases[] = {
        {"select", {1, 3}},
        {"/sel", {1, 3}},            // after the numbering, at the start
        {"\\select name", {1}},      // after the numbering, the whole text
        {"\\select", {}},
        {"orders", {2, 3}},
        {"a = 1 && b", {4}},         // both terms
        {"a = 1 || orders", {2, 3, 4, 5}},
        {"exec ", {6, 7}},           // the EXEC form: tabs as blanks, EXECUTE too
        {"/(x)", {9}},               // marks around a bracket's contents do not hide the brackets
    };
    for (const Case &c : cases) {
        SearchLists lists;
        // Each case gets a fresh SearchLists, so neither history nor earlier items carry over.
        Typed(lines, lists, QString::fromUtf8(c.answer));
        EXPECT_EQ(Lines(lists.items), c.lines) << c.answer;
    }
}

TEST(QuickSearchEngine, TwoAndOperatorsTakeTheRestAsOneTerm)
{
    const LineStore lines = Store({QStringLiteral("A B && C"), QStringLiteral("A B C"), QStringLiteral("A C")});
    SearchLists lists;
    Typed(lines, lists, QStringLiteral("a && b && c"));
    EXPECT_EQ(Lines(lists.items), QList<int>{1});
}

TEST(QuickSearchEngine, HiddenLinesAreSkippedAndItemsShowPlainText)
{
    // The third line's word carries HiddenFlag, so the search passes it over even though "totals"
    // contains the text; the other lines are found.
    const LineStore lines = Store({QStringLiteral("Total/+\\"), QStringLiteral("\x04*\x04total lines"),
                                   QStringLiteral("totals hidden"), QStringLiteral("grand total")},
                                  {33, 34, 34 | HiddenFlag, 33});
    SearchLists lists;
    // The current line is 4 here, which is why the last item carries the current-line prefix.
    const SearchOutcome o = RunQuickSearch({lines, StyleSQL, false, ControlBuild::Workbench, 4},
                                           {SearchRequest::Typed, QStringLiteral("TOTAL")}, lists);
    EXPECT_TRUE(o.found);
    EXPECT_EQ(o.action, SearchOutcome::ShowAlways);
    ASSERT_EQ(lists.items.size(), 3);
    // The first item loses its trailing open mark, showing that the list shows text with the level
    // marks taken out.
    EXPECT_EQ(lists.items.at(0).text, QStringLiteral("Total"));
    EXPECT_EQ(lists.items.at(1).text, QStringLiteral("total lines")); // cut after the icon key
    EXPECT_EQ(lists.items.at(2).text, QStringLiteral("<->  grand total")); // the current line
    EXPECT_EQ(lists.items.at(2).line, 4);
}

TEST(QuickSearchEngine, NothingFoundEmptiesTheListButStillShowsIt)
{
    const LineStore lines = Store({QStringLiteral("alpha"), QStringLiteral("beta")});
    SearchLists lists;
    // A stale item is planted to show that a failed typed search clears the list rather than
    // keeping it.
    lists.items = {{QStringLiteral("old"), 1}};
    const SearchOutcome o = Typed(lines, lists, QStringLiteral("gamma"));
    EXPECT_FALSE(o.found);
    EXPECT_TRUE(lists.items.isEmpty());
    // A typed search asks to show the list even when empty; compare the title search below, which
    // keeps and shows the earlier list instead.
    EXPECT_EQ(o.action, SearchOutcome::ShowAlways);
}

TEST(QuickSearchEngine, HistoryTakesTwoCharactersNewestFirstAtMostFifteen)
{
    const LineStore lines = Store({QStringLiteral("abc")});
    SearchLists lists;
    // One character is below the two-character minimum of the workbench build, so nothing enters
    // the history.
    Typed(lines, lists, QStringLiteral("a"));
    EXPECT_TRUE(lists.history.isEmpty());
    Typed(lines, lists, QStringLiteral("ab"));
    // The same text twice gives two entries: the history does not drop duplicates, and it stores
    // the upper-cased text.
    Typed(lines, lists, QStringLiteral("ab"));
    EXPECT_EQ(lists.history, (QStringList{QStringLiteral("AB"), QStringLiteral("AB")}));
    Typed(lines, lists, QStringLiteral("/ab")); // anchored searches stay out
    EXPECT_EQ(lists.history.size(), 2);
    // Twenty more entries push past the limit. The oldest go first: of the 22 entries made, the
    // fifteen newest, X19 down to X5, remain.
    for (int i = 0; i < 20; ++i)
        Typed(lines, lists, QStringLiteral("x%1").arg(i));
    EXPECT_EQ(lists.history.size(), HistorySize);
    EXPECT_EQ(lists.history.first(), QStringLiteral("X19"));
    EXPECT_EQ(lists.history.last(), QStringLiteral("X5"));

    // The history request searches without adding.
    lists.sWord = QStringLiteral("abc");
    // The history request searches for sWord without touching the history: the newest entry is
    // still X19 afterwards.
    RunQuickSearch({lines, StyleSQL, false, ControlBuild::Workbench, 0}, {SearchRequest::History}, lists);
    EXPECT_EQ(lists.history.first(), QStringLiteral("X19"));
    EXPECT_EQ(Lines(lists.items), QList<int>{1});
    // The word request searches for the same sWord but also records it, upper-cased, as the newest
    // history entry.
    RunQuickSearch({lines, StyleSQL, false, ControlBuild::Workbench, 0}, {SearchRequest::Word}, lists);
    EXPECT_EQ(lists.history.first(), QStringLiteral("ABC"));
}

TEST(QuickSearchEngine, SecondTriesDropOwnerAndQuotesAndRetypeTheLayout)
{
    const LineStore lines = Store({QStringLiteral("Orders"), QStringLiteral("select 1")});
    struct Case {
        QString answer;
        bool noColor;
        QList<int> lines;
    };
    // The owner prefix and quotes are tried away only with the no-colour switch on. Retyping the
    // layout works with it off.
    const Case cases[] = {
        {QStringLiteral("dbo.orders"), true, {1}},
        {QStringLiteral("dbo.orders"), false, {}},
        {QStringLiteral("'orders'"), true, {1}},
        {QStringLiteral("ыудусе"), false, {2}}, // "select" typed on the Cyrillic layout
        {QStringLiteral("dbo.orders || x"), true, {}}, // the OR form has no second tries
    };
    for (const Case &c : cases) {
        SearchLists lists;
        Typed(lines, lists, c.answer, StyleSQL, c.noColor);
        EXPECT_EQ(Lines(lists.items), c.lines) << c.answer.toStdString();
    }
}

TEST(QuickSearchEngine, TitleSearchWantsTheColonsAtTheStart)
{
    // In the grid style the title request lists lines whose text starts with "::" after any
    // leading blanks; "ab::c" has the colons mid-line and is left out.
    const LineStore lines = Store({QStringLiteral("::Title"), QStringLiteral(" ::Second"), QStringLiteral("ab::c")});
    SearchLists lists;
    RunQuickSearch({lines, StyleGrid, false, ControlBuild::Workbench, 0}, {SearchRequest::Title}, lists);
    EXPECT_EQ(Lines(lists.items), (QList<int>{1, 2}));

    // Nothing new found: the list of the earlier search is shown again.
    const LineStore none = Store({QStringLiteral("x")});
    SearchLists kept;
    kept.items = {{QStringLiteral("earlier"), 1}};
    // With no new match the earlier items are left in place and the outcome asks to show the list
    // only if it has items.
    const SearchOutcome o
        = RunQuickSearch({none, StyleGrid, false, ControlBuild::Workbench, 0}, {SearchRequest::Title}, kept);
    EXPECT_EQ(o.action, SearchOutcome::ShowIfItems);
    EXPECT_EQ(kept.items.size(), 1);
}

TEST(QuickSearchEngine, OccurrenceRequestFindsWholeWordsAndStoresTheWord)
{
    const LineStore lines = Store({
        QStringLiteral("x = Total + 1"),
        QStringLiteral("Totals = 2"),
        QStringLiteral("call(Total)"),
        K + QStringLiteral("PROCEDURE") + QStringLiteral(" Total"),
        QStringLiteral("subtotal"),
    });
    SearchLists lists;
    // A trailing "(" is stripped and the word upper-cased before the whole-word search.
    lists.sWord = QStringLiteral("total("); // a trailing delimiter goes
    RunQuickSearch({lines, StyleVB, false, ControlBuild::Workbench, 0}, {SearchRequest::Occurrence}, lists);
    EXPECT_EQ(lists.sWord, QStringLiteral("TOTAL"));
    // Whole-word matching takes "Total" inside "call(Total)" and after the keyword-marked
    // PROCEDURE, but not "Totals" or "subtotal".
    EXPECT_EQ(Lines(lists.items), (QList<int>{1, 3, 4}));
    EXPECT_EQ(lists.history.first(), QStringLiteral("TOTAL"));

    // Oracle mode lists the procedure headers too; the filter keeps those that name the word.
    const LineStore ora = Store({K + QStringLiteral("PROCEDURE Load"), K + QStringLiteral("FUNCTION Total"),
                                 QStringLiteral("v := Total;")});
    SearchLists l2;
    l2.sWord = QStringLiteral("total");
    RunQuickSearch({ora, StyleOra, false, ControlBuild::Workbench, 0}, {SearchRequest::Occurrence}, l2);
    EXPECT_EQ(Lines(l2.items), (QList<int>{2, 3}));
}

TEST(QuickSearchEngine, DeclarationRequestListsDeclarationLines)
{
    // VB declaration lines start with Private, Dim or Static, indented or not; "Sub", an
    // assignment and "ReDim" are not listed.
    const LineStore lines = Store({
        QStringLiteral("Private mCount As Long"),
        QStringLiteral("Sub Go()"),
        QStringLiteral("    Dim i As Long"), // indented declarations count
        QStringLiteral("Dim j"),
        QStringLiteral("    Static k"),
        QStringLiteral("    i = i + 1"),
        QStringLiteral("    ReDim a(3)"),
    });
    SearchLists lists;
    const SearchOutcome o
        = RunQuickSearch({lines, StyleVB, false, ControlBuild::Workbench, 0}, {SearchRequest::Declaration}, lists);
    EXPECT_EQ(Lines(lists.items), (QList<int>{1, 3, 4, 5}));
    EXPECT_EQ(o.action, SearchOutcome::ShowAlways);
    // Unlike the occurrence request, the declaration request leaves the history alone.
    EXPECT_TRUE(lists.history.isEmpty());
}

TEST(QuickSearchEngine, ProcedureFormInOracleMode)
{
    const LineStore lines = Store({K + QStringLiteral("PROCEDURE a"), QStringLiteral("x"),
                                   K + QStringLiteral("FUNCTION b"), QStringLiteral("procedure text")});
    SearchLists lists;
    Typed(lines, lists, QStringLiteral("/p"), StyleOra);
    EXPECT_EQ(Lines(lists.items), (QList<int>{1, 3}));
    SearchLists sql;
    // The same answer in the SQL style lists nothing at all.
    Typed(lines, sql, QStringLiteral("/p"), StyleSQL);
    EXPECT_TRUE(sql.items.isEmpty());
}

TEST(QuickSearchEngine, SelectFormsAskToSelectTheFoundLines)
{
    const LineStore lines = Store({QStringLiteral("a.txt"), QStringLiteral("b.sql")});
    // The second argument decides what a bare or non-matching star means: "*" with 1 selects all,
    // "*x" with -1 clears all. With 1, "*.txt" becomes a search whose outcome asks to select the
    // listed lines.
    const PromptAction all = ParsePromptAnswer(QStringLiteral("*"), 1, ControlBuild::Workbench);
    EXPECT_EQ(all.kind, PromptAction::SelectAll);
    const PromptAction none = ParsePromptAnswer(QStringLiteral("*x"), -1, ControlBuild::Workbench);
    EXPECT_EQ(none.kind, PromptAction::ClearAll);
    const PromptAction some = ParsePromptAnswer(QStringLiteral("*.txt"), 1, ControlBuild::Workbench);
    ASSERT_EQ(some.kind, PromptAction::Search);
    SearchLists lists;
    const SearchOutcome o = RunQuickSearch({lines, StyleText, false, ControlBuild::Workbench, 0}, some.request, lists);
    EXPECT_EQ(o.action, SearchOutcome::SelectListed);
    EXPECT_EQ(Lines(lists.items), QList<int>{1});
}

TEST(QuickSearchEngine, PromptAnswers)
{
    struct Case {
        QString answer;
        ControlBuild build;
        PromptAction::Kind kind;
        int line;
        QString text;
        bool start, end;
    };
    // Cases run in workbench builds unless noted. "?" then digits means go to line only in the
    // workbench build. "?x15" and a lone "?" stay searches. A leading "/" sets the start anchor,
    // "\\" sets both anchors, and the rest is upper-cased. "/" alone and an empty answer do
    // nothing.
    const Case cases[] = {
        {QStringLiteral("?15"), ControlBuild::Workbench, PromptAction::GoToLine, 15, {}, false, false},
        {QStringLiteral("?x15"), ControlBuild::Workbench, PromptAction::Search, 0, QStringLiteral("?X15"), false, false},
        {QStringLiteral("?"), ControlBuild::Workbench, PromptAction::Search, 0, QStringLiteral("?"), false, false},
        {QStringLiteral("/Ab"), ControlBuild::Workbench, PromptAction::Search, 0, QStringLiteral("AB"), true, false},
        {QStringLiteral("\\Ab"), ControlBuild::Workbench, PromptAction::Search, 0, QStringLiteral("AB"), true, true},
        {QStringLiteral("/"), ControlBuild::Workbench, PromptAction::Nothing, 0, {}, false, false},
        {QString(), ControlBuild::Workbench, PromptAction::Nothing, 0, {}, false, false},
        {QStringLiteral("?15"), ControlBuild::HelpViewer, PromptAction::Search, 0, QStringLiteral("?15"), false, false},
    };
    for (const Case &c : cases) {
        const PromptAction a = ParsePromptAnswer(c.answer, 0, c.build);
        EXPECT_EQ(a.kind, c.kind) << c.answer.toStdString();
        EXPECT_EQ(a.line, c.line) << c.answer.toStdString();
        // Request fields are only checked for searches; line is checked for every kind, so
        // non-jump cases expect 0.
        if (a.kind == PromptAction::Search) {
            EXPECT_EQ(a.request.text, c.text);
            EXPECT_EQ(a.request.startAnchor, c.start);
            EXPECT_EQ(a.request.endAnchor, c.end);
        }
    }
    // The prompt names the line-number form only for the workbench build.
    EXPECT_EQ(QuickSearchPrompt(ControlBuild::Workbench),
              QStringLiteral("Type SubString for Quick Search\r\nor ?NN - Line number"));
    EXPECT_EQ(QuickSearchPrompt(ControlBuild::WizardLibrary), QStringLiteral("Type SubString for Quick Search"));
}

TEST(QuickSearchEngine, ReducedBuildsSearchPlainly)
{
    // The same lines run through each reduced build. The workbench results above show each of
    // these answers finding a line there.
    const LineStore lines = Store({QStringLiteral("exec\tx"), QStringLiteral("Orders"), QStringLiteral("select")});
    SearchLists lists;
    // SearchLists is reused across these calls; each typed search still replaces the items.
    Typed(lines, lists, QStringLiteral("exec "), StyleSQL, false, ControlBuild::CommandLibrary);
    EXPECT_TRUE(lists.items.isEmpty()); // no EXEC form: the tab stays a tab
    Typed(lines, lists, QStringLiteral("dbo.orders"), StyleSQL, true, ControlBuild::CommandLibrary);
    EXPECT_TRUE(lists.items.isEmpty()); // no second tries
    Typed(lines, lists, QStringLiteral("ыудусе"), StyleSQL, false, ControlBuild::HelpViewer);
    EXPECT_TRUE(lists.items.isEmpty());
    SearchLists h;
    // The help viewer needs three characters before it records history, one more than the
    // workbench.
    Typed(lines, h, QStringLiteral("or"), StyleSQL, false, ControlBuild::HelpViewer);
    EXPECT_TRUE(h.history.isEmpty()); // three characters at least
    Typed(lines, h, QStringLiteral("ord"), StyleSQL, false, ControlBuild::HelpViewer);
    EXPECT_EQ(h.history, QStringList{QStringLiteral("ORD")});
}

// ---- word under the pointer ----

// 100 twips a character; the pointer on character k of a line.
double OnChar(int k)
{
    // Assuming text starts at x = 240, character k (counting from 1) spans 240 + 100(k-1) to 240 +
    // 100k, and this returns its middle. For k = 11 that gives 1290, the middle of character 11.
    return 240 + 100 * k - 50;
}

PointerWord WordAt(const LineStore &lines, int line, int k, int style = StyleVB, int hsc = 0)
{
    // Every character is 100 wide, matching OnChar; the 240 passed here is the same start offset
    // that OnChar assumes.
    PointerWordInput in{lines, line, OnChar(k), 240, hsc, style, [](const QString &t) { return 100.0 * t.size(); }};
    return WordAtPointer(in);
}

TEST(PointerWordRules, WordsMembersAndPrefixes)
{
    const LineStore lines = Store({
        QStringLiteral("x = obj.Method(1)"),   // 1
        QStringLiteral("y = a.b.c"),           // 2
        QStringLiteral("With rs"),             // 3
        QStringLiteral("    .Name = 1"),       // 4
        QStringLiteral("Me.Caption = s"),      // 5
        QStringLiteral("x { y"),               // 6
        QStringLiteral("select @Id from t"),   // 7
        K + QStringLiteral("If x GoTo done"),  // 8
    });
    struct Case {
        int line, k, style;
        const char *word, *shortWord, *next;
    };
    const Case cases[] = {
        {1, 11, StyleVB, "obj.Method", "Method", "("}, // on Method
        {1, 6, StyleVB, "obj", "obj", "."},            // on obj
        {2, 9, StyleVB, "b.c", "c", ""},               // on c: one dot is crossed
        {4, 7, StyleVB, "rs.Name", "Name", " "},       // the With block's object
        {5, 5, StyleVB, "Caption", "Caption", " "},    // "Me." goes
        {6, 3, StyleVB, "{", "{", " "},
        {7, 9, StyleSQL, "@Id", "@Id", " "},
        {7, 9, StyleVB, "Id", "Id", " "},
        {8, 2, StyleVB, "If", "If", " "},              // the keyword mark takes no place
    };
    for (const Case &c : cases) {
        const PointerWord w = WordAt(lines, c.line, c.k, c.style);
        EXPECT_EQ(w.word, QString::fromUtf8(c.word)) << c.line << ":" << c.k;
        // shortWord and next are only checked when the result is usable; an empty next in a case
        // means next is not checked.
        if (w.usable()) {
            EXPECT_EQ(w.shortWord, QString::fromUtf8(c.shortWord)) << c.line << ":" << c.k;
            if (*c.next)
                EXPECT_EQ(w.next, QString::fromUtf8(c.next)) << c.line << ":" << c.k;
        }
    }
    // The keyword-marked "If x GoTo done" line sets gotoLabel when the pointer is on "If"; an
    // ordinary line does not.
    EXPECT_TRUE(WordAt(lines, 8, 2).gotoLabel);
    EXPECT_FALSE(WordAt(lines, 1, 3).gotoLabel);

    // One letter is no word; a pointer past the end finds none.
    EXPECT_FALSE(WordAt(lines, 1, 1).usable());
    EXPECT_TRUE(WordAt(lines, 1, 40).word.isEmpty());
}

TEST(PointerWordRules, LevelCountsTheMarksBeforeThePointer)
{
    // The line's word gives level 35 at the start. The marks take no width, so the shown text is
    // "aa bb cc dd". k = 4, 7 and 10 fall on bb, cc and dd, after one open, two opens, and two
    // opens and a close: 36, 37, 36.
    const LineStore lines = Store({QStringLiteral("aa /+\\bb /+\\cc /-\\dd")}, {35});
    EXPECT_EQ(WordAt(lines, 1, 1).level, 35);
    EXPECT_EQ(WordAt(lines, 1, 4).level, 36);
    EXPECT_EQ(WordAt(lines, 1, 7).level, 37);
    EXPECT_EQ(WordAt(lines, 1, 10).level, 36);
    EXPECT_EQ(WordAt(lines, 1, 10).word, QStringLiteral("dd"));
    // Marks between letters take no place: the letters make one word.
    // Marks before the pointer are taken out; one after it still ends the word.
    const LineStore joined = Store({QStringLiteral("ab/+\\cd")}, {33});
    // k = 3 lands on "c", after the mark, and the result joins the letters into "abcd". k = 1
    // lands on "a", before it, and stops at "ab".
    EXPECT_EQ(WordAt(joined, 1, 3).word, QStringLiteral("abcd"));
    EXPECT_EQ(WordAt(joined, 1, 1).word, QStringLiteral("ab"));
}

TEST(PointerWordRules, ScrolledRowsCountFromTheFirstShownCharacter)
{
    const LineStore lines = Store({QStringLiteral("abcdef ghijk")});
    // Five characters scrolled out: the first shown character is "f".
    const PointerWord w = WordAt(lines, 1, 4, StyleVB, 5);
    EXPECT_EQ(w.word, QStringLiteral("ghijk"));
}

// ---- folding ----

// Five lines: a procedure header opening a block, two body lines, a closing line and a top-level line.
LineStore FiveLines()
{
    return Store({QStringLiteral("Sub A()/+\\"), QStringLiteral("x = 1"), QStringLiteral("y = 2"),
                  QStringLiteral("End Sub/-\\"), QStringLiteral("z = 3")},
                 {33, 34, 34, 34, 33});
}

QList<int> Words(const LineStore &s)
{
    QList<int> out;
    for (int i = 1; i <= s.count(); ++i)
        out.append(s.word(i));
    return out;
}

// Short names for the fold flags, so the expected word lists stay readable.
const int H = HiddenFlag;
const int Head = FoldFlag | HeadFlag;

TEST(FoldingOps, CollapseHereFoldsTheBlockAroundTheClick)
{
    LineStore s = FiveLines();
    EXPECT_EQ(Collapse(s, 3, CollapseHere, 34), CollapseResult::Changed);
    EXPECT_EQ(Words(s), (QList<int>{33 | H | Head, 34 | H, 34 | H, 34 | FoldFlag, 33}));
    // Stepping through visible lines goes from 1 straight to 4, so the two body lines no longer
    // show.
    EXPECT_EQ(s.nextVisible(0), 1);
    EXPECT_EQ(s.nextVisible(1), 4);
    EXPECT_TRUE(CanExpand(s, 1));
    EXPECT_TRUE(ExpandBlock(s, 1));
    EXPECT_EQ(Words(s), (QList<int>{33, 34, 34, 34, 33}));
    EXPECT_FALSE(CanExpand(s, 1));
}

TEST(FoldingOps, CollapseChecksAndRefusals)
{
    LineStore s = FiveLines();
    EXPECT_EQ(Collapse(s, 3, CollapseHere, 33), CollapseResult::TooSmall);
    // The trailing true only tests: it returns Usable where a real call would fold, and the final
    // check on s shows nothing changed.
    EXPECT_EQ(Collapse(s, 3, CollapseHere, 34, true), CollapseResult::Usable);
    EXPECT_EQ(Collapse(s, 3, CollapseHere, 33, true), CollapseResult::TooSmall);
    EXPECT_EQ(Collapse(s, 1, CollapseHere, 34), CollapseResult::Nothing);
    EXPECT_EQ(Collapse(s, 5, CollapseHere, 34), CollapseResult::Nothing);
    // A click right of an open mark: the target lies above the line's own level, start and end meet.
    LineStore t = Store({QStringLiteral("a"), QStringLiteral("If x Then/+\\"), QStringLiteral("y"),
                         QStringLiteral("End If/-\\"), QStringLiteral("b")},
                        {33, 33, 34, 34, 33});
    EXPECT_EQ(Collapse(t, 2, CollapseHere, 34), CollapseResult::Nothing);
    EXPECT_EQ(Words(t), (QList<int>{33, 33, 34, 34, 33}));
    EXPECT_EQ(Words(s), (QList<int>{33, 34, 34, 34, 33}));
}

TEST(FoldingOps, CollapseOnColourLevelAndLogicalCollapse)
{
    LineStore s = FiveLines();
    EXPECT_EQ(Collapse(s, 3, CollapseColorLevel, 34), CollapseResult::Changed);
    EXPECT_EQ(Words(s), (QList<int>{33 | Head, 34 | H, 34 | H, 34, 33 | FoldFlag}));

    LineStore l = Store({QStringLiteral("top"), QStringLiteral("inner"), K + QStringLiteral("SELECT x"),
                         QStringLiteral("more"), QStringLiteral("top2"), QStringLiteral("last")},
                        {33, 34, 34, 35, 33, 34});
    EXPECT_EQ(Collapse(l, 2, CollapseLogical, 0), CollapseResult::Changed);
    EXPECT_EQ(Words(l), (QList<int>{33 | Head, 34 | H, 34 | Head, 35 | H, 33, 34 | FoldFlag}));
}

TEST(FoldingOps, SelectionFoldsResetAndFilter)
{
    const int Sel = SelectedFlag;
    LineStore s = Store({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                         QStringLiteral("5")},
                        {33 | Sel, 33 | Sel, 34 | Sel, 33, 33 | Sel});
    EXPECT_TRUE(CollapseSelected(s));
    EXPECT_EQ(Words(s), (QList<int>{33 | Head, 33 | H, 34 | H, 33, 33}));
    ResetFolds(s);
    EXPECT_EQ(Words(s), (QList<int>{33, 33, 34, 33, 33}));

    LineStore f = Store({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                        {33, 33 | Sel, 33, 34});
    FilterSelected(f);
    EXPECT_EQ(Words(f), (QList<int>{33, 33 | Sel, 33 | H, 34 | H}));
    LineStore one = Store({QStringLiteral("only")}, {33 | Sel});
    // A single selected line is not enough to fold: the call returns false.
    EXPECT_FALSE(CollapseSelected(one));
}

TEST(FoldingOps, BlockBoundariesLabelsAndBack)
{
    // 1 Sub / 2 If (opens) / 3 body / 4 End If (closes) / 5 tail / 6 End Sub / 7 next
    const LineStore s = Store({QStringLiteral("Sub A/+\\"), QStringLiteral("  If x Then/+\\"), QStringLiteral("    y"),
                               QStringLiteral("  End If/-\\"), QStringLiteral("  z"), QStringLiteral("End Sub/-\\"),
                               QStringLiteral("w")},
                              {33, 34, 35, 35, 34, 34, 33});
    // From inside the If body at its level (35): the close of End If returns to 34.
    EXPECT_EQ(BlockDownLine(s, 3, 35), 4);
    // At the procedure level (34): down to the close that returns to it, past the If's open mark.
    EXPECT_EQ(BlockDownLine(s, 1, 34), 4);
    EXPECT_EQ(BlockDownLine(s, 4, 34), 6);
    // From the last line nothing lies below, and the result is one past the line count.
    EXPECT_EQ(BlockDownLine(s, 7, 34), 8); // past the end: nothing to move to
    // Up stops at an open mark that raises the level to one above the click level.
    EXPECT_EQ(BlockUpLine(s, 3, 34), 2);
    EXPECT_EQ(BlockUpLine(s, 5, 34), 4);
    EXPECT_EQ(BlockUpLine(s, 2, 34), 1);
    // Down's open test looks at marks after the first one of a line: here an open that a close follows at once.
    const LineStore two = Store({QStringLiteral("a"), QStringLiteral("If a Then/+\\ y/+\\/-\\ z"),
                                 QStringLiteral("b"), QStringLiteral("c")},
                                {34, 34, 35, 35});
    EXPECT_EQ(BlockDownLine(two, 1, 34), 2);

    const LineStore labels = Store({QStringLiteral("start:"), QStringLiteral("x"), QStringLiteral("Done: y"),
                                    QStringLiteral("done: z")},
                                   {33 | H, 33, 33 | H, 33});
    // Labels match without regard to case, whether written as a whole "start:" line or as "Done:"
    // before other text.
    EXPECT_EQ(LabelLine(labels, QStringLiteral("start")), 1); // line 1 even when hidden
    EXPECT_EQ(LabelLine(labels, QStringLiteral("DONE")), 4);  // hidden line 3 is passed over
    EXPECT_EQ(LabelLine(labels, QStringLiteral("none")), 0);
    EXPECT_EQ(BackLine(labels, 3), 4);
    EXPECT_EQ(BackLine(labels, 2), 2);
}

TEST(FoldingOps, ProcedureNamesAndDeclarations)
{
    const LineStore s = Store({
        QStringLiteral("Dim m As New clsReader"),
        QStringLiteral("Dim arr() As String ' list"),
        QStringLiteral("Const LIMIT = 5"),
        QStringLiteral("Set r = New clsRow: x = 1"),
        QStringLiteral("m.Load"),
    });
    // A name declared "As New clsReader", or set from "New clsRow", resolves to the upper-cased
    // class plus the member. "Me." is dropped, a bare name is kept, and an unknown object is only
    // upper-cased.
    EXPECT_EQ(ResolveProcedure(s, 5, QStringLiteral("m.Load")), QStringLiteral("CLSREADER.Load"));
    EXPECT_EQ(ResolveProcedure(s, 5, QStringLiteral("r.Fill")), QStringLiteral("CLSROW.Fill"));
    EXPECT_EQ(ResolveProcedure(s, 5, QStringLiteral("Me.Load")), QStringLiteral("Load"));
    EXPECT_EQ(ResolveProcedure(s, 5, QStringLiteral("Load")), QStringLiteral("Load"));
    EXPECT_EQ(ResolveProcedure(s, 5, QStringLiteral("q.Go")), QStringLiteral("Q.Go"));

    const DeclarationResult arr = FindDeclaration(s, 5, QStringLiteral("arr"), QStringLiteral("("), StyleVB, false);
    EXPECT_EQ(arr.line, 2);
    EXPECT_EQ(FindDeclaration(s, 5, QStringLiteral("limit"), QStringLiteral(" "), StyleVB, false).line, 3);
    const DeclarationResult none = FindDeclaration(s, 5, QStringLiteral("other.x"), QStringLiteral(" "), StyleVB, false);
    EXPECT_EQ(none.line, 0);
    // With no declaration found, hostWord carries the part before the dot, upper-cased, after a
    // leading blank.
    EXPECT_EQ(none.hostWord, QStringLiteral(" OTHER"));
    const DeclarationResult sql = FindDeclaration(s, 5, QStringLiteral("arr.x"), QStringLiteral("("), StyleSQL, false);
    EXPECT_EQ(sql.line, 0);
    EXPECT_EQ(sql.hostWord, QStringLiteral(" arr()")); // not upper-cased, the part before the dot, with "()"
    // The other builds look in every style.
    EXPECT_EQ(FindDeclaration(s, 5, QStringLiteral("arr"), QStringLiteral("("), StyleSQL, true).line, 2);
    // A word that is only a member, with nothing before the dot, sets the nothing flag.
    EXPECT_TRUE(FindDeclaration(s, 5, QStringLiteral(".x"), QStringLiteral(" "), StyleVB, false).nothing);
}

TEST(FoldingOps, MarkWalkTreatsAdjacentMarksAsWritten)
{
    int last = 0;
    // Both callbacks record the level they are given in `last`, so each check sees the final level
    // the walk reports.
    const MarkWalkTests t{[&last](int v) {
                              last = v;
                              return false;
                          },
                          [&last](int v, int, int) {
                              last = v;
                              return false;
                          }};
    // Starting at 34, a close written directly before an open is skipped, leaving 35. The reverse
    // order, open then close, gives 33.
    MarkWalk(QStringLiteral("a/-\\/+\\b"), 34, t); // the close before an open does not count
    EXPECT_EQ(last, 35);
    MarkWalk(QStringLiteral("a/+\\/-\\b"), 34, t); // the open before a close does not count
    EXPECT_EQ(last, 33);
    const auto width = [](const QString &x) { return 100.0 * x.size(); };
    // The marks take no width, so x = 590 falls on "d", inside the open, at 35. x = 790 falls on
    // "f", after the close, back at 34.
    EXPECT_EQ(ClickLevel(QStringLiteral("ab/+\\cd/-\\ef"), 34, 240 + 350, 240, width), 35);
    EXPECT_EQ(ClickLevel(QStringLiteral("ab/+\\cd/-\\ef"), 34, 240 + 550, 240, width), 34);
}

// ---- bookmarks ----

TEST(BookmarkText, EntriesAreUniqueNewestFirstAndCut)
{
    // Adding the same number and text again leaves a single entry. Each entry is the number, \x01,
    // the text and \x02.
    QString b = AddBookmark(QString(), 12, QStringLiteral("twelve"));
    b = AddBookmark(b, 12, QStringLiteral("twelve"));
    EXPECT_EQ(b, QStringLiteral("12\x01twelve\x02"));
    b = AddBookmark(b, 40, QStringLiteral("forty"));
    // A new entry goes in front of the older ones.
    EXPECT_EQ(b, QStringLiteral("40\x01" "forty\x02" "12\x01twelve\x02"));
    // An entry whose text ends another entry is not cut out of it.
    QString c = AddBookmark(QString(), 112, QStringLiteral("x"));
    c = AddBookmark(c, 12, QStringLiteral("x"));
    // Entry "12" is added after "112", whose text ends the same way; both entries survive.
    EXPECT_EQ(c, QStringLiteral("12\x01x\x02") + QStringLiteral("112\x01x\x02"));

    // Beyond 800 characters the list keeps the whole entries that end within the first 600.
    QString big;
    // Each entry here is 44 characters: a two-digit number, one separator, forty letters and one
    // terminator.
    int cuts = 0;
    for (int i = 10; i < 60; ++i) {
        const QString before = big;
        big = AddBookmark(big, i, QString(40, QChar(u'a' + i % 26)));
        EXPECT_LE(big.size(), BookmarkLimit);
        // A cut comes only when one more entry would pass the limit. Eighteen entries make 792, so
        // the nineteenth (836) cuts the list to the new entry plus older whole entries: thirteen
        // in all, 572 characters, the most that fit in 600.
        if (before.size() + 44 > BookmarkLimit) {
            ++cuts;
            EXPECT_LE(big.size(), BookmarkKeep);
            // Every entry has the same length, so a length divisible by 44 shows no entry was cut
            // through.
            EXPECT_EQ(big.size() % 44, 0); // whole entries only
            EXPECT_TRUE(big.startsWith(QString::number(i) + QChar(1)));
        }
    }
    // After a cut the list grows from 13 entries back to 18 before the next cut, so fifty adds cut
    // more than once.
    EXPECT_GE(cuts, 2);
}

TEST(BookmarkText, EntriesFindTheirLinesWithinThirtyLines)
{
    QStringList texts;
    for (int i = 1; i <= 100; ++i)
        texts << QStringLiteral("line %1").arg(i);
    const QString b = AddBookmark(AddBookmark(QString(), 20, QStringLiteral("line 20")), 60, QStringLiteral("line 60"));

    QStringList five = texts;
    for (int i = 0; i < 5; ++i)
        five.prepend(QStringLiteral("new"));
    const QList<SearchItem> moved = LocateBookmarks(b, Store(five));
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved.at(0), (SearchItem{QStringLiteral("line 60"), 65}));
    EXPECT_EQ(moved.at(1), (SearchItem{QStringLiteral("line 20"), 25}));

    QStringList forty = texts;
    for (int i = 0; i < 40; ++i)
        forty.prepend(QStringLiteral("new"));
    // With forty lines added the texts lie beyond the search distance, and the stored number is
    // returned unchanged.
    EXPECT_EQ(LocateBookmarks(b, Store(forty)).at(1).line, 20); // too far: the old number stays

    QStringList up = texts.mid(10); // ten lines gone above
    EXPECT_EQ(LocateBookmarks(b, Store(up)).at(1).line, 10);
    // An entry with no terminator after its separator gives no result.
    EXPECT_TRUE(LocateBookmarks(QStringLiteral("1\x01"), Store(texts)).isEmpty());
}

} // namespace
