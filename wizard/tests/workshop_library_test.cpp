// The workshop's searches and its rewrites of the script library, without a window.
#include "platform/text/TextFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "wizard/service/LibraryEdit.h"
#include "wizard/service/WorkshopSearch.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace orvane::workshop;
using Status = RewriteResult::Status;
using Mode = LibraryChange::Mode;

namespace {

// Two hundred blanks stand between a title's caption and its label, so in the test titles the
// label's brace sits far past the start of the line. The ShowItem case "Short{PLAIN}" shows that a
// label near the start is not read as one.
const QString pad(200, QLatin1Char(' '));

// A title line as the tree shows it: caption, 200 blanks, the label.
QString title(const QString &caption, const QString &label = {})
{
    // An empty label gives the bare caption, as for a section title. Otherwise the label follows
    // the padding, so title("Alpha", "{ALPHA}") is 5 + 200 + 7 = 212 characters long.
    return label.isEmpty() ? caption : caption + pad + label;
}

// Every item edge case the tests probe sits in this text. GAMMA quotes "{ALPHA}" inside its
// script, EMPTY has no lines before the next label, and LAST ends the whole text with a CRLF.
const QString kCode = QStringLiteral(
    "{ALPHA}\r\nSelect 1\r\nfrom Orders\r\n"
    "{BETA}\r\nFIND: invoice ledger\r\nPrint \"hello\"\r\n"
    "{GAMMA}\r\nx = \"{ALPHA}\"\r\n"
    "{EMPTY}\r\n"
    "{LAST}\r\nlast words\r\n");

// The searches refer to these titles by index. Index 0 has no label, 1 is a section, 3 is a "++"
// sub-title, 5 names a label that kCode lacks, and 6 has "!" after its label.
const QStringList kTitles = {
    QStringLiteral("Colour table"),
    title("Section"),
    title("Alpha", "{ALPHA}"),
    title("++Beta", "{BETA}"),
    title("Gamma", "{GAMMA}"),
    title("Ghost", "{GHOST}"),
    title("Last", "{LAST}!"),
};

TEST(WorkshopItemText, ItemsRunToTheNextLabelLine)
{
    struct Case {
        QString label;
        QString text;
        bool found;
    } cases[] = {
        {"{ALPHA}", "Select 1\r\nfrom Orders", true},
        {"{BETA}", "FIND: invoice ledger\r\nPrint \"hello\"", true},
        {"{GAMMA}", "x = \"{ALPHA}\"", true},
        {"{EMPTY}", "", true},
        {"{LAST}", "last words\r\n", true},
        {"{GHOST}", "", false},
    };
    // ItemText runs from the line after the label up to the next label line and drops the line end
    // before it, so ALPHA gives "Select 1\r\nfrom Orders". LAST keeps its trailing "\r\n" because
    // no label follows it. An unknown label gives "" and a negative FindLabelLine.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(ItemText(kCode, c.label), c.text);
        EXPECT_EQ(FindLabelLine(kCode, c.label) >= 0, c.found);
    }
    // The label quoted inside GAMMA's script is not ALPHA's item.
    EXPECT_EQ(FindLabelLine(kCode, "{ALPHA}"), 0);
}

// The search is trimmed before its length is checked, so "  s  " counts as one character. A
// one-character search finds nothing even when it is everywhere, as "e" is.
TEST(WorkshopSearch, LibrarySearchNarrowsToTitlesWhoseItemsHoldTheText)
{
    struct Case {
        QString search;
        QStringList found;
    } cases[] = {
        {"s", {}},                                 // one character does nothing
        {"  s  ", {}},                             // nor one between blanks
        {"orders", {kTitles[2]}},                  // blind to case
        {"  ORDERS ", {kTitles[2]}},               // trimmed
        {"ledger", {kTitles[3]}},                  // the FIND: line counts; a sub-title is found
        {"ALPHA", {kTitles[4]}},                   // only the item that quotes it, never a title's label
        {"nothing like it", {}},
        {"words", {kTitles[6]}},                   // the last item, label with "!"
        {"e", {}},
    };
    // Each expected list keeps kTitles' order. Titles without a label, and GHOST, whose label has
    // no item, never appear.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        EXPECT_EQ(SearchLibrary(kTitles, kCode, c.search), c.found);
    }
    // Two characters found in several items keep the tree's order.
    EXPECT_EQ(SearchLibrary(kTitles, kCode, "RD"), (QStringList{kTitles[2], kTitles[6]}));
}

TEST(WorkshopSearch, TitleLabelNeedsTheBraceFarEnoughAndANonEmptyName)
{
    // These cases fit a rule that the brace's index must reach the second argument. In "Short{A}"
    // the brace is at 5, below 9, so there is no label. In "+Cap{K}!" it is at 4, which reaches 1,
    // so the label is "{K}". In "{K}" it is at 0, below 1, so there is none. Blanks inside the
    // braces are trimmed without changing case. An empty name or a missing "}" gives an empty
    // string.
    EXPECT_EQ(TitleLabel("Short{A}", 9), QString());
    EXPECT_EQ(TitleLabel(title("X", "{ a b }"), 9), "{a b}");
    EXPECT_EQ(TitleLabel(title("X", "{}"), 9), QString());
    EXPECT_EQ(TitleLabel(title("X", "{OPEN"), 9), QString());
    EXPECT_EQ(TitleLabel("+Cap{K}!", 1), "{K}");
    EXPECT_EQ(TitleLabel("{K}", 1), QString());
}

// Each hit pairs a line with the offset where that line starts. "bxbx" starts at 5 after "a x\r\n"
// but at 4 after "a x\n", and a line with two matches is listed once. In the emoji case "2" is at
// index 1 of its line, and 1 + 10 lands between the emoji's two UTF-16 units, so the cut is
// widened to 12 and keeps the whole emoji.
TEST(WorkshopSearch, ScriptSearchListsEachLineOnceWithItsOffset)
{
    struct Case {
        QString script;
        QString search;
        QList<FindHit> hits;
    } cases[] = {
        {"a x\r\nbxbx\r\n", "X", {{"a x", 0}, {"bxbx", 5}}},
        {"a x\nbxbx\n", "x", {{"a x", 0}, {"bxbx", 4}}},       // editor text with lone LF
        {"one\rtwo x", "X", {{"two x", 4}}},                    // CR-only line ends
        {"abc", "", {}},
        {"", "a", {}},
        {"abc", "zz", {}},
        {"Привет мир 😀 мир", "МИР", {{"Привет мир 😀 мир", 0}}},
        {"ab\r\n1234567890😀x", "2", {{"1234567890😀", 4}}},         // the cut does not split the emoji
        // a last line without a line end: up to 10 characters from the match, then listed again
        {"head\r\n0123456789abcdefXyzXuvwxyz0123456789X", "x",
         {{"0123456789abcdefXyzXuvwxyz", 6}, {"0123456789abcdefXyzXuvwxyz0123456789X", 6}}},
        {" lead ", " ", {{" lead ", 0}}},                      // untrimmed, one character is enough
    };
    // Comparing whole QLists checks order, line text and offsets together.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        EXPECT_EQ(SearchScript(c.script, c.search), c.hits);
    }
}

TEST(WorkshopSearch, HugeInputStaysLinear)
{
    // There are fifty lines of 100,000 'a' each, and the count 50 confirms one hit per line, not
    // one per match.
    const QString line = QString(100000, QLatin1Char('a')) + "\r\n";
    QString script;
    for (int i = 0; i < 50; ++i)
        script += line;
    EXPECT_EQ(SearchScript(script, "a").size(), 50);
    QString code;
    QStringList titles;
    // Twenty thousand items, each with its own title. Only the last body holds "body 19999", since
    // "body 1999" also occurs, in item 1999, but is followed by a line end there.
    for (int i = 0; i < 20000; ++i) {
        const QString label = QStringLiteral("{I%1}").arg(i);
        code += label + "\r\nbody " + QString::number(i) + "\r\n";
        titles << title("T", label);
    }
    EXPECT_EQ(SearchLibrary(titles, code, "body 19999"), QStringList{titles.last()});
}

TEST(WorkshopOpenItem, EditorGetsTheItemOrItsFile)
{
    // PLAIN is plain lines, FOUND starts with a lower-case "find:" line, EXE wraps a "File:" line
    // with trailing blanks in an EXEC block, and FILE is the last item with no final line end.
    const QString code = QStringLiteral(
        "{PLAIN}\r\nline 1\r\nline 2\r\n"
        "{FOUND}\r\nfind: words\r\nshown\r\n"
        "{EXE}\r\nEXEC{\r\nFile:run me.txt  \r\n}\r\n"
        "{FILE}\r\nFILE:last.txt");
    struct Case {
        QString label;
        bool inPlace;
        QString text;
        QString fileName;
    } cases[] = {
        {"{PLAIN}", false, "line 1\r\nline 2", ""},
        {"{FOUND}", false, "shown", ""},
        {"{EXE}", false, "EXEC{\r\nFile:run me.txt  \r\n}", "run me.txt"},
        {"{EXE}", true, "EXEC{\r\nFile:run me.txt  \r\n}", ""},
        {"{FILE}", false, "FILE:last.txt", "last.txt"},
        {"{NONE}", false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        // The title carries the label after the padding, so OpenItem finds the item from the
        // tree's own line. The inPlace flag clears fileName for EXE, leaving its block text to be
        // edited in the library.
        const OpenedItem item = OpenItem(code, title("Cap", c.label), c.inPlace);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ(item.fileName, c.fileName);
        // The length always equals the text shown. For FOUND it leaves out the "find:" line.
        EXPECT_EQ(item.length, c.text.size());
        // The range always starts at the first character shown, so saving in place splices it back.
        if (!c.text.isEmpty())
            EXPECT_EQ(code.mid(item.start, item.length), c.text);
        else
            EXPECT_EQ(item.start, 0);
    }
    // NewScriptSkeleton has no trailing line end. The window tests expect the editor to hold
    // exactly this for a new script when temp.txt is short.
    EXPECT_EQ(NewScriptSkeleton(), "Form{\r\n}\r\nCode{\r\n}");
}

// The header is three title lines: "+" is depth one, "++" a sub-title, and SUB is flagged "!". The
// body follows with three items, SUB's having two lines.
const QString kLib = QStringLiteral(
    "+Main{MAIN}\r\n"
    "++Sub{SUB}!\r\n"
    "+Other{OTHER}\r\n"
    "{MAIN}\r\nmain code\r\n"
    "{SUB}\r\nsub 1\r\nsub 2\r\n"
    "{OTHER}\r\nother\r\n");

// Every added item gets the caption "New one" and the file "n.txt". The over flag puts the new
// title before the selected one rather than after it. The exe flag makes an EXEC block and a "!"
// title.
LibraryChange add(const QString &at, const QString &name, bool over = false, bool exe = false)
{
    LibraryChange c;
    c.mode = Mode::Add;
    c.selectedLabel = at;
    c.name = name;
    c.caption = "New one";
    c.file = "n.txt";
    c.over = over;
    c.executable = exe;
    return c;
}

LibraryChange del(const QString &at)
{
    LibraryChange c;
    c.mode = Mode::Delete;
    c.selectedLabel = at;
    return c;
}

LibraryChange ren(const QString &at, const QString &caption)
{
    LibraryChange c;
    c.mode = Mode::Rename;
    c.selectedLabel = at;
    c.newCaption = caption;
    return c;
}

TEST(WorkshopRewrite, AddDeleteRenameRewriteTheLibrary)
{
    // This is kLib's body. Adds and renames leave it as it is, so the expected texts are built on
    // it.
    const QString tail = "{MAIN}\r\nmain code\r\n{SUB}\r\nsub 1\r\nsub 2\r\n{OTHER}\r\nother\r\n";
    struct Case {
        const char *what;
        QString library;
        LibraryChange change;
        Status status;
        QString text;
    } cases[] = {
        {"add under a sub-title keeps its depth", kLib, add("{SUB}", " nu "), Status::Rewritten,
         "+Main{MAIN}\r\n++Sub{SUB}!\r\n++New one{NU}\r\n+Other{OTHER}\r\n" + tail + "\r\n{NU}\r\nFile:n.txt\r\n"},
        {"add over", kLib, add("{main}", "nu", true), Status::Rewritten,
         "+New one{NU}\r\n+Main{MAIN}\r\n++Sub{SUB}!\r\n+Other{OTHER}\r\n" + tail + "\r\n{NU}\r\nFile:n.txt\r\n"},
        {"add executable", kLib, add("{OTHER}", "nu", false, true), Status::Rewritten,
         "+Main{MAIN}\r\n++Sub{SUB}!\r\n+Other{OTHER}\r\n+New one{NU}!\r\n" + tail
             + "\r\n{NU}\r\nEXEC{\r\nFile:n.txt\r\n}\r\n"},
        {"add a label a title holds", kLib, add("{MAIN}", "other"), Status::Duplicate, ""},
        {"add a label only the body holds", kLib + "{HIDDEN}\r\nx\r\n", add("{MAIN}", "hidden"), Status::Duplicate, ""},
        {"add a name with braces", kLib, add("{MAIN}", "a}b"), Status::Unchanged, ""},
        {"add to a one-line body", "+Main{MAIN}\r\n{MAIN}", add("{MAIN}", "nu"), Status::Unchanged, ""},
        {"delete the sub-title and its item", kLib, del("{SUB}"), Status::Rewritten,
         "+Main{MAIN}\r\n+Other{OTHER}\r\n{MAIN}\r\nmain code\r\n{OTHER}\r\nother\r\n"},
        {"delete the first item", kLib, del("{MAIN}"), Status::Rewritten,
         "++Sub{SUB}!\r\n+Other{OTHER}\r\n{SUB}\r\nsub 1\r\nsub 2\r\n{OTHER}\r\nother\r\n"},
        {"delete removes the first of two items with one label", kLib + "{OTHER}\r\nsecond\r\n", del("{OTHER}"),
         Status::Rewritten,
         "+Main{MAIN}\r\n++Sub{SUB}!\r\n{MAIN}\r\nmain code\r\n{SUB}\r\nsub 1\r\nsub 2\r\n{OTHER}\r\nsecond\r\n"},
        {"delete an unknown title", kLib, del("{NOPE}"), Status::NotFound, ""},
        {"delete from a one-line body", "+Main{MAIN}\r\n{MAIN}\r\n", del("{MAIN}"), Status::Unchanged, ""},
        {"rename keeps label and !", kLib, ren("{SUB}", "Renamed \"q\" ; ]"), Status::Rewritten,
         "+Main{MAIN}\r\n++Renamed \"q\" ; ]{SUB}!\r\n+Other{OTHER}\r\n" + tail},
        {"rename to one character", kLib, ren("{SUB}", "x"), Status::Unchanged, ""},
        {"rename with CR-only line ends", QString(kLib).replace("\r\n", "\r"), ren("{MAIN}", "M2"), Status::Rewritten,
         "+M2{MAIN}\r\n++Sub{SUB}!\r\n+Other{OTHER}\r\n" + tail},
    };
    // Only Rewritten results are compared by text. The other statuses carry no text the test
    // relies on.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RewriteResult r = RewriteLibrary(c.library, c.change);
        EXPECT_EQ(r.status, c.status);
        if (c.status == Status::Rewritten)
            EXPECT_EQ(r.text, c.text);
    }
    // dup.key holds the clashing label as stored, upper-cased, so the message names "{OTHER}"
    // though the name typed was "other".
    const RewriteResult dup = RewriteLibrary(kLib, add("{MAIN}", "other"));
    EXPECT_EQ(DuplicateMessage(dup.key), "Item with {OTHER} name already exists. Use another name.");
}

TEST(WorkshopRewrite, FileIsRewrittenWholeOrLeftAsItWas)
{
    const QString folder = testsupport::freshFolder("lib");
    const QString path = folder + "/LibCode.txt";
    QString error;
    // The file does not exist yet. The edit fails with a message and must not create the library.
    EXPECT_EQ(EditLibraryFile(path, del("{SUB}"), &error).status, Status::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));

    testsupport::writeFile(path, kLib.toUtf8());
    EXPECT_EQ(EditLibraryFile(path, del("{SUB}"), &error).status, Status::Rewritten);
    EXPECT_EQ(textfiles::GetFileText(path), "+Main{MAIN}\r\n+Other{OTHER}\r\n{MAIN}\r\nmain code\r\n{OTHER}\r\nother\r\n");
}

// Deleting the last of 100,000 items is checked against the whole text, so any loss or duplication
// anywhere in the 20 MB shows.
TEST(WorkshopRewrite, BigLibraryLosesNothing)
{
    const int kBig = 100000;
    // About 20 MB: 100,000 items under a header of as many titles.
    QString header, body;
    for (int i = 0; i < kBig; ++i) {
        header.append(QStringLiteral("+Title %1{I%1}\r\n").arg(i));
        body.append(QStringLiteral("{I%1}\r\n").arg(i));
        body.append(QString(180, QLatin1Char('x')));
        body.append(QStringLiteral("\r\n"));
    }
    const QString path = testsupport::freshFolder("lib") + "/LibCode.txt";
    testsupport::writeFile(path, (header + body).toUtf8());
    QString error;
    ASSERT_EQ(EditLibraryFile(path, del(QStringLiteral("{I%1}").arg(kBig - 1)), &error).status, Status::Rewritten) << error.toStdString();
    const QString after = textfiles::GetFileText(path);
    // "+Title 99999" starts the header's last line, so header.left(cut) drops just that title.
    // body.left(...) likewise drops everything from the last item's label to the end.
    const qsizetype cut = header.lastIndexOf(QStringLiteral("+Title %1").arg(kBig - 1));
    EXPECT_EQ(after, header.left(cut) + body.left(body.lastIndexOf(QStringLiteral("{I%1}").arg(kBig - 1))));
}

TEST(WorkshopRewrite, AFolderThatRefusesTheNewFileKeepsTheOldLibrary)
{
    const QString folder = testsupport::freshFolder("lib");
    const QString path = folder + "/LibCode.txt";
    testsupport::writeFile(path, kLib.toUtf8());
    QString error;
    // A folder that refuses the new file keeps the old library and says why.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    error.clear();
    const RewriteResult refused = EditLibraryFile(path, ren("{MAIN}", "Other name"), &error);
    // Permissions are restored before any check, so a failed expectation or the skip still leaves
    // the folder removable.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (refused.status == Status::Rewritten)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(refused.status, Status::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(textfiles::GetFileText(path), kLib);
}

} // namespace

#include "wizard/service/WorkshopRules.h"

namespace {

TEST(WorkshopShowItem, DoubleClickShowsRunsOrOpensTheColourTable)
{
    // FOUND's "find:" line is hidden, TPL holds a form block, and LATEFILE has "FILE:" only
    // mid-line. FILE is the last item and keeps its trailing CRLF.
    const QString code = QStringLiteral(
        "{PLAIN}\r\nfind: hidden words\r\nshown\r\n"
        "{TPL}\r\nForm{\r\n}\r\n"
        "{LATEFILE}\r\n-- a comment that is long enough FILE:x.txt\r\n"
        "{FILE}\r\nFile:s.kvz\r\n");
    using Action = ShownItem::Action;
    struct Case {
        int line;
        QString title;
        Action action;
        bool askRun;
        QString text;
        QString file;
    } cases[] = {
        {1, "     Using QBColor function", Action::ColourTable, false, "", ""},
        {0, "     Using QBColor function", Action::Nothing, false, "", ""},
        {2, "Section", Action::Nothing, false, "", ""},
        {3, "Short{PLAIN}", Action::Nothing, false, "", ""},             // the label must stand 10 or more in
        {3, title("Plain", "{PLAIN}"), Action::Show, false, "shown", ""},
        {4, title("Tpl", "{TPL}!"), Action::Show, true, "Form{\r\n}", ""},
        {4, title("Tpl", "{TPL}"), Action::Show, false, "Form{\r\n}", ""},
        {5, title("Late", "{LATEFILE}"), Action::Show, false, "-- a comment that is long enough FILE:x.txt", ""},
        {6, title("File", "{FILE}!"), Action::Show, false, "File:s.kvz\r\n", "s.kvz"},
        {7, title("Ghost", "{GHOST}"), Action::Nothing, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.trimmed().toStdString());
        const ShownItem shown = ShowItem(code, c.line, c.title);
        EXPECT_EQ(shown.action, c.action);
        EXPECT_EQ(shown.askRun, c.askRun);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.fileName, c.file);
    }
}

TEST(WorkshopRules, F1WordAroundTheCaret)
{
    struct Case {
        QString text;
        qsizetype caret;
        QString word;
    } cases[] = {
        {"x = Mid(a, 1)", 8, "MID"},   // right after the bracket
        {"x = Mid(a, 1)", 7, "MID"},   // right before it
        {"x = Mid(a, 1)", 5, "MID"},   // inside the word
        {"x = Mid(a, 1)", 3, ""},      // on a blank
        {"Len", 0, "LEN"},             // caret at the start
        {"Len", 3, "LEN"},
        {"my_var2", 7, "VAR2"},         // an underscore ends the word
        {"$abc", 4, "ABC"},
        {"Привет1", 7, "1"},             // letters outside A to Z end it
        {"", 0, ""},
        {"((Left(", 7, "LEFT"},         // only one bracket is stepped over
        {"x((", 3, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(F1Word(c.text, c.caret), c.word);
    }
}

TEST(WorkshopRules, TopicAndLinkLines)
{
    const QString help = "::Functions\r\n[Len] length\r\nMid( see [mid]\r\n[MID] again\r\n";
    EXPECT_EQ(TopicLine(help, "MID"), 3);
    EXPECT_EQ(TopicLine(help, "LEN"), 2);
    EXPECT_EQ(TopicLine(help, "NONE"), 0);
    EXPECT_EQ(TopicLine(help, ""), 0);
    EXPECT_EQ(TopicLine("a\nb\n[X]", "x"), 3);

    // "<HREF=" must open the line, in any case. The target is what stands between it and the
    // closing ">". A leading blank or a missing ">" gives "".
    EXPECT_EQ(LinkTarget("<href=https://example.org/a>"), "https://example.org/a");
    EXPECT_EQ(LinkTarget("<HREF=>"), "");             // ">" before the eighth character
    EXPECT_EQ(LinkTarget("<HREF=a>"), "a");
    EXPECT_EQ(LinkTarget(" <HREF=abc>"), "");
    EXPECT_EQ(LinkTarget("<HREF=no end"), "");
}

TEST(WorkshopRules, CaretLineAndLineStart)
{
    const QString crlf = "ab\r\ncd\r\nef";
    const QString lf = "ab\ncd\nef";
    EXPECT_EQ(CaretLine(crlf, 0), 0);
    EXPECT_EQ(CaretLine(crlf, 2), 1);   // end of line 1
    EXPECT_EQ(CaretLine(crlf, 4), 2);   // start of line 2
    EXPECT_EQ(CaretLine(crlf, 10), 3);
    EXPECT_EQ(CaretLine(lf, 2), 1);
    EXPECT_EQ(CaretLine(lf, 3), 2);
    EXPECT_EQ(CaretLine("a\rb", 2), 2);
    EXPECT_EQ(CaretLine(lf, 999), 3);

    EXPECT_EQ(LineStart(lf, 1), 0);
    EXPECT_EQ(LineStart(lf, 2), 3);
    EXPECT_EQ(LineStart(crlf, 3), 8);
    EXPECT_EQ(LineStart(lf, 9), lf.size());
}

TEST(WorkshopRules, SplitterSnapsAndFontSwitches)
{
    struct Case {
        int height;
        int delta;
        bool changed;
        int upper;
    } cases[] = {
        {4560, -1, true, 1000}, {4560, -3000, true, 1000}, {4560, 1, true, 5700},
        {1000, -5, false, 1000}, {5700, 7, false, 5700}, {4560, 0, false, 4560},
    };
    for (const Case &c : cases) {
        const SplitLayout l = SplitterStep(420, c.height, 8200, c.delta);
        EXPECT_EQ(l.changed, c.changed);
        EXPECT_EQ(l.upperHeight, c.upper);
        // The lower pane starts 100 below the upper one and loses 550 more for the form's bottom.
        // For upper 1000 the lower top is 1520 and its height 8200 − 420 − 1000 − 550 = 6230.
        EXPECT_EQ(l.lowerTop, 420 + c.upper + 100);
        EXPECT_EQ(l.lowerHeight, 8200 - 420 - c.upper - 550);
    }
    // Only 10 steps up to 12; any other size, as 11 shows, goes back to 10.
    EXPECT_EQ(NextEditorFontSize(10), 12);
    EXPECT_EQ(NextEditorFontSize(12), 10);
    EXPECT_EQ(NextEditorFontSize(11), 10);
}

} // namespace

namespace {

TEST(WorkshopTitles, HeaderLinesBecomeTitlesThatTheSearchAndEditorRead)
{
    struct Case {
        QString header;
        QString text;
        int level;
        bool sub;
    } cases[] = {
        {"+Section", "Section", 34, false},
        {"+ Orders {ord}", "Orders " + pad + "{ORD}", 34, false},
        {"++Sub{Ab c}!", "Sub" + pad + "{AB C}!", 35, true},
        {"+{NOCAP}", "{NOCAP}", 34, false},   // a "{" first is no label
        {"+++Deep \"q\" ; ] ..{x}", "Deep \"q\" ; ] .." + pad + "{X}", 36, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        const TitleEntry t = TitleFor(c.header);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.level, c.level);
        EXPECT_EQ(t.subItem, c.sub);
    }
    // A title line the tree builds leads search, display and editing to its item.
    const QString code = "{AB C}\r\nselect 1\r\n{ORD}\r\nx\r\n";
    const QString line = TitleFor("++Sub{Ab c}!").text;
    // The colour-table title has no label and its item text is never searched, so only the
    // sub-title is found.
    EXPECT_EQ(SearchLibrary({ColourTableTitle(), line}, code, "select"), QStringList{line});
    EXPECT_EQ(OpenItem(code, line, true).text, "select 1");
    EXPECT_EQ(ShowItem(code, 1, ColourTableTitle()).action, ShownItem::Action::ColourTable);
}

TEST(WorkshopTitles, EditedItemIsSplicedBackInPlace)
{
    const QString code = "{A}\r\nFIND: words\r\nold\r\n{B}\r\nb\r\n";
    // OpenItem in place leaves out the "FIND:" line, so start points at "old" and saving keeps the
    // search words.
    const OpenedItem item = OpenItem(code, title("A", "{A}"), true);
    EXPECT_EQ(item.text, "old");
    EXPECT_EQ(SpliceItem(code, item.start, item.length, "new\r\nlines"),
              "{A}\r\nFIND: words\r\nnew\r\nlines\r\n{B}\r\nb\r\n");
    // A start past the end appends the new text. ResultFileName gives "temp.txt" for an empty name
    // or "*.txt" and trims any other name.
    EXPECT_EQ(SpliceItem("abc", 5, 3, "x"), "abcx");
    EXPECT_EQ(ResultFileName(""), "temp.txt");
    EXPECT_EQ(ResultFileName("*.txt"), "temp.txt");
    EXPECT_EQ(ResultFileName(" mine.txt "), "mine.txt");
}

} // namespace
