// The editor's key table on real shown controls: every row fed through theKey, with the commands, host events and
// hooks it reaches, the caret movement and keyboard selection, the edits with their undo, the locked editor, and
// real key events sent to the drawing surface.
#include "controls/editor/ColourMarks.h"
#include "controls/editor/KeyHandler.h"
#include "controls/tests/editor_test_support.h"
#include "platform/forms/Keys.h"
#include "platform/forms/System.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

using namespace editor;
using namespace edtest;
using namespace forms;

namespace {

// Short names for the modifier masks, combined with | in the tables (C | S is Ctrl+Shift). Each
// row's shift argument is one of these or 0.
constexpr int S = vbShiftMask, C = vbCtrlMask, A = vbAltMask;

// An editor that logs the commands built elsewhere (search, navigation, assistance) and the events it raises.
class Probe : public ucEditor {
public:
    // Workbench is the default build. Only the help viewer test passes another build. Each
    // connection below turns an event into a log entry, so a test can compare everything a key
    // raised with one joined string.
    Probe(ControlBuild b = ControlBuild::Workbench)
        : ucEditor(b)
    {
        // Logs the code and modifiers as the host receives them, then calls the test's hook. Both
        // are references, so a hook may act on them, or re-enter theKey from inside the host
        // handler as the host-feeding test does.
        connect(this, &ucEditor::KeyDown, this, [this](int &k, int &s) {
            log << QStringLiteral("KeyDown(%1,%2)").arg(k).arg(s);
            if (onKeyDown)
                onKeyDown(k, s);
        });
        // Only the event names are logged. The first table expects these for Ctrl+Tab, and for
        // Ctrl+Return when bHtml is off.
        connect(this, &ucEditor::CtrlTab, this, [this] { log << QStringLiteral("CtrlTab"); });
        connect(this, &ucEditor::CtrlEnter, this, [this] { log << QStringLiteral("CtrlEnter"); });
        // The argument is logged so that an empty reference ("OpenScript()", from Delete over a
        // fully marked text) can be told apart from a pasted script path.
        connect(this, &ucEditor::OpenScript, this,
                [this](const QString &w) { log << QStringLiteral("OpenScript(%1)").arg(w); });
        // Changes are counted rather than logged. The row table only requires a count above zero
        // when the text changed, and the locked editor requires it to stay at 0.
        connect(this, &ucEditor::Change, this, [this] { ++changes; });
    }

    // Records the search text as it stands when the command runs, next to the code it was given,
    // so a row shows what the search would start from.
    void QuickSearch(int code) override
    {
        log << QStringLiteral("QuickSearch(%1,%2)").arg(code).arg(State().FindText);
    }
    // These overrides stand in for the commands, so a row only proves that its key reached them.
    // None of them moves the caret or changes the text.
    void FindCommand() override { log << QStringLiteral("Find"); }
    void QuickView() override { log << QStringLiteral("QuickView"); }
    void QuickInfo() override { log << QStringLiteral("QuickInfo"); }
    // The current line is read when the command runs. The Ctrl+Home test expects 20 here, so the
    // bookmark is taken before the caret leaves that line.
    void CreateBookmark() override { log << QStringLiteral("CreateBookmark(%1)").arg(State().CurLine); }
    void GotoBookmarks() override { log << QStringLiteral("GotoBookmarks"); }
    void Assist(int mode) override { log << QStringLiteral("Assist(%1)").arg(mode); }
    void FormatCode() override { log << QStringLiteral("FormatCode"); }

    // Entries are kept in the order raised. apply clears them, so only what one key raised is
    // compared.
    QStringList log;
    int changes = 0;
    // Empty unless a test sets it, so the KeyDown connection then only logs.
    std::function<void(int &, int &)> onKeyDown;
};

// Turns each "\n" into "\r\n" because Text() is given and returns CRLF-separated lines. For
// example "a\nb" becomes "a\r\nb". Whole-text expectations such as "    x\r\nabc\r\n" go through
// the same helper.
QString crlf(QString t)
{
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Replaces the whole text. Caret, selection and marks are set afterwards by apply, in that order.
void load(ucEditor &e, const QString &text)
{
    e.Text(crlf(text));
}



// ORs the mark bit into each line's state, so other bits of the state are kept. Lines are 1-based,
// as describe reads them. An empty list marks nothing.
void mark(ucEditor &e, const std::vector<int> &lines)
{
    for (int i : lines)
        e.Lines().setState(i, e.Lines().state(i) | LineMarkBit);
}

// The key's code after the handler ran (0: used up). Like the drawing surface, a key that types a character
// follows with its key press (Ctrl+Backspace: 127), which a key the handler used up swallows.
int press(ucEditor &e, int key, int shift = 0)
{
    // Copies are passed so the handler may change them, and the changed code is what the caller
    // gets back.
    int k = key, s = shift;
    e.theKey(k, s);
    // Only Ctrl+Backspace is followed by a key press here. Every other key is run through theKey
    // alone and types nothing, so tests that type use SurfaceKeyPress or real key events.
    if (key == vbKeyBack && shift == vbCtrlMask) {
        int ascii = 127;
        e.SurfaceKeyPress(ascii);
    }
    return k;
}

// The text (lines joined by "\n"), the caret, the selection and the marked lines, in one comparable line.
QString describe(const ucEditor &e)
{
    // Collects List(1) to List(ListCount()). An empty text is one empty line, which is why a fully
    // cleared editor is described as " @1:1".
    QStringList lines;
    for (int i = 1; i <= e.ListCount(); ++i)
        lines << e.List(i);
    const EditorState &s = e.State();
    // Caret part first. For example "abc\ndef" with the caret after "abc" reads "abc\ndef @1:4".
    QString out = lines.join(QLatin1Char('\n')) + QStringLiteral(" @%1:%2").arg(s.CurLine).arg(s.CaretCol);
    // The selection is appended only when one exists, as start line:column then end line:column.
    // "Shift+Right" from 1:1 adds " sel 1:1-1:2".
    if (s.hasSelection())
        out += QStringLiteral(" sel %1:%2-%3:%4").arg(s.SelStartLine).arg(s.SelStartCol).arg(s.SelEndLine).arg(s.SelEndCol);
    QStringList marks;
    for (int i = 1; i <= e.ListCount(); ++i)
        if (e.Lines().isMarked(i))
            marks << QString::number(i);
    // Left out when no line is marked, so scenes without marks end at the caret or selection part.
    if (!marks.isEmpty())
        out += QStringLiteral(" marks ") + marks.join(QLatin1Char(','));
    return out;
}

// Lines "l1" .. "ln".
QString idx(int n)
{
    // For example idx(3) is "l1\nl2\nl3". It gives the paging and scrolling tests 30 distinct
    // lines whose text shows their number.
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("l%1").arg(i);
    return l.join(QLatin1Char('\n'));
}

void setClipboard(const QString &t)
{
    // The system clipboard is shared by every test. SetUp empties it and apply sets each scene's
    // own text, so no row sees an earlier row's copy.
    QGuiApplication::clipboard()->setText(t);
}

QString clipboard()
{
    // Used to read back what Ctrl+C, Ctrl+X and Ctrl+Delete put there.
    return QGuiApplication::clipboard()->text();
}

class EditorKeys : public ::testing::Test {
protected:
    // Each test gets a fresh shown Probe and an empty clipboard. Tests that need other text call
    // apply or Text themselves.
    void SetUp() override
    {
        e = shownEditorOf<Probe>(8);
        setClipboard(QString());
    }
    // Finishes a running delayed caret placement (after a unit selection), so that the next key is not held.
    void settle() { fire(e->CaretTimer()); }

    // The editor's clock where a test steps the time itself (declared first: the editor outlives no reader of it).
    quint32 now = 50000;
    // Records the modal prompts the editor raises; the find test reads their count, last prompt
    // and buttons. It is declared before the editor, so it is destroyed after it.
    modal::ScopedScript script;
    // Declared last, so it is destroyed first, before the script recorder and the clock it may
    // read.
    std::unique_ptr<Probe> e;
};

// One starting state for a row. By default the caret is at 1:1 with no marks, no selection and an
// empty clipboard, so a row names only what it needs.
struct Scene {
    QString text;
    int line = 1, col = 1;
    std::vector<int> marks = {};
    // A selection (start line, start column, end line, end column); 0 = none.
    int sl = 0, sc = 0, el = 0, ec = 0;
    // Given to the clipboard by apply. Leaving it empty is what makes "Ctrl+V with nothing to
    // paste" paste nothing.
    QString clip = {};
};

// Sets the text first, then the caret, marks and selection, because the later steps refer to lines
// of the new text. The log and change count are cleared last, so nothing the setup itself raised
// is counted against the key.
void apply(Probe &e, const Scene &u)
{
    load(e, u.text);
    caretTo(e, u.line, u.col);
    mark(e, u.marks);
    // A start line of 0 means no selection, so sc, el and ec are then ignored.
    if (u.sl > 0)
        select(e, u.sl, u.sc, u.el, u.ec);
    e.State().PreferredCol = 0; // as after any key
    // Draws the scene before the key, so the colour tests compare against what the key itself
    // redrew.
    e.Redraw();
    setClipboard(u.clip);
    // Cleared after the setup steps, which go through the same editor and could otherwise leave
    // entries or changes behind.
    e.log.clear();
    e.changes = 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Rows that hand the key to the host or to a command built elsewhere

TEST_F(EditorKeys, RowsReachTheHostAndTheCommandsTheyName)
{
    // One row of the table: the key and modifiers, whether the editor is in HTML mode, the joined
    // log the key must produce (empty for none), and the code theKey must leave.
    struct Case {
        int key;
        int shift;
        bool html;
        QString log;  // what the editor raised or ran
        int keyAfter; // KeyCode after the handler
    };
    // The rows split into keys passed to the host with their code kept, keys left for the key
    // press, and keys the table handles. Some handled rows run their command and still leave the
    // code in place (F7, Ctrl+F7, F3, Ctrl+F3, Ctrl+/, Ctrl+F2, Alt+F2). Others set it to 0. The
    // same key can also reach a different command by modifier or mode, as Ctrl+Return and Ctrl+G
    // do with bHtml on.
    const Case cases[] = {
        // Unhandled keys go to the host as KeyDown, with their code kept.
        {vbKeyEscape, 0, false, QStringLiteral("KeyDown(27,0)"), vbKeyEscape},
        {vbKeyF1, 0, false, QStringLiteral("KeyDown(112,0)"), vbKeyF1},
        {vbKeyF5, C, false, QStringLiteral("KeyDown(116,2)"), vbKeyF5},
        {vbKeyB, C, false, QStringLiteral("KeyDown(66,2)"), vbKeyB},
        {vbKeyBack, 0, false, QStringLiteral("KeyDown(8,0)"), vbKeyBack},
        {vbKeyBack, C | S, false, QStringLiteral("KeyDown(8,3)"), vbKeyBack},
        {vbKeyF8, 0, false, QStringLiteral("KeyDown(119,0)"), vbKeyF8},
        {vbKeyG, C, false, QStringLiteral("KeyDown(71,2)"), vbKeyG},
        {vbKeyL, 0, false, QStringLiteral("KeyDown(76,0)"), vbKeyL},
        {vbKeyPeriod, 0, false, QStringLiteral("KeyDown(190,0)"), vbKeyPeriod},
        {vbKeyComma, S, false, QStringLiteral("KeyDown(188,1)"), vbKeyComma},
        // Listed keys without their modifier are left to KeyPress.
        {vbKeyA, 0, false, QString(), vbKeyA},
        {vbKey9, 0, false, QString(), vbKey9},
        {vbKeyInsert, 0, false, QString(), vbKeyInsert},
        {vbKeyF2, 0, false, QString(), vbKeyF2},
        {vbKeyTab, C | S, false, QString(), vbKeyTab},
        {vbKeyReturn, 0, false, QString(), vbKeyReturn},
        // Host events.
        {vbKeyTab, C, false, QStringLiteral("CtrlTab"), 0},
        {vbKeyReturn, C, false, QStringLiteral("CtrlEnter"), 0},
        // Assistance.
        {vbKeyReturn, C, true, QStringLiteral("Assist(0)"), 0},
        {vbKeyG, C, true, QStringLiteral("Assist(0)"), 0},
        {vbKeyPeriod, C, false, QStringLiteral("Assist(3)"), 0},
        {vbKey9, C, false, QStringLiteral("Assist(1)"), 0},
        {vbKey0, C, false, QStringLiteral("Assist(1)"), 0},
        {vbKeyComma, C, false, QStringLiteral("Assist(2)"), 0}, // no selection
        // Search and navigation.
        {vbKeyF7, C, false, QStringLiteral("QuickSearch(15000,::)"), vbKeyF7},
        {vbKeyF7, 0, false, QStringLiteral("Find"), vbKeyF7},
        {vbKeyF, C, false, QStringLiteral("Find"), 0},
        {vbKeyF3, C, false, QStringLiteral("Find"), vbKeyF3}, // the line list is empty
        {vbKeyF3, 0, false, QStringLiteral("Find"), vbKeyF3}, // no search text yet
        {vbKeySlash, C, false, QStringLiteral("QuickInfo"), vbKeySlash},
        {vbKeyF2, C, false, QStringLiteral("GotoBookmarks"), vbKeyF2},
        {vbKeyF2, A, false, QStringLiteral("CreateBookmark(2)"), vbKeyF2},
    };
    // The clock is pinned so the F2 rows can be compared with now exactly.
    e->TickCount = [this] { return now; };
    for (const Case &c : cases) {
        apply(*e, {QStringLiteral("one\ntwo\nthree"), 2, 1});
        // Set after apply for each row. HTML mode turns Ctrl+Return and Ctrl+G into Assist(0)
        // instead of CtrlEnter and a host KeyDown.
        e->bHtml = c.html;
        // Reset so the F2 check sees only what this press stored.
        e->iF2Tick = 0;
        const int after = press(*e, c.key, c.shift);
        // Entries are joined by one space, so a row expecting nothing compares with an empty
        // string.
        EXPECT_EQ(e->log.join(QLatin1Char(' ')), c.log) << "key " << c.key << " shift " << c.shift;
        EXPECT_EQ(after, c.keyAfter) << "key " << c.key << " shift " << c.shift;
        // None of these rows may move the caret or edit, whether the key went to the host or to a
        // command.
        EXPECT_EQ(describe(*e), QStringLiteral("one\ntwo\nthree @2:1")) << "key " << c.key << " shift " << c.shift;
        // Only F2 with a modifier is checked: both Ctrl+F2 and Alt+F2 must store the current tick
        // for the host.
        if (c.key == vbKeyF2 && c.shift != 0)
            EXPECT_EQ(e->iF2Tick, qint32(now)) << "F2 with " << c.shift << " keeps the tick for the host";
    }
}

// The counterpart of the table's Ctrl+F3 row, which found the line list empty and ran Find. One
// item in the list turns the same key into QuickView.
TEST_F(EditorKeys, CtrlF3OpensQuickViewWhileTheLineListHoldsItems)
{
    apply(*e, {QStringLiteral("a\nb")});
    e->LineList()->addItem(QStringLiteral("a"));
    press(*e, vbKeyF3, C);
    EXPECT_EQ(e->log, QStringList{QStringLiteral("QuickView")});
}

TEST_F(EditorKeys, HostFeedingAKeyBackFromItsHandlerOnlyClearsTheFlag)
{
    // The hook re-enters theKey with End while the editor is still inside its host KeyDown for
    // Escape.
    apply(*e, {QStringLiteral("abc\ndef"), 1, 1});
    e->onKeyDown = [this](int &, int &) {
        int k = vbKeyEnd, s = 0;
        e->theKey(k, s);
    };
    // Escape is not handled by the table, so it raises KeyDown and with it the hook.
    press(*e, vbKeyEscape);
    // The nested End did not move the caret: it stays at column 1 instead of 4, the column after
    // "abc".
    EXPECT_EQ(describe(*e), QStringLiteral("abc\ndef @1:1"));
    // The nested call leaves no swallow flag behind, so the next typed character is not lost.
    EXPECT_FALSE(e->State().SkipKeyPress);
    // Outside the handler the same key acts.
    e->onKeyDown = nullptr;
    // Outside the hook End acts, moving to column 4, one past the last of the three characters.
    press(*e, vbKeyEnd);
    EXPECT_EQ(describe(*e), QStringLiteral("abc\ndef @1:4"));
}

TEST_F(EditorKeys, PicKeyDownFormatsWithCodeOneAndRunsTheTableOtherwise)
{
    // Code 1 formats. Any other code goes through the same table as a key: End moves the caret and
    // Escape reaches the host.
    apply(*e, {QStringLiteral("abc"), 1, 1});
    int k = 1;
    e->PicKeyDown(k, 0);
    EXPECT_EQ(e->log, QStringList{QStringLiteral("FormatCode")});
    k = vbKeyEnd;
    e->PicKeyDown(k, 0);
    EXPECT_EQ(describe(*e), QStringLiteral("abc @1:4"));
    k = vbKeyEscape;
    e->PicKeyDown(k, 0);
    EXPECT_EQ(e->log.last(), QStringLiteral("KeyDown(27,0)"));
}

// A plain test with its own recorder and an editor of the help viewer build. The fixture always
// builds the workbench editor.
TEST(EditorKeysHelpViewer, TheViewersBuildOpensNoScripts)
{
    // That build has no OpenScript event: Delete over a fully marked text only empties it, Ctrl+V pastes.
    modal::ScopedScript script;
    auto e = shownEditorOf<Probe>(6, ControlBuild::HelpViewer);
    apply(*e, {QStringLiteral("a\nb"), 1, 1, {1, 2}});
    int k = vbKeyDelete, s = 0;
    // Sent through the surface's key-down entry rather than through press, as the drawing surface
    // would send it.
    e->SurfaceKeyDown(k, s);
    // The two marked lines leave one empty line, with the caret at 1:1.
    EXPECT_EQ(describe(*e), QStringLiteral(" @1:1"));
    // The same kind of reference that opens a script in the workbench build. Here it must be
    // pasted as plain text.
    setClipboard(QStringLiteral("Read_KVScript:/x.sql"));
    k = vbKeyV;
    s = C;
    e->SurfaceKeyDown(k, s);
    EXPECT_EQ(e->List(1), QStringLiteral("Read_KVScript:/x.sql"));
    // Neither the Delete nor the paste raised anything.
    EXPECT_TRUE(e->log.isEmpty());
}

TEST_F(EditorKeys, KeysWaitForTheDelayedCaretPlacement)
{
    apply(*e, {QStringLiteral("abc"), 1, 1});
    // A running caret timer stands for a unit selection whose caret placement is still pending.
    e->CaretTimer()->start();
    // The key is used up (code 0) and does nothing while the timer runs. Stopping it afterwards
    // keeps it from firing into the check.
    EXPECT_EQ(press(*e, vbKeyEnd), 0);
    e->CaretTimer()->stop();
    EXPECT_EQ(e->State().CaretCol, 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Rows that move, select and edit

TEST_F(EditorKeys, EachRowActsOnTheTextCaretSelectionAndMarks)
{
    struct Case {
        const char *name;
        Scene set;
        int key;
        int shift;
        QString expected;
    };
    // Two lines of three characters each. Column 4 is the end of either line.
    const QString abc = QStringLiteral("abc\ndef");
    const std::vector<Case> cases = {
        // Plain movement.
        {"End", {abc, 1, 1}, vbKeyEnd, 0, QStringLiteral("abc\ndef @1:4")},
        {"Ctrl+End to column 1 of the last line", {abc, 1, 2}, vbKeyEnd, C, QStringLiteral("abc\ndef @2:1")},
        {"Ctrl+End drops the selection", {abc, 1, 2, {}, 1, 1, 1, 3}, vbKeyEnd, C, QStringLiteral("abc\ndef @2:1")},
        {"Ctrl+Home", {abc, 2, 3}, vbKeyHome, C, QStringLiteral("abc\ndef @1:1")},
        {"Right", {abc, 1, 2}, vbKeyRight, 0, QStringLiteral("abc\ndef @1:3")},
        {"Right at a line end", {abc, 1, 4}, vbKeyRight, 0, QStringLiteral("abc\ndef @2:1")},
        {"Right at the end of the text", {abc, 2, 4}, vbKeyRight, 0, QStringLiteral("abc\ndef @2:4")},
        {"Right collapses to the selection start", {abc, 1, 3, {}, 1, 2, 1, 4}, vbKeyRight, 0,
         QStringLiteral("abc\ndef @1:3")},
        {"Left", {abc, 1, 3}, vbKeyLeft, 0, QStringLiteral("abc\ndef @1:2")},
        {"Left at column 1", {abc, 2, 1}, vbKeyLeft, 0, QStringLiteral("abc\ndef @1:4")},
        {"Left at the start of the text", {abc, 1, 1}, vbKeyLeft, 0, QStringLiteral("abc\ndef @1:1")},
        {"Alt+Shift+Left acts as Left", {abc, 1, 3}, vbKeyLeft, A | S, QStringLiteral("abc\ndef @1:2")},
        {"Up", {abc, 2, 3}, vbKeyUp, 0, QStringLiteral("abc\ndef @1:3")},
        {"Down", {abc, 1, 2}, vbKeyDown, 0, QStringLiteral("abc\ndef @2:2")},
        {"Down on the last line", {abc, 2, 2}, vbKeyDown, 0, QStringLiteral("abc\ndef @2:2")},
        {"Down to a shorter line", {QStringLiteral("abcdef\nab"), 1, 6}, vbKeyDown, 0, QStringLiteral("abcdef\nab @2:3")},
        {"Ctrl+Left to the word start", {QStringLiteral("abc def"), 1, 8}, vbKeyLeft, C,
         QStringLiteral("abc def @1:5")},
        {"Ctrl+Left before a blank", {QStringLiteral("abc def"), 1, 5}, vbKeyLeft, C,
         QStringLiteral("abc def @1:4")},
        {"Ctrl+Left passes a comma", {QStringLiteral("ab,cd"), 1, 4}, vbKeyLeft, C, QStringLiteral("ab,cd @1:1")},
        {"Ctrl+Right after the blank", {QStringLiteral("abc def"), 1, 1}, vbKeyRight, C,
         QStringLiteral("abc def @1:5")},
        {"Ctrl+Right to the line end", {QStringLiteral("abc def"), 1, 5}, vbKeyRight, C,
         QStringLiteral("abc def @1:8")},
        {"Ctrl+Left at the line start stays", {QStringLiteral("abc def"), 1, 1}, vbKeyLeft, C,
         QStringLiteral("abc def @1:1")},
        {"Ctrl+Right at the line end stays", {QStringLiteral("abc def"), 1, 8}, vbKeyRight, C,
         QStringLiteral("abc def @1:8")},
        {"Page Down", {idx(30), 1, 4}, vbKeyPageDown, 0, idx(30) + QStringLiteral(" @8:1")},
        {"Page Up", {idx(30), 20, 2}, vbKeyPageUp, 0, idx(30) + QStringLiteral(" @12:1")},
        // Line marks.
        {"Ctrl+Up marks and moves", {QStringLiteral("a\nb\nc"), 3, 1}, vbKeyUp, C, QStringLiteral("a\nb\nc @2:1 marks 3")},
        {"Ctrl+Down unmarks and moves", {QStringLiteral("a\nb\nc"), 1, 1, {1}}, vbKeyDown, C,
         QStringLiteral("a\nb\nc @2:1")},
        {"Alt+Down on a marked line marks up to the next mark", {QStringLiteral("a\nb\nc\nd\ne\nf"), 2, 1, {2, 5}},
         vbKeyDown, A, QStringLiteral("a\nb\nc\nd\ne\nf @2:1 marks 2,3,4,5")},
        {"Alt+Down on a marked last block marks to the end", {QStringLiteral("a\nb\nc"), 2, 1, {2}}, vbKeyDown, A,
         QStringLiteral("a\nb\nc @2:1 marks 2,3")},
        {"Ctrl+A marks every line", {abc, 1, 1}, vbKeyA, C, QStringLiteral("abc\ndef @1:1 marks 1,2")},
        {"Ctrl+L removes every mark", {abc, 1, 1, {1, 2}}, vbKeyL, C, QStringLiteral("abc\ndef @1:1")},
        // Line exchange.
        {"Alt+Up", {QStringLiteral("a\nb\nc"), 2, 1}, vbKeyUp, A, QStringLiteral("b\na\nc @1:1")},
        {"Alt+Up on line 1 is a plain Up", {QStringLiteral("a\nb"), 1, 2}, vbKeyUp, A, QStringLiteral("a\nb @1:2")},
        {"Alt+Down", {QStringLiteral("a\nb\nc"), 2, 1}, vbKeyDown, A, QStringLiteral("a\nc\nb @3:1")},
        {"Alt+Down on the last line", {QStringLiteral("a\nb"), 2, 1}, vbKeyDown, A, QStringLiteral("a\nb @2:1")},
        // Assignment shortcut.
        {"Ctrl+= after a name", {QStringLiteral("abc"), 1, 4}, vbKeyEquals, C, QStringLiteral("abc=abc @1:4")},
        {"Ctrl+= after a short value", {QStringLiteral("x = 1"), 1, 6}, vbKeyEquals, C, QStringLiteral("x = 1x @1:6")},
        {"Ctrl+= after a long value", {QStringLiteral("n = a + b"), 1, 10}, vbKeyEquals, C,
         QStringLiteral("n = a + b=b @1:10")},
        {"Ctrl+= takes the name after the last break", {QStringLiteral("\tSET @cnt"), 1, 10}, vbKeyEquals, C,
         QStringLiteral("\tSET @cnt=@cnt @1:10")},
        {"Ctrl+= in the middle keeps the tail", {QStringLiteral("ab;cd"), 1, 3}, vbKeyEquals, C,
         QStringLiteral("ab=ab;cd @1:3")},
        {"Ctrl+= on an empty line", {QStringLiteral("\nx"), 1, 1}, vbKeyEquals, C, QStringLiteral("\nx @1:1")},
        // Indentation alignment.
        {"Ctrl+Backspace takes the indentation of the line above", {QStringLiteral("    a\n\n b"), 3, 2}, vbKeyBack, C,
         QStringLiteral("    a\n\n    b @3:2")},
        {"Ctrl+Backspace on line 1", {QStringLiteral("  a\nb"), 1, 1}, vbKeyBack, C, QStringLiteral("a\nb @1:1")},
        {"Ctrl+Backspace over marked lines below the first", {QStringLiteral("  a\nb\nc\nd"), 3, 1, {1, 3}}, vbKeyBack,
         C, QStringLiteral("  a\nb\n  c\nd @3:1 marks 1,3")},
        {"Ctrl+Backspace on the first marked line", {QStringLiteral("a\nb\nc\n\td"), 2, 1, {2, 4}}, vbKeyBack, C,
         QStringLiteral("a\n\tb\nc\n\td @2:1 marks 2,4")},
        // Trailing-blank trim.
        {"Alt+Delete on the current line", {QStringLiteral("ab  \ncd\t "), 1, 1}, vbKeyDelete, A,
         QStringLiteral("ab\ncd\t  @1:1")},
        {"Alt+Delete on the marked lines", {QStringLiteral("ab  \ncd\t \nef "), 1, 1, {1, 2}}, vbKeyDelete, A,
         QStringLiteral("ab\ncd\nef  @1:1")},
        {"Alt+Delete keeps blanks inside a literal", {QStringLiteral("x = 'ab  \ncd' "), 1, 1, {1, 2}}, vbKeyDelete, A,
         QStringLiteral("x = 'ab  \ncd' @1:1")},
        // Delete.
        {"Delete", {QStringLiteral("abc"), 1, 2}, vbKeyDelete, 0, QStringLiteral("ac @1:2")},
        {"Shift+Delete", {QStringLiteral("abc"), 1, 2}, vbKeyDelete, S, QStringLiteral("ac @1:2")},
        {"Delete over a fully marked text", {abc, 1, 2, {1, 2}}, vbKeyDelete, 0, QStringLiteral(" @1:1")},
        {"Delete on one marked line", {QStringLiteral("a\nb\nc"), 2, 1, {2}}, vbKeyDelete, 0,
         QStringLiteral("a\n\nc @2:1")},
        {"Delete with marked lines nearby", {QStringLiteral("a\nb\nc\nd"), 2, 1, {2, 4}}, vbKeyDelete, 0,
         QStringLiteral("a\n\nc\n @2:1")},
        {"Delete with a marked comment opener among the marks", {QStringLiteral("a\n/* b\nc\nd"), 1, 1, {1, 2, 4}},
         vbKeyDelete, 0, QStringLiteral("\n\nc\n @1:1")},
        // Delete lines.
        {"Alt+Y", {QStringLiteral("a\nb\nc"), 2, 1}, vbKeyY, A, QStringLiteral("a\nc @2:1")},
        {"Shift+F8", {QStringLiteral("a\nb\nc"), 2, 1}, vbKeyF8, S, QStringLiteral("a\nc @2:1")},
        {"Ctrl+F8 on marked lines", {QStringLiteral("a\nb\nc\nd"), 3, 1, {1, 3}}, vbKeyF8, C,
         QStringLiteral("b\nd @2:1")},
        // Inserting keys.
        {"Alt+comma", {QStringLiteral("ab"), 1, 2}, vbKeyComma, A, QStringLiteral("a,b @1:3")},
        {"Alt+quote", {QStringLiteral("ab"), 1, 2}, vbKeyQuote, A, QStringLiteral("a'b @1:3")},
        {"Ctrl+comma joins with AND", {QStringLiteral("x a,b y"), 1, 1, {}, 1, 3, 1, 6}, vbKeyComma, C,
         QStringLiteral("x a AND b y @1:3")},
        {"Ctrl+comma without a comma", {QStringLiteral("x ab y"), 1, 1, {}, 1, 3, 1, 5}, vbKeyComma, C,
         QStringLiteral("x ab y @1:5 sel 1:3-1:5")},
        // Clipboard.
        {"Ctrl+V", {QStringLiteral("abc"), 1, 2, {}, 0, 0, 0, 0, QStringLiteral("xy")}, vbKeyV, C,
         QStringLiteral("axybc @1:4")},
        {"Shift+Insert", {QStringLiteral("abc"), 1, 2, {}, 0, 0, 0, 0, QStringLiteral("x\r\ny")}, vbKeyInsert, S,
         QStringLiteral("ax\nybc @2:2")},
        {"Ctrl+V replaces a marked line", {QStringLiteral("a\nb\nc"), 2, 1, {2}, 0, 0, 0, 0, QStringLiteral("xy")},
         vbKeyV, C, QStringLiteral("a\nxy\nc @2:3")},
        {"Ctrl+V replaces a fully marked text", {abc, 2, 1, {1, 2}, 0, 0, 0, 0, QStringLiteral("xy")}, vbKeyV, C,
         QStringLiteral("xy @1:3")},
        {"Ctrl+V with nothing to paste", {abc, 2, 1, {1, 2}}, vbKeyV, C, QStringLiteral("abc\ndef @2:1 marks 1,2")},
        {"Ctrl+X", {QStringLiteral("abcd"), 1, 1, {}, 1, 2, 1, 4}, vbKeyX, C, QStringLiteral("ad @1:2")},
        {"Ctrl+X on a marked line", {QStringLiteral("a\nb\nc"), 2, 1, {2}}, vbKeyX, C, QStringLiteral("a\n\nc @2:1")},
        {"Ctrl+Delete", {QStringLiteral("abcd"), 1, 1, {}, 1, 2, 1, 4}, vbKeyDelete, C, QStringLiteral("ad @1:2")},
        {"Ctrl+C leaves no selection", {QStringLiteral("abcd"), 1, 1, {}, 1, 2, 1, 4}, vbKeyC, C,
         QStringLiteral("abcd @1:2")},
        {"Ctrl+Insert copies", {QStringLiteral("abcd"), 1, 1, {}, 1, 2, 1, 4}, vbKeyInsert, C,
         QStringLiteral("abcd @1:2")},
        // Keyboard selection.
        {"Shift+Right", {abc, 1, 1}, vbKeyRight, S, QStringLiteral("abc\ndef @1:2 sel 1:1-1:2")},
        {"Shift+Left", {abc, 1, 3}, vbKeyLeft, S, QStringLiteral("abc\ndef @1:2 sel 1:2-1:3")},
        {"Shift+Left at the start of the text", {abc, 1, 1}, vbKeyLeft, S, QStringLiteral("abc\ndef @1:1")},
        {"Shift+Down", {abc, 1, 2}, vbKeyDown, S, QStringLiteral("abc\ndef @2:1 sel 1:2-2:1")},
        {"Shift+Up", {abc, 2, 2}, vbKeyUp, S, QStringLiteral("abc\ndef @1:4 sel 1:4-2:2")},
        {"Ctrl+Shift+Right over blanks", {QStringLiteral("ab  cd"), 1, 3}, vbKeyRight, C | S,
         QStringLiteral("ab  cd @1:5 sel 1:3-1:5")},
        {"Ctrl+Shift+Left over a word", {QStringLiteral("ab cd"), 1, 6}, vbKeyLeft, C | S,
         QStringLiteral("ab cd @1:4 sel 1:4-1:6")},
        {"Shift+Home", {abc, 1, 3}, vbKeyHome, S, QStringLiteral("abc\ndef @1:3 sel 1:1-1:3")},
        {"Shift+End", {abc, 1, 2}, vbKeyEnd, S, QStringLiteral("abc\ndef @1:2 sel 1:2-1:4")},
        {"Shift+End at a line end selects the line break", {abc, 1, 4}, vbKeyEnd, S,
         QStringLiteral("abc\ndef @1:4 sel 1:4-2:1")},
        {"Ctrl+Shift+Home", {abc, 2, 2}, vbKeyHome, C | S, QStringLiteral("abc\ndef @1:1 sel 1:1-2:2")},
        {"Ctrl+Shift+Home at the start", {abc, 1, 1}, vbKeyHome, C | S, QStringLiteral("abc\ndef @1:1")},
        {"Ctrl+Shift+End", {abc, 1, 2}, vbKeyEnd, C | S, QStringLiteral("abc\ndef @2:4 sel 1:2-2:4")},
        {"Ctrl+Shift+End on one line", {QStringLiteral("abc"), 1, 2}, vbKeyEnd, C | S,
         QStringLiteral("abc @1:2 sel 1:2-1:4")},
        // Units around the caret.
        {"F10 selects the word", {QStringLiteral("abc def"), 1, 2}, vbKeyF10, 0,
         QStringLiteral("abc def @1:1 sel 1:1-1:4")},
        {"Alt+F10 selects the quoted text", {QStringLiteral("x 'ab c' y"), 1, 5}, vbKeyF10, A,
         QStringLiteral("x 'ab c' y @1:4 sel 1:4-1:8")},
        {"Ctrl+F10 selects the list item", {QStringLiteral("f(a, bc, d)"), 1, 7}, vbKeyF10, C,
         QStringLiteral("f(a, bc, d) @1:6 sel 1:6-1:8")},
        {"Ctrl+[ selects the bracketed text", {QStringLiteral("x[ab]y"), 1, 4}, vbKeyLeftBracket, C,
         QStringLiteral("x[ab]y @1:3 sel 1:3-1:5")},
        {"Ctrl+quote selects the quoted text", {QStringLiteral("x'ab'y"), 1, 4}, vbKeyQuote, C,
         QStringLiteral("x'ab'y @1:3 sel 1:3-1:5")},
        {"Alt+Right exchanges with the next item", {QStringLiteral("f(a, b)"), 1, 3}, vbKeyRight, A,
         QStringLiteral("f(b, a) @1:6")},
        {"Alt+Left exchanges with the item before", {QStringLiteral("f(a, b)"), 1, 6}, vbKeyLeft, A,
         QStringLiteral("f(b, a) @1:3")},
        {"Page Up drops the selection", {abc, 2, 2, {}, 1, 1, 2, 2}, vbKeyPageUp, 0, QStringLiteral("abc\ndef @1:1")},
    };
    // Each row starts from its own scene, so rows share nothing but the editor.
    for (const Case &c : cases) {
        apply(*e, c.set);
        const QString before = e->Text();
        press(*e, c.key, c.shift);
        // The unit-selection rows leave the caret placement pending on the caret timer. Firing it
        // lands the caret before the comparison.
        settle();
        EXPECT_EQ(describe(*e), c.expected) << c.name;
        // Only a changed text must report a change. Rows that leave the text alone are not checked
        // for a count of zero.
        if (e->Text() != before)
            EXPECT_GT(e->changes, 0) << c.name << ": a changed text is reported";
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Edge cases of single rows

TEST_F(EditorKeys, SmartHomeAlternatesBetweenIndentAndColumnOne)
{
    apply(*e, {QStringLiteral("    abc\n\t\n"), 1, 8});
    std::vector<int> cols;
    // From column 8, Home goes to 5, then to 1, then back to 5. Each press toggles between the
    // indent end and column 1.
    for (int i = 0; i < 3; ++i) {
        press(*e, vbKeyHome);
        cols.push_back(e->State().CaretCol);
    }
    EXPECT_EQ(cols, (std::vector<int>{5, 1, 5}));
    // A blank line: its end is the first column after the blanks.
    caretTo(*e, 2, 1);
    // On a line of blanks only, Home goes to the column after them: column 2 after the single tab.
    press(*e, vbKeyHome);
    EXPECT_EQ(e->State().CaretCol, 2);
}

TEST_F(EditorKeys, CtrlHomeFromFurtherDownBookmarksTheLineLeft)
{
    apply(*e, {idx(30), 20, 3});
    press(*e, vbKeyHome, C);
    EXPECT_EQ(e->log, QStringList{QStringLiteral("CreateBookmark(20)")});
    EXPECT_EQ(e->State().PrevLine, 20);
    EXPECT_EQ(describe(*e), idx(30) + QStringLiteral(" @1:1"));
    // The view is back at the top: first line shown and vertical scroll value 0.
    EXPECT_EQ(e->State().TopLine, 1);
    EXPECT_EQ(e->VScroll()->value(), 0);
}

TEST_F(EditorKeys, HeldUpOnTheTopRowScrollsAtMostOneLinePer70Ms)
{
    apply(*e, {idx(30), 20, 1});
    auto &st = e->State();
    // Moves the caret up until it reaches the top row, so the next Up must scroll the view instead
    // of only moving.
    while (st.CurLine != st.TopLine)
        press(*e, vbKeyUp);
    const int top = st.TopLine;
    // At least two more scrolls must be possible for the steps below.
    ASSERT_GT(top, 2);
    e->TickCount = [this] { return now; };
    // The last scroll lies 1000 ms back, well outside the 70 ms window, so the next Up scrolls at
    // once.
    st.LastUpScrollTick = now - 1000;
    press(*e, vbKeyUp);
    EXPECT_EQ(st.TopLine, top - 1);
    EXPECT_EQ(st.LastUpScrollTick, now) << "a scrolling Up keeps its tick";
    // Within 70 ms of the last scroll every Up waits, whatever its modifiers.
    now += 69;
    press(*e, vbKeyUp);
    press(*e, vbKeyUp, S);
    press(*e, vbKeyUp, A);
    EXPECT_EQ(describe(*e), idx(30) + QStringLiteral(" @%1:1").arg(top - 1));
    EXPECT_EQ(st.TopLine, top - 1);
    // 71 ms after the scroll, so this Up scrolls to top-2.
    now += 2;
    press(*e, vbKeyUp);
    EXPECT_EQ(st.TopLine, top - 2);
    // Away from the top row nothing holds the key back.
    press(*e, vbKeyDown);
    press(*e, vbKeyDown);
    press(*e, vbKeyUp);
    EXPECT_EQ(st.CurLine, top - 1);
}

TEST_F(EditorKeys, LeftAtColumnOneOfAScrolledViewMovesTheViewLeft)
{
    // One 200-character line, long enough to scroll sideways. The caret starts on it at column 1.
    apply(*e, {QStringLiteral("x\n") + QString(200, QLatin1Char('a')), 2, 1});
    // The view is scrolled right by 30 while the caret is at column 1.
    e->setHScrollValue(30);
    e->State().CaretCol = 1;
    press(*e, vbKeyLeft);
    EXPECT_EQ(e->State().CurLine, 2);
    EXPECT_EQ(e->State().CaretCol, 1);
    EXPECT_EQ(e->HScrollBar()->value(), 20);
    // From 4 a step of 10 would pass the start, so the view stops at 0.
    e->setHScrollValue(4);
    e->State().CaretCol = 1;
    press(*e, vbKeyLeft);
    EXPECT_EQ(e->HScrollBar()->value(), 0);
    // Only the caret part is compared, because the line is 200 characters long.
    EXPECT_EQ(describe(*e).right(5), QStringLiteral(" @2:1"));
}

TEST_F(EditorKeys, SelectingKeysAtTheEndsOfTheTextLeaveTheCaretWhereItWas)
{
    // A selection made and dropped earlier must not decide where the caret goes when a selecting key finds
    // nothing to select; a caret sent past the line end would swallow what is typed next.
    struct Case {
        const char *name;
        int line, col, key, shift;
        const char *typed; // the text after typing "x"
    };
    const std::vector<Case> cases = {
        {"Ctrl+Shift+Right at the end of the text", 2, 3, vbKeyRight, C | S, "abcdefgh\ndex"},
        {"Ctrl+Shift+Left at the start of the text", 1, 1, vbKeyLeft, C | S, "xabcdefgh\nde"},
        {"Shift+Down at the end of the text", 2, 3, vbKeyDown, S, "abcdefgh\ndex"},
        {"Shift+Up at the start of the text", 1, 1, vbKeyUp, S, "xabcdefgh\nde"},
    };
    for (const Case &c : cases) {
        apply(*e, {QStringLiteral("abcdefgh\nde"), 1, 4});
        press(*e, vbKeyEnd, S);
        ASSERT_TRUE(e->State().hasSelection());
        // Moving the caret drops that selection, as the comparison below expects no " sel" part.
        caretTo(*e, c.line, c.col);
        press(*e, c.key, c.shift);
        // Each key finds nothing to select, so caret and text stay as they were put.
        EXPECT_EQ(describe(*e), QStringLiteral("abcdefgh\nde @%1:%2").arg(c.line).arg(c.col)) << c.name;
        int x = 'x';
        // The x lands at the caret: at 2:3 it makes "dex", at 1:1 "xabcdefgh". A caret past the
        // line end would instead swallow the x.
        e->SurfaceKeyPress(x);
        EXPECT_EQ(linesOf(*e).join(QLatin1Char('\n')), QLatin1String(c.typed)) << c.name;
    }
}

TEST_F(EditorKeys, RowsThatDropTheSelectionLeaveNoHighlightBehind)
{
    // Deleting lines and aligning the indentation drop the character selection; the rows it highlighted must
    // not go on showing it.
    struct Case {
        const char *name;
        QString text;
        int key, shift;
        QString after;
    };
    const std::vector<Case> cases = {
        {"Shift+F8 on the last line", idx(6), vbKeyF8, S, idx(5) + QStringLiteral("\n @6:1")},
        {"Ctrl+Backspace", QStringLiteral("l1\nl2\nl3\nl4\n  l5\nl6"), vbKeyBack, C,
         QStringLiteral("l1\nl2\nl3\nl4\n  l5\n  l6 @6:3")},
    };
    const EditorState &s = e->State();
    // Set up before any drawing, so the colour counts below see the editor's colours.
    useBandColour(*e);
    for (const Case &c : cases) {
        apply(*e, {c.text, 2, 2});
        // Ctrl+Shift+End from 2:2 selects to the end of the text, so rows 2 to 6 are highlighted.
        press(*e, vbKeyEnd, C | S);
        const double lh = s.LineHeight;
        const double right = e->Surface()->ScaleWidth() - 30;
        // More than 100 pixels of the selection colour in the rows below the first show the
        // highlight was drawn before the key.
        ASSERT_GT(countColour(e->Surface(), 0, lh + 15, right, 5 * lh - 15, s.BackColors[6]), 100) << c.name;
        press(*e, c.key, c.shift);
        EXPECT_EQ(describe(*e), c.after) << c.name;
        // Right of the text, where no glyph's edge can happen to have the selection's colour.
        double textEnd = 0;
        for (const QString &l : linesOf(*e))
            textEnd = std::max(textEnd, e->Surface()->TextWidth(QStringLiteral(" ") + l));
        // No selection-coloured pixel may be left right of the text: the highlight has been drawn
        // away.
        EXPECT_EQ(countColour(e->Surface(), textEnd + 30, 0, right, 6 * lh, s.BackColors[6]), 0) << c.name;
    }
}

TEST_F(EditorKeys, FindNextSearchesTheLinesBelowWithoutWrapping)
{
    apply(*e, {QStringLiteral("select a\nfrom t -- FROM\nwhere x\n  From u"), 2, 1});
    e->State().SearchText = QStringLiteral("FROM");
    press(*e, vbKeyF3);
    EXPECT_EQ(describe(*e), QStringLiteral("select a\nfrom t -- FROM\nwhere x\n  From u @4:3"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    // Found only above: the end of the text is reported and the caret stays.
    press(*e, vbKeyF3, S);
    EXPECT_EQ(describe(*e), QStringLiteral("select a\nfrom t -- FROM\nwhere x\n  From u @4:3"));
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Editor has finished searching the text."));
    // The end-of-search box shows an exclamation icon and an OK button only.
    EXPECT_EQ(script->records.back().buttons, modal::vbExclamation | modal::vbOKOnly);
    EXPECT_TRUE(e->Surface()->hasFocus());
    // Focus is back on the drawing surface, and the find command was not called.
    EXPECT_TRUE(e->log.isEmpty());
}

TEST_F(EditorKeys, CtrlVWithAScriptReferenceOpensTheScriptInAOneLineEditor)
{
    // A reference whose path follows the prefix. The event gets only the path, "/scripts/a.sql".
    const QString ref = QStringLiteral("Read_KVScript:/scripts/a.sql");
    apply(*e, {QStringLiteral("abc"), 1, 2, {}, 0, 0, 0, 0, ref});
    // In a one-line editor the reference raises OpenScript and leaves "abc" and the caret
    // unchanged.
    press(*e, vbKeyV, C);
    EXPECT_EQ(e->log, QStringList{QStringLiteral("OpenScript(/scripts/a.sql)")});
    EXPECT_EQ(describe(*e), QStringLiteral("abc @1:2"));
    // With more lines the reference is pasted as text.
    apply(*e, {QStringLiteral("abc\nd"), 1, 1, {}, 0, 0, 0, 0, ref});
    press(*e, vbKeyV, C);
    EXPECT_TRUE(e->log.isEmpty());
    EXPECT_EQ(e->List(1), ref + QStringLiteral("abc"));
}

TEST_F(EditorKeys, DeleteOverAFullyMarkedTextTellsTheHost)
{
    // Every line is marked, so Delete also raises OpenScript, with an empty argument.
    apply(*e, {QStringLiteral("a\nb"), 1, 1, {1, 2}});
    press(*e, vbKeyDelete);
    EXPECT_EQ(e->log, QStringList{QStringLiteral("OpenScript()")});
}

TEST_F(EditorKeys, CutAndCopyPutTheSelectionOnTheClipboard)
{
    // The selection runs from 1:2 to 2:2, end column excluded. The copy is "bcd", a CRLF break and
    // "e".
    apply(*e, {QStringLiteral("abcd\nef"), 1, 1, {}, 1, 2, 2, 2});
    press(*e, vbKeyC, C);
    EXPECT_EQ(clipboard(), QStringLiteral("bcd\r\ne"));
    // Columns 2 to 4 take "bc": the end column is not part of the cut.
    apply(*e, {QStringLiteral("abcd\nef"), 1, 1, {}, 1, 2, 1, 4});
    press(*e, vbKeyX, C);
    EXPECT_EQ(clipboard(), QStringLiteral("bc"));
    // Without a selection, Ctrl+X on a marked line puts the line's text on the clipboard with no
    // line break.
    apply(*e, {QStringLiteral("a\nbb\nc"), 2, 1, {2}});
    press(*e, vbKeyX, C);
    EXPECT_EQ(clipboard(), QStringLiteral("bb"));
    // Ctrl+Delete also copies what it removes: columns 1 to 3 give "ab".
    apply(*e, {QStringLiteral("abcd"), 1, 1, {}, 1, 1, 1, 3});
    press(*e, vbKeyDelete, C);
    EXPECT_EQ(clipboard(), QStringLiteral("ab"));
}

TEST_F(EditorKeys, CtrlMinusAndPlusStepTheFontSize)
{
    apply(*e, {QStringLiteral("abc")});
    // Each step is 2 points: Ctrl+Add gives 18, Ctrl+Minus 16, and Ctrl+Subtract 14, so both minus
    // keys step down.
    e->FontSize(16);
    press(*e, vbKeyAdd, C);
    EXPECT_EQ(e->FontSize(), 18);
    press(*e, vbKeyMinus, C);
    EXPECT_EQ(e->FontSize(), 16);
    press(*e, vbKeySubtract, C);
    EXPECT_EQ(e->FontSize(), 14);
    press(*e, vbKeyMinus); // without Ctrl the key is typed
    EXPECT_EQ(e->FontSize(), 14);
}

// ---------------------------------------------------------------------------------------------------------------
// Edits of the key table undo

TEST_F(EditorKeys, KeyEditsUndoStepByStepAndRedo)
{
    // undos is the exact number of Ctrl+Z presses one key's edit takes to undo. Alt+Up and
    // Alt+Down take 4, Alt+comma takes 1.
    struct Case {
        const char *name;
        Scene set;
        int key;
        int shift;
        int undos; // Ctrl+Z presses that bring the text back
    };
    const std::vector<Case> cases = {
        {"Alt+Up", {QStringLiteral("a\nb\nc"), 2, 1}, vbKeyUp, A, 4},
        {"Alt+Down", {QStringLiteral("a\nb\nc"), 1, 1}, vbKeyDown, A, 4},
        {"Ctrl+=", {QStringLiteral("x = 1"), 1, 6}, vbKeyEquals, C, 2},
        {"Ctrl+Backspace", {QStringLiteral("  a\nb"), 2, 1}, vbKeyBack, C, 2},
        {"Ctrl+Backspace over marked lines", {QStringLiteral("  a\nb\nc"), 3, 1, {1, 2, 3}}, vbKeyBack, C, 4},
        {"Alt+Delete", {QStringLiteral("a  \nb \nc"), 1, 1, {1, 2}}, vbKeyDelete, A, 4},
        {"Delete over a fully marked text", {QStringLiteral("a\nb"), 1, 1, {1, 2}}, vbKeyDelete, 0, 1},
        {"Delete with marked lines nearby", {QStringLiteral("a\nb\nc\nd"), 2, 1, {2, 4}}, vbKeyDelete, 0, 3},
        {"Ctrl+V over a fully marked text", {QStringLiteral("a\nb"), 1, 1, {1, 2}, 0, 0, 0, 0, QStringLiteral("x")},
         vbKeyV, C, 2},
        {"Alt+Y", {QStringLiteral("a\nb\nc"), 2, 1}, vbKeyY, A, 3},
        {"Ctrl+comma", {QStringLiteral("a,b"), 1, 1, {}, 1, 1, 1, 4}, vbKeyComma, C, 2},
        {"Alt+comma", {QStringLiteral("ab"), 1, 2}, vbKeyComma, A, 1},
    };
    // Each row edits, then undoes step by step, then redoes the same number of steps.
    for (const Case &c : cases) {
        apply(*e, c.set);
        const QString original = e->Text();
        press(*e, c.key, c.shift);
        const QString edited = e->Text();
        // The key must have edited, or the undo count would prove nothing.
        ASSERT_NE(edited, original) << c.name;
        for (int i = 0; i < c.undos; ++i) {
            // Checked before each Ctrl+Z, so fewer undos than the count do not restore the text.
            // After exactly that many the text must be back.
            EXPECT_NE(e->Text(), original) << c.name << ": restored after " << i << " of " << c.undos << " undos";
            press(*e, vbKeyZ, C);
        }
        EXPECT_EQ(e->Text(), original) << c.name;
        // The same number of Ctrl+Y presses brings back the edited text.
        for (int i = 0; i < c.undos; ++i)
            press(*e, vbKeyY, C);
        EXPECT_EQ(e->Text(), edited) << c.name << ": redone";
    }
}

TEST_F(EditorKeys, UndoAfterAnAlignmentStillRestoresEarlierTyping)
{
    // The alignment shifts the columns of the line; the typing recorded before it must still undo in place.
    apply(*e, {QStringLiteral("    x\nabc"), 2, 1});
    press(*e, vbKeyDelete);
    press(*e, vbKeyBack, C);
    ASSERT_EQ(e->List(2), QStringLiteral("    bc"));
    // Three undos: two for the one-line alignment, as in the undo table, and one for the Delete.
    // This works only if the Delete is still undone at its old column.
    for (int i = 0; i < 3; ++i)
        press(*e, vbKeyZ, C);
    // Compared through Text(), which ends with a CRLF after the last line.
    EXPECT_EQ(e->Text(), crlf(QStringLiteral("    x\nabc\n")));
}

// ---------------------------------------------------------------------------------------------------------------
// The locked editor

TEST_F(EditorKeys, LockedEditorRefusesEveryChangeButMovesSelectsAndCopies)
{
    struct Case {
        const char *name;
        Scene set;
        int key;
        int shift;
    };
    // Three lines with commas, blanks to trim and indentation, so every row has something it could
    // change.
    const QString three = QStringLiteral("  a,b  \nc \nd");
    const QString clip = QStringLiteral("zz");
    const std::vector<Case> cases = {
        {"Alt+comma", {three, 1, 2}, vbKeyComma, A},
        {"Alt+quote", {three, 1, 2}, vbKeyQuote, A},
        {"Ctrl+comma", {three, 1, 1, {}, 1, 3, 1, 6}, vbKeyComma, C},
        {"Ctrl+period", {three, 1, 2}, vbKeyPeriod, C},
        {"Ctrl+Backspace", {three, 2, 1}, vbKeyBack, C},
        {"Ctrl+Backspace on marks", {three, 2, 1, {1, 2}}, vbKeyBack, C},
        {"Alt+Y", {three, 2, 1}, vbKeyY, A},
        {"Alt+Y on marks", {three, 2, 1, {2, 3}}, vbKeyY, A},
        {"Shift+F8", {three, 2, 1}, vbKeyF8, S},
        {"Ctrl+Insert... Shift+Insert", {three, 1, 1, {}, 0, 0, 0, 0, clip}, vbKeyInsert, S},
        {"Ctrl+V", {three, 1, 1, {}, 0, 0, 0, 0, clip}, vbKeyV, C},
        {"Ctrl+V on a marked line", {three, 2, 1, {2}, 0, 0, 0, 0, clip}, vbKeyV, C},
        {"Alt+Delete", {three, 1, 1}, vbKeyDelete, A},
        {"Alt+Delete on marks", {three, 1, 1, {1, 2}}, vbKeyDelete, A},
        {"Ctrl+Delete", {three, 1, 1, {}, 1, 1, 1, 3}, vbKeyDelete, C},
        {"Delete", {three, 1, 1}, vbKeyDelete, 0},
        {"Delete on marks", {three, 1, 1, {1, 2}}, vbKeyDelete, 0},
        {"Delete on a fully marked text", {three, 1, 1, {1, 2, 3}}, vbKeyDelete, 0},
        {"Ctrl+X", {three, 1, 1, {}, 1, 1, 1, 3}, vbKeyX, C},
        {"Ctrl+X on a marked line", {three, 2, 1, {2}}, vbKeyX, C},
        {"Ctrl+=", {three, 1, 4}, vbKeyEquals, C},
        {"Alt+Up", {three, 2, 1}, vbKeyUp, A},
        {"Alt+Down", {three, 2, 1}, vbKeyDown, A},
        {"Alt+Left", {three, 1, 6}, vbKeyLeft, A},
        {"Alt+Right", {three, 1, 4}, vbKeyRight, A},
    };
    // Each row records text and marks, locks the editor only around the key, then unlocks before
    // checking. Setup and the next scene are never done on a locked editor.
    for (const Case &c : cases) {
        apply(*e, c.set);
        const QString before = e->Text();
        std::vector<int> marks;
        for (int i = 1; i <= e->ListCount(); ++i)
            if (e->Lines().isMarked(i))
                marks.push_back(i);
        e->Locked = true;
        press(*e, c.key, c.shift);
        // A unit selection started while locked still gets its caret placement before unlocking.
        settle();
        e->Locked = false;
        EXPECT_EQ(e->Text(), before) << c.name;
        EXPECT_EQ(e->changes, 0) << c.name;
        // Assist(3) is what Ctrl+period runs in the first table. Locked, it must not run.
        EXPECT_FALSE(e->log.contains(QStringLiteral("Assist(3)"))) << c.name;
        // Neither a paste of the clipboard text nor Delete over a fully marked text may raise
        // OpenScript while locked.
        EXPECT_FALSE(e->log.join(QString()).contains(QStringLiteral("OpenScript"))) << c.name;
        // Marks are part of what a locked editor keeps, so each earlier mark must still be there.
        for (int i : marks)
            EXPECT_TRUE(e->Lines().isMarked(i)) << c.name << ": line " << i << " keeps its mark";
    }
}

TEST_F(EditorKeys, LockedEditorKeepsItsUndoForLater)
{
    apply(*e, {QStringLiteral("abc"), 1, 1});
    // One undoable edit, "abc" to "bc".
    press(*e, vbKeyDelete);
    ASSERT_EQ(e->List(1), QStringLiteral("bc"));
    e->Locked = true;
    // Locked, Ctrl+Z changes nothing, but the step is kept: after unlocking the same key restores
    // "abc".
    press(*e, vbKeyZ, C);
    EXPECT_EQ(e->List(1), QStringLiteral("bc"));
    e->Locked = false;
    press(*e, vbKeyZ, C);
    EXPECT_EQ(e->List(1), QStringLiteral("abc"));
    e->Locked = true;
    // Redo is refused too while locked: the text stays "abc".
    press(*e, vbKeyY, C);
    EXPECT_EQ(e->List(1), QStringLiteral("abc"));
}

TEST_F(EditorKeys, LockedEditorStillMovesSelectsAndCopies)
{
    apply(*e, {QStringLiteral("abc\ndef"), 1, 1});
    e->Locked = true;
    // Locked, moving still works: End goes to 1:4.
    press(*e, vbKeyEnd);
    EXPECT_EQ(describe(*e), QStringLiteral("abc\ndef @1:4"));
    press(*e, vbKeyLeft, S);
    press(*e, vbKeyLeft, S);
    EXPECT_EQ(describe(*e), QStringLiteral("abc\ndef @1:2 sel 1:2-1:4"));
    // Copy is allowed: the selection from 1:2 to 1:4 gives "bc".
    press(*e, vbKeyC, C);
    EXPECT_EQ(clipboard(), QStringLiteral("bc"));
    press(*e, vbKeyDown, C);
    EXPECT_EQ(describe(*e), QStringLiteral("abc\ndef @2:2 marks 1"));
    press(*e, vbKeyA, C);
    EXPECT_EQ(describe(*e), QStringLiteral("abc\ndef @2:2 marks 1,2"));
}

// ---------------------------------------------------------------------------------------------------------------
// Real key events on the drawing surface

class EditorKeysWidget : public EditorKeys {
protected:
    // Real Qt key events are sent to this widget, so they take the same route as typing.
    QWidget *surface() { return e->Surface(); }
    // Pixels of the first row's text area that differ from the current line's background.
    int inkOnRow1()
    {
        const double lh = rowHeight(*e);
        // Left edge of the text area, in the same units countColour takes.
        const double left = e->Painter().GutterWidth() - e->Painter().SurfaceLeft();
        // `all` is a fixed size for a row area 1500 units wide. The counted strip is shorter, so
        // the result is meaningful only as a difference between two calls, as the typing test uses
        // it.
        const int all = TwipsToPixels(lh) * TwipsToPixels(1500);
        return all - countColour(e->Surface(), left + 60, 15, left + 60 + 1500, lh - 15, e->State().CurLineBack);
    }
};

TEST_F(EditorKeysWidget, TypingArrowsSelectionAndUndo)
{
    // An empty text and focus on the surface, so the key clicks reach the editor.
    e->Text(QString());
    surface()->setFocus();
    // Baseline ink of an empty first row, such as the caret or borders.
    const int blank = inkOnRow1();
    QTest::keyClicks(surface(), QStringLiteral("abc"));
    EXPECT_EQ(describe(*e), QStringLiteral("abc @1:4"));
    EXPECT_GT(inkOnRow1(), blank + 20) << "the typed text is drawn";

    // Two Lefts from 1:4 reach 1:2. Shift+Right then selects the "b".
    QTest::keyClick(surface(), Qt::Key_Left);
    QTest::keyClick(surface(), Qt::Key_Left);
    EXPECT_EQ(describe(*e), QStringLiteral("abc @1:2"));
    QTest::keyClick(surface(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(describe(*e), QStringLiteral("abc @1:3 sel 1:2-1:3"));
    // Typing x over the selection replaces "b", giving "axc" with the caret after the x.
    QTest::keyClick(surface(), Qt::Key_X);
    EXPECT_EQ(describe(*e), QStringLiteral("axc @1:3"));

    // Replacing a selection is two undo steps: the first removes the x ("ac"), the second brings
    // back "b" ("abc").
    QTest::keyClick(surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->List(1), QStringLiteral("ac"));
    QTest::keyClick(surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->List(1), QStringLiteral("abc"));
    // Redo replays them in the same order: "ac", then "axc".
    QTest::keyClick(surface(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e->List(1), QStringLiteral("ac"));
    QTest::keyClick(surface(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e->List(1), QStringLiteral("axc"));

    // End, Return and "d" make a second line. Up and End put the caret back at 1:4.
    QTest::keyClick(surface(), Qt::Key_End);
    QTest::keyClick(surface(), Qt::Key_Return);
    QTest::keyClicks(surface(), QStringLiteral("d"));
    QTest::keyClick(surface(), Qt::Key_Up);
    QTest::keyClick(surface(), Qt::Key_End);
    EXPECT_EQ(describe(*e), QStringLiteral("axc\nd @1:4"));
    // Shift+Down from 1:4 selects only the line break, ending at 2:1.
    QTest::keyClick(surface(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(describe(*e), QStringLiteral("axc\nd @2:1 sel 1:4-2:1"));
}

TEST_F(EditorKeysWidget, BackspaceGoesToTheHostAndThenDeletes)
{
    e->Text(QStringLiteral("abc"));
    caretTo(*e, 1, 4);
    e->log.clear();
    // A real Backspace first reaches the host as KeyDown(8,0), then deletes the "c" before the
    // caret.
    QTest::keyClick(surface(), Qt::Key_Backspace);
    EXPECT_EQ(e->log, QStringList{QStringLiteral("KeyDown(8,0)")});
    EXPECT_EQ(describe(*e), QStringLiteral("ab @1:3"));
    // Ctrl+Backspace aligns and types nothing.
    e->Text(crlf(QStringLiteral("  a\nb")));
    caretTo(*e, 2, 2);
    QTest::keyClick(surface(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(describe(*e), QStringLiteral("  a\n  b @2:2"));
    // The flag used to swallow the following key press is cleared again, so the next key types
    // normally.
    EXPECT_FALSE(e->State().SkipKeyPress);
}

TEST_F(EditorKeysWidget, HostKeysAndCommandKeysFromTheKeyboard)
{
    e->Text(crlf(QStringLiteral("a\nb")));
    caretTo(*e, 1, 1);
    e->log.clear();
    // Sends Escape, Ctrl+F5, Ctrl+Tab and Ctrl+F7. The log shows the pressed Ctrl key before each
    // Ctrl chord, as its own host KeyDown with code 17.
    QTest::keyClick(surface(), Qt::Key_Escape);
    QTest::keyClick(surface(), Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(surface(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(surface(), Qt::Key_F7, Qt::ControlModifier);
    // The Ctrl key itself is a key the table leaves to the host.
    const QString ctrl = QStringLiteral("KeyDown(17,2)");
    EXPECT_EQ(e->log, (QStringList{QStringLiteral("KeyDown(27,0)"), ctrl, QStringLiteral("KeyDown(116,2)"), ctrl,
                                   QStringLiteral("CtrlTab"), ctrl, QStringLiteral("QuickSearch(15000,::)")}));
    // Nothing typed. Text() ends with the CRLF after the last line.
    EXPECT_EQ(e->Text(), crlf(QStringLiteral("a\nb\n")));
    QTest::keyClick(surface(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(surface(), Qt::Key_Comma, Qt::AltModifier);
    EXPECT_EQ(describe(*e), QStringLiteral("a\n,b @2:2 marks 1"));
}

TEST_F(EditorKeysWidget, CharactersAboveTheBasicPlaneAreTypedMovedAndDeletedWhole)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Columns count UTF-16 units, so the character above the basic plane takes columns 2 and 3 and
    // "b" is at column 4.
    const QString text = QStringLiteral("a") + face + QStringLiteral("b");
    struct Case {
        const char *name;
        int col;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString after;
    };
    // Every move, delete and selection steps over both halves at once. For example Backspace at
    // column 4 removes both, leaving "ab" at 1:2. Ctrl+Shift+Right from 2 selects the character
    // and "b" together, as one word up to column 5.
    const std::vector<Case> cases = {
        {"Backspace after it", 4, Qt::Key_Backspace, {}, QStringLiteral("ab @1:2")},
        {"Delete before it", 2, Qt::Key_Delete, {}, QStringLiteral("ab @1:2")},
        {"Right over it", 2, Qt::Key_Right, {}, text + QStringLiteral(" @1:4")},
        {"Left over it", 4, Qt::Key_Left, {}, text + QStringLiteral(" @1:2")},
        {"Shift+Right", 2, Qt::Key_Right, Qt::ShiftModifier, text + QStringLiteral(" @1:4 sel 1:2-1:4")},
        {"Shift+Left", 4, Qt::Key_Left, Qt::ShiftModifier, text + QStringLiteral(" @1:2 sel 1:2-1:4")},
        {"Ctrl+Shift+Right", 2, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier,
         text + QStringLiteral(" @1:5 sel 1:2-1:5")},
        {"Ctrl+Shift+Left", 4, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier,
         text + QStringLiteral(" @1:1 sel 1:1-1:4")},
    };
    // Focus is set once. Each row resets the text and caret.
    surface()->setFocus();
    for (const Case &c : cases) {
        e->Text(text);
        caretTo(*e, 1, c.col);
        QTest::keyClick(surface(), c.key, c.mods);
        EXPECT_EQ(describe(*e), c.after) << c.name;
    }

    // The units around the caret take such characters whole: a word, and a list item that changes places.
    e->Text(QStringLiteral("x ") + face + QStringLiteral("y z"));
    caretTo(*e, 1, 5);
    // Sent through theKey, with the pending caret placement settled before reading the selection.
    press(*e, vbKeyF10);
    settle();
    EXPECT_EQ(e->SelText(), face + QStringLiteral("y"));
    e->Text(QStringLiteral("f(") + face + QStringLiteral(", b)"));
    // Alt+Right on the first item swaps the character, both halves, with "b".
    caretTo(*e, 1, 3);
    press(*e, vbKeyRight, A);
    settle();
    EXPECT_EQ(e->List(1), QStringLiteral("f(b, ") + face + QStringLiteral(")"));

    // Typed by a key event and by an input method's commit, a character of any plane goes in whole, and undo
    // takes it out whole; ideographs whose codes are those of search requests are typed too.
    e->Text(QStringLiteral("ab"));
    caretTo(*e, 1, 2);
    // A key event that carries the character as its text, with no key code, types it at 1:2. The
    // caret goes to 1:4.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, face);
    QApplication::sendEvent(surface(), &key);
    EXPECT_EQ(describe(*e), QStringLiteral("a") + face + QStringLiteral("b @1:4"));
    // A committed string of two ideographs and the same character goes in at 1:4. The caret moves
    // 4 units to 1:8.
    QInputMethodEvent commit;
    const QString ideographs = QStringLiteral("\u4E2D\u6587") + face;
    commit.setCommitString(ideographs);
    QApplication::sendEvent(surface(), &commit);
    EXPECT_EQ(describe(*e), QStringLiteral("a") + face + ideographs + QStringLiteral("b @1:8"));
    // These characters are typed, not taken as a search request.
    EXPECT_FALSE(e->log.join(QLatin1Char(',')).contains(QLatin1String("QuickSearch")));
    // Three undos remove the commit. A fourth removes the character typed by the key event, and a
    // redo brings it back.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(describe(*e), QStringLiteral("a") + face + QStringLiteral("b @1:4"));
    QTest::keyClick(surface(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(describe(*e), QStringLiteral("ab @1:2"));
    QTest::keyClick(surface(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e->List(1), QStringLiteral("a") + face + QStringLiteral("b"));
}

TEST_F(EditorKeysWidget, ColumnsThatWouldSplitACharacterLandBeforeIt)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Down and Up keep the column: one that falls between the halves of a pair goes before the pair.
    e->Text(crlf(QStringLiteral("abc\n") + face + QStringLiteral("x\nabc")));
    caretTo(*e, 1, 2);
    surface()->setFocus();
    // Down from 1:2 would split the pair, so the caret lands at column 1, before it. Delete there
    // removes both halves.
    QTest::keyClick(surface(), Qt::Key_Down);
    EXPECT_EQ(e->State().CaretCol, 1);
    QTest::keyClick(surface(), Qt::Key_Delete);
    EXPECT_EQ(e->List(2), QStringLiteral("x"));
    // The caret column given by the host and typing there.
    e->Text(face + QStringLiteral("x"));
    qint32 pos = 2;
    // Position 2 given by the host also ends up at column 1, before the pair, so the typed "y"
    // goes in front of it.
    e->Set_CaretPos(pos);
    EXPECT_EQ(e->State().CaretCol, 1);
    QTest::keyClicks(surface(), QStringLiteral("y"));
    EXPECT_EQ(e->List(1), QStringLiteral("y") + face + QStringLiteral("x"));
    // A selection whose end splits a pair takes the whole character.
    e->Text(face + face);
    // Column 4 falls between the halves of the second character. Delete therefore removes both
    // characters, leaving an empty line.
    e->State().setSelection(1, 1, 1, 4);
    QTest::keyClick(surface(), Qt::Key_Delete);
    EXPECT_EQ(e->List(1), QString());
}

TEST_F(EditorKeysWidget, InputMethodsAreAcceptedAndToldWhereTheCaretIs)
{
    e->Text(crlf(QStringLiteral("one\nselect x")));
    // The caret sits at column 4 of "select x", just after "sel".
    caretTo(*e, 2, 4);
    EXPECT_TRUE(surface()->testAttribute(Qt::WA_InputMethodEnabled));
    // Queries as an input method would, asking for state, caret rectangle, surrounding text and
    // caret position.
    QInputMethodQueryEvent q(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImSurroundingText | Qt::ImCursorPosition);
    QApplication::sendEvent(surface(), &q);
    EXPECT_TRUE(q.value(Qt::ImEnabled).toBool());
    // The surrounding text is the current line only. The position is 0-based, so column 4 gives 3.
    EXPECT_EQ(q.value(Qt::ImSurroundingText).toString(), QStringLiteral("select x"));
    EXPECT_EQ(q.value(Qt::ImCursorPosition).toInt(), 3);
    const QRect r = q.value(Qt::ImCursorRectangle).toRect();
    // The rectangle starts at the caret's drawing position and has a height.
    EXPECT_EQ(r.topLeft(), QPoint(e->State().CaretX, e->State().CaretY));
    EXPECT_GT(r.height(), 0);
    // A commit while the editor is locked types nothing.
    e->Locked = true;
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("z"));
    QApplication::sendEvent(surface(), &commit);
    EXPECT_EQ(e->List(2), QStringLiteral("select x"));
}
