// Tag and bracket assistance on a real control: the selection between brackets, around a tag or an element, the
// closing tag, and the tag dialog with the template description and the host's folder.
#include "controls/editor/TagAssist.h"
#include "controls/tests/editor_test_support.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Keys.h"
#include "tests/support/TestHome.h"

#include <QAction>

using namespace edtest;
using namespace forms;

namespace {

// Line separator used by load. The joined text also ends with one, so the last line is ended like
// every other.
const QString CrLf = QStringLiteral("\r\n");

// Parent widget that answers GetUsedDir by name through Qt's meta-object system. The tag-dialog
// test expects the folder it returns as the third argument passed to the dialog service.
class FolderHost : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE QString GetUsedDir() { return QStringLiteral("/data/pages"); }
};

// A selection's start and end as line/column pairs, compared as a whole so one EXPECT_EQ checks
// all four numbers.
struct Sel {
    int l1, c1, l2, c2;
    bool operator==(const Sel &) const = default;
};

// Lets gtest print a failing Sel as line:col-line:col, for example 2:1-2:2.
std::ostream &operator<<(std::ostream &os, const Sel &s)
{
    return os << s.l1 << ':' << s.c1 << '-' << s.l2 << ':' << s.c2;
}

// Reads the four selection fields straight from the editor state, whether or not a selection
// exists.
Sel selectionOf(const ucEditor &e)
{
    const auto &st = e.State();
    return {st.SelStartLine, st.SelStartCol, st.SelEndLine, st.SelEndCol};
}

// Replaces the whole text, then lets pending events run before the caret is placed.
void load(ucEditor &e, const QStringList &lines)
{
    e.Text(lines.join(CrLf) + CrLf);
    QApplication::processEvents();
}

} // namespace

// Each case puts the caret at a line and column and calls Assist. The bracket cases use mode 1 and
// the tag and element cases use mode 2.
TEST(EditorAssist, SelectBetweenBracketsByMode)
{
    auto e = shownEditor(10);
    struct Case {
        const char *what;
        QStringList text;
        int line, col, mode;
        QString selected; // "" = no selection
    };
    // In "f(a, (b), c)" column 7 is the b and column 3 is the a. Column 6 is the inner "(" and
    // column 12 the last ")". Both bracket positions pick the group that bracket belongs to. In
    // "f()" column 2 is the "(" of an empty group, so there is nothing to select.
    const Case cases[] = {
        {"the inner group", {QStringLiteral("f(a, (b), c)")}, 1, 7, 1, QStringLiteral("b")},
        {"the outer group", {QStringLiteral("f(a, (b), c)")}, 1, 3, 1, QStringLiteral("a, (b), c")},
        {"the caret on an opening bracket", {QStringLiteral("f(a, (b), c)")}, 1, 6, 1, QStringLiteral("b")},
        {"the caret on a closing bracket", {QStringLiteral("f(a, (b), c)")}, 1, 12, 1, QStringLiteral("a, (b), c")},
        {"over lines", {QStringLiteral("exec p (1,"), QString(), QStringLiteral("2)")}, 3, 1, 1,
         QStringLiteral("1,\r\n\r\n2")},
        {"unmatched", {QStringLiteral("f(a, b")}, 1, 4, 1, QString()},
        {"nothing between", {QStringLiteral("f()")}, 1, 2, 1, QString()},
        {"a tag", {QStringLiteral("x <a href=x> y")}, 1, 6, 2, QStringLiteral("<a href=x>")},
        {"an element", {QStringLiteral("<b>word</b>")}, 1, 5, 2, QStringLiteral("<b>word</b>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        load(*e, c.text);
        caretTo(*e, c.line, c.col);
        e->Assist(c.mode);
        // An empty expected text means no selection at all, and the caret checks below are
        // skipped.
        if (c.selected.isEmpty()) {
            EXPECT_FALSE(e->State().hasSelection());
            continue;
        }
        EXPECT_EQ(e->SelText(), c.selected);
        // The caret stays; dropping the selection brings it back there.
        EXPECT_EQ(e->State().SelByAssist, -10);
        EXPECT_EQ(e->State().SelActiveLine, c.line);
        EXPECT_EQ(e->State().SelActiveCol, c.col);
        // Cancelling must land on the very line and column the case started from, which proves
        // that Assist did not move the caret.
        e->Selection().CancelSelection();
        EXPECT_EQ(e->State().CurLine, c.line);
        EXPECT_EQ(e->State().CaretCol, c.col);
    }
}

TEST(EditorAssist, AnUnmatchedBracketLeavesTheSelectionAsItWas)
{
    auto e = shownEditor(10);
    load(*e, {QStringLiteral("f(a, b"), QStringLiteral("x")});
    select(*e, 2, 1, 2, 2);
    // The caret is set through the state fields, so the selection made just above is the one
    // Assist has to keep.
    e->State().CurLine = 1;
    e->State().CaretCol = 4;
    e->Assist(1);
    EXPECT_EQ(selectionOf(*e), (Sel{2, 1, 2, 2}));
}

// Ctrl+Period with the caret after the text appends the end tag of the tag before it. The third
// case shows that the name stops at a tab: "<td\tclass=c>" gets "</td>".
TEST(EditorAssist, ClosingTheTagBeforeTheCaret)
{
    auto e = shownEditor(10);
    struct Case {
        QString line;
        QString after;
    };
    for (const Case &c : {Case{QStringLiteral("<b>word"), QStringLiteral("<b>word</b>")},
                          Case{QStringLiteral("<a href=x>go"), QStringLiteral("<a href=x>go</a>")},
                          Case{QStringLiteral("<td\tclass=c>"), QStringLiteral("<td\tclass=c></td>")}}) {
        load(*e, {c.line});
        // One column past the last character; for "<b>word" that is column 8.
        caretTo(*e, 1, c.line.size() + 1);
        QTest::keyClick(e->Surface(), Qt::Key_Period, Qt::ControlModifier);
        EXPECT_EQ(e->List(1), c.after);
    }
    // A locked editor inserts nothing.
    load(*e, {QStringLiteral("<b>word")});
    e->Locked = true;
    caretTo(*e, 1, 8);
    // Mode 3 is called directly here. With Locked set, the line must stay exactly as loaded.
    e->Assist(3);
    EXPECT_EQ(e->List(1), QStringLiteral("<b>word"));
}

TEST(EditorAssist, KeysSelectTheGroupAroundTheCaret)
{
    auto e = shownEditor(10);
    load(*e, {QStringLiteral("f(a, (b), c)")});
    caretTo(*e, 1, 7);
    // Ctrl+9 gives the same result for this text as Assist(1) did in the first test.
    QTest::keyClick(e->Surface(), Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(e->SelText(), QStringLiteral("b"));
    // Ctrl+Comma without a selection selects the tag around the caret.
    load(*e, {QStringLiteral("x <a href=x> y")});
    caretTo(*e, 1, 6);
    QTest::keyClick(e->Surface(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(e->SelText(), QStringLiteral("<a href=x>"));
}

TEST(EditorAssist, EditTagOpensTheDialogWithPartsDescriptionAndFolder)
{
    // Template entries each start with a "{" line. The trailing blanks after "<A" do not appear in
    // the expected description, and the lower-case "<a" in the text still finds the "<A" entry.
    testsupport::writeFile(ProgramFolder::path() + QStringLiteral("/Wizards/TemplateHTML.nlg"),
                           "{\r\n<A  \r\nhref\r\ntarget\r\n>\r\n{\r\n<IMG\r\nsrc\r\n>\r\n");
    FolderHost host;
    auto *e = new ucEditor(ControlBuild::Workbench, &host);
    host.resize(640, 300);
    e->resize(640, 300);
    host.show();
    load(*e, {QStringLiteral("see <a href=\"x.htm\"  target=_top> here")});
    QStringList calls;
    auto &service = editor::TagDialogService();
    // The original service is kept so it can be restored at the end; the lambda only records its
    // three arguments in order.
    const auto saved = service;
    service = [&](QString &parm, QString &def, QString &dir) { calls << parm << def << dir; };

    // In "see <a href=..." column 8 is the h of href, inside the tag. bHtml is set before mnuEdit
    // is triggered.
    caretTo(*e, 1, 8);
    e->bHtml = true;
    e->Menu().item(QStringLiteral("mnuEdit"))->trigger();
    ASSERT_EQ(calls.size(), 3);
    // The tag is split into name, attributes and end, one part per line. The two blanks before
    // target do not survive.
    EXPECT_EQ(calls[0], QStringLiteral("<a\r\nhref=\"x.htm\"\r\ntarget=_top\r\n>\r\n"));
    EXPECT_EQ(calls[1], QStringLiteral("<A\r\nhref\r\ntarget\r\n>"));
    EXPECT_EQ(calls[2], QStringLiteral("/data/pages"));
    // The text is not changed; the caret is back where it was.
    EXPECT_EQ(e->List(1), QStringLiteral("see <a href=\"x.htm\"  target=_top> here"));
    EXPECT_FALSE(e->State().hasSelection());
    EXPECT_EQ(e->State().CaretCol, 8);

    // A user's selection is taken as the tag; the caret goes to its start. No tag: no dialog.
    calls.clear();
    // Columns 5 to 34 cover exactly the 29 characters of the tag, from "<" to ">".
    select(*e, 1, 5, 1, 34);
    int key = vbKeyReturn, shift = vbCtrlMask;
    // theKey takes the key and shift by reference. Ctrl+Return with a selection opens the same
    // dialog.
    e->theKey(key, shift);
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(e->State().CaretCol, 5);
    calls.clear();
    load(*e, {QStringLiteral("no tag here")});
    caretTo(*e, 1, 3);
    // Assist(0) on a line with no tag must not reach the dialog service at all.
    e->Assist(0);
    EXPECT_TRUE(calls.isEmpty());
    service = saved;
}

#include "editor3_assist_test.moc"
