// The editor's navigation commands and bookmarks on a real control: GoTo Label, Previous, Goto Procedure and
// Declaration, Open item, Quick Info, Create Bookmark and Goto Bookmark(s).
#include "controls/listbox/Interaction.h"
#include "controls/tests/editor_test_support.h"
#include "platform/forms/Keys.h"
#include "platform/text/TextHelpers.h"

#include <QAction>
#include <QListWidget>
#include <QSignalSpy>

using namespace edtest;
using namespace forms;
using vb::Chr;

namespace {

// Line separator for textOf. The last line gets one too.
const QString CrLf = QStringLiteral("\r\n");

QString textOf(const QStringList &lines)
{
    return lines.join(CrLf) + CrLf;
}

// n numbered lines with some replaced: {line, text}.
QString numbered(int n, std::initializer_list<std::pair<int, QString>> at)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("line %1").arg(i);
    for (const auto &[k, t] : at)
        l[k - 1] = t;
    return textOf(l);
}

// e owns the editor, and each open replaces the previous one.
class EditorNavigation : public ::testing::Test {
protected:
    std::unique_ptr<ucEditor> e;
    void open(const QString &text)
    {
        e = shownEditor(10);
        e->Text(text);
        QApplication::processEvents();
    }
    // The action is enabled first, because triggering a disabled QAction does nothing.
    void run(const char *entry)
    {
        QAction *a = e->Menu().item(QString::fromLatin1(entry));
        a->setEnabled(true);
        a->trigger();
    }
};

} // namespace

TEST_F(EditorNavigation, GotoLabelAndPrevious)
{
    // The label is at 20, the GOTO at 60 and the caret at 100. "Retry" in a different case still
    // finds "retry:", and the caret goes to column 1.
    open(numbered(120, {{20, QStringLiteral("retry:")}, {60, QStringLiteral("GOTO retry")}}));
    caretTo(*e, 100, 4);
    e->State().FindText = QStringLiteral("Retry");
    run("mnuGoto");
    EXPECT_EQ(e->State().CurLine, 20);
    EXPECT_EQ(e->State().CaretCol, 1);
    EXPECT_EQ(e->State().PrevLine, 100);
    // Previous goes back and remembers the place it left.
    run("mnuPrev");
    EXPECT_EQ(e->State().CurLine, 100);
    EXPECT_EQ(e->State().PrevLine, 20);
    // A short move does not overwrite the place: from 22, "Previous" returns to 20 and keeps 20.
    caretTo(*e, 22, 1);
    run("mnuPrev");
    EXPECT_EQ(e->State().CurLine, 20);
    EXPECT_EQ(e->State().PrevLine, 20);
    // No label: nothing moves.
    e->State().FindText = QStringLiteral("nowhere");
    run("mnuGoto");
    EXPECT_EQ(e->State().CurLine, 20);
}

TEST_F(EditorNavigation, PreviousSkipsHiddenLinesAndWithoutAPlaceStaysOnTheLine)
{
    open(numbered(40, {}));
    caretTo(*e, 30, 5);
    run("mnuPrev");
    EXPECT_EQ(e->State().CurLine, 30);
    EXPECT_EQ(e->State().CaretCol, 1);
    e->Lines().setState(10, 700); // folded away
    e->State().PrevLine = 10;
    run("mnuPrev");
    EXPECT_EQ(e->State().CurLine, 11);
}

TEST_F(EditorNavigation, GotoProcedureAsksTheHostWithTheClass)
{
    // rs is declared as ADODB.Recordset and cn is set from dbConn. The host receives the class in
    // upper case, then a dot, then the member.
    open(textOf({QStringLiteral("Dim rs As New ADODB.Recordset"), QStringLiteral("Set cn = dbConn"),
                 QStringLiteral("rs.Open"), QStringLiteral("x")}));
    QSignalSpy lost(e.get(), &ucEditor::CodeLostFocus);
    QSignalSpy go(e.get(), &ucEditor::GoProc);
    caretTo(*e, 3, 1);
    // Cleared after the caret move so that only signals sent by the command are counted.
    lost.clear();
    struct Case {
        QString find;
        QString asked;
    };
    for (const Case &c : {Case{QStringLiteral("rs.Open"), QStringLiteral("ADODB.RECORDSET.Open")},
                          Case{QStringLiteral("cn.Execute"), QStringLiteral("DBCONN.Execute")},
                          Case{QStringLiteral("Me.Refresh"), QStringLiteral("Refresh")}}) {
        e->State().FindText = c.find;
        run("mnuGoProc");
        ASSERT_FALSE(go.isEmpty());
        EXPECT_EQ(go.takeLast().at(0).toString(), c.asked);
        ASSERT_FALSE(lost.isEmpty());
        // Each run also sends CodeLostFocus with -3.
        EXPECT_EQ(lost.takeLast().at(0).toInt(), -3);
    }
}

TEST_F(EditorNavigation, GotoDeclarationGoesUpOrAsksTheHost)
{
    open(numbered(30, {{5, QStringLiteral("Dim x As Long ' the counter")},
                       {8, QStringLiteral("Dim arr() As String")}}));
    QSignalSpy go(e.get(), &ucEditor::GoProc);
    caretTo(*e, 20, 3);
    e->State().FindText = QStringLiteral("x");
    run("mnuDeclare");
    // Found above the caret, so the caret moves to 5, 20 becomes the previous line and the host is
    // not asked.
    EXPECT_EQ(e->State().CurLine, 5);
    EXPECT_EQ(e->State().PrevLine, 20);
    EXPECT_TRUE(go.isEmpty());

    // A word followed by "(" is looked for as an array.
    caretTo(*e, 20, 3);
    e->State().FindText = QStringLiteral("arr");
    // WordEnd "(" marks the word as used with a bracket, which is what makes the "Dim arr()" line
    // match.
    e->Menu().WordEnd = QStringLiteral("(");
    run("mnuDeclare");
    EXPECT_EQ(e->State().CurLine, 8);

    // An owner-qualified word is looked for by its object; not declared above, the host is asked with the blank
    // and the "()".
    caretTo(*e, 20, 3);
    e->State().FindText = QStringLiteral("nothing.member");
    run("mnuDeclare");
    ASSERT_EQ(go.count(), 1);
    EXPECT_EQ(go.at(0).at(0).toString(), QStringLiteral(" NOTHING()"));
    EXPECT_EQ(e->State().CurLine, 20);
}

TEST_F(EditorNavigation, OpenItemHandsTheWordToTheHost)
{
    open(numbered(3, {}));
    QSignalSpy search(e.get(), &ucEditor::Search);
    e->State().FindText = QStringLiteral("dbo.Orders");
    run("mnuEdit");
    ASSERT_EQ(search.count(), 1);
    // The word is passed with Chr(0) in front of it.
    EXPECT_EQ(search.at(0).at(0).toString(), Chr(0) + QStringLiteral("dbo.Orders"));
}

TEST_F(EditorNavigation, QuickInfoShowsTheHeadAndTheLinesBeforeTheCaret)
{
    open(numbered(60, {}));
    QString shown;
    auto &services = listbox::Services();
    const auto saved = services.showDetail;
    // The detail service is replaced and restored right after the key press, before any check can
    // fail.
    services.showDetail = [&](const QString &t) { shown = t; };
    caretTo(*e, 40, 1);
    QTest::keyClick(e->Surface(), Qt::Key_Slash, Qt::ControlModifier);
    services.showDetail = saved;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Current line number: 40") + CrLf + QStringLiteral("line 1") + CrLf));
    EXPECT_TRUE(shown.contains(QStringLiteral("line 28") + CrLf + CrLf + QStringLiteral("******************") + CrLf
                               + QStringLiteral("line 28") + CrLf + QStringLiteral("line 29") + CrLf));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("line 39") + CrLf + QStringLiteral("line 40") + CrLf));
}

TEST_F(EditorNavigation, BookmarksAreKeptAndListedWhereTheirLinesMoved)
{
    open(numbered(100, {}));
    caretTo(*e, 2, 1);
    int key = vbKeyF2, shift = vbAltMask;
    e->theKey(key, shift);
    EXPECT_TRUE(e->Bookmarks().isEmpty()); // line 2 is too near the top
    caretTo(*e, 10, 1);
    // The second press at the same line adds no second entry.
    for (int i = 0; i < 2; ++i) {
        key = vbKeyF2;
        shift = vbAltMask;
        e->theKey(key, shift);
    }
    // Each entry is the line number, Chr(1), the line's text and Chr(2).
    EXPECT_EQ(e->Bookmarks(), QStringLiteral("10") + Chr(1) + QStringLiteral("line 10") + Chr(2));
    caretTo(*e, 50, 1);
    e->MarkTekPos();
    caretTo(*e, 90, 1);
    run("mnuHistory");

    // Five lines in front of line 10 and forty in front of line 50 and 90.
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines << e->List(i);
    for (int i = 0; i < 5; ++i)
        lines.insert(0, QStringLiteral("new"));
    for (int i = 0; i < 40; ++i)
        lines.insert(20, QStringLiteral("more"));
    e->Text(textOf(lines));
    QApplication::processEvents();
    key = vbKeyF2;
    shift = vbCtrlMask;
    // Ctrl+F2 fills and shows the line list.
    e->theKey(key, shift);
    QListWidget *l = e->LineList();
    ASSERT_EQ(l->count(), 3);
    EXPECT_EQ(l->item(0)->text(), QStringLiteral("line 90"));
    EXPECT_EQ(e->LineList()->lineAt(0), 90); // moved by 45: not found, the old number stays
    EXPECT_EQ(e->LineList()->lineAt(2), 15); // moved by 5
    EXPECT_TRUE(l->isVisible());
}
