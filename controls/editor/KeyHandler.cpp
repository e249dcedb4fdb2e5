/*
 * Routes each key from the editor's drawing surface. SurfaceKeyDown gets a KeyAction from MatchKey
 * using the key code, the shift mask and HTML mode, then runs a command, caret move, keyboard
 * selection step or signal on the ucEditor it references. The handler keeps no state of its own:
 * caret, selection and flags live in ed.State(), and line text and marks live in ed.Lines(). Line
 * edits go through ed.Core() or rewriteLine, which recolours the lines below when a line's end
 * state changes. Setting KeyCode to 0 reports the key as consumed, and SkipKeyPress is raised
 * around edits that must not also see a KeyPress.
 */
#include "controls/editor/KeyHandler.h"

#include "controls/editor/ColourMarks.h"
#include "controls/editor/KeyTable.h"
#include "controls/ucEditor.h"
#include "platform/forms/Keys.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextHelpers.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

namespace editor {

using namespace forms;
using namespace vb;

namespace {

// These are compared with the whole shift mask, so a combination such as Ctrl+Alt matches none of
// them and takes each switch's default branch.
constexpr int ShiftAlone = vbShiftMask;
constexpr int CtrlAlone = vbCtrlMask;
constexpr int CtrlShift = vbCtrlMask | vbShiftMask;
constexpr int AltAlone = vbAltMask;

// Lexer state at the start of a line that begins inside a '...' literal.
constexpr int StateInQuote = 36;

// Characters that end a word for Ctrl+Left and Ctrl+Right.
const QString &wordDelimiters()
{
    static const QString s = QStringLiteral("\t :<>/\\-*+=()&,;!~|");
    return s;
}

// A subset of the word delimiters; in HTML mode wordStop walks over these as if they were letters.
const QString &softDelimiters()
{
    static const QString s = QStringLiteral("\t &!~|-");
    return s;
}

// The column where a word walk over t from `from` towards `to` (step +1 or -1) stops: the first delimiter after a
// word character, or, before any, a delimiter other than ","; in HTML mode the soft delimiters count as letters.
// 0 when the walk runs out (or does not start).
int wordStop(const QString &t, int from, int to, int step, bool html)
{
    // Columns are 1-based, hence t.at(i - 1). Example for t = "ab, cd" walking right from 1 to 5:
    // 'a' and 'b' set seen, ',' is a delimiter after a word and stops at 3. Walking from 4, the '
    // ' at 4 comes before any word character but is not a comma, so it stops at 4.
    bool seen = false;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
        const QChar c = t.at(i - 1);
        if (!wordDelimiters().contains(c)) {
            seen = true;
            continue;
        }
        if (html && softDelimiters().contains(c))
            continue;
        // A comma met before any word character is walked over rather than stopping the walk.
        if (seen || c != QLatin1Char(','))
            return i;
    }
    return 0;
}

// Characters after whose last occurrence the assignment shortcut takes the name, in the order they are tried.
const QString &nameBreaks()
{
    // Order matters: each character found cuts the name after its last occurrence, and the next
    // character is searched in what is left.
    static const QString s = QStringLiteral("\t ),+-><*;'/\\&~#=");
    return s;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Counts only spaces and tabs; other whitespace ends the indent.
int leadingBlanks(const QString &t)
{
    int n = 0;
    while (n < t.size() && isBlank(t.at(n)))
        ++n;
    return n;
}

// Drops trailing spaces and tabs only; an all-blank line becomes empty.
QString withoutTrailingBlanks(const QString &t)
{
    qsizetype n = t.size();
    while (n > 0 && isBlank(t.at(n - 1)))
        --n;
    return t.left(n);
}

} // namespace

// Holds a reference, so the ucEditor must outlive the handler.
KeyHandler::KeyHandler(ucEditor &e)
    : ed(e)
{
}

QString KeyHandler::FinishedSearching()
{
    return QStringLiteral("Editor has finished searching the text.");
}

// HTML mode counts only in the workbench build; the help viewer's build always edits as plain
// text.
bool KeyHandler::html() const
{
    const EditorState &st = ed.State();
    return st.bHtml && st.build == ControlBuild::Workbench;
}

QString KeyHandler::lineText(int line) const
{
    return ed.GetLineText(line, false);
}

void KeyHandler::collapse()
{
    ed.Selection().CancelSelection();
}

void KeyHandler::SurfaceKeyDown(int &KeyCode, int &Shift)
{
    EditorState &st = ed.State();
    // While the caret timer runs, every key is swallowed and reported as consumed.
    if (ed.CaretTimer()->isActive()) {
        KeyCode = 0;
        return;
    }
    ed.GestureTimer()->stop();
    ed.Tmr1Tag.clear();
    // A raised SkipKeyPress here means the key is one the host fed back during passToHost. The
    // flag is cleared and nothing else runs, which also keeps PreferredCol intact.
    if (st.SkipKeyPress) {
        st.SkipKeyPress = false;
        return;
    }
    // PreferredCol is reset on each dispatched key and restored only by plain Up and Down, which
    // get the old value. Any other key breaks a run of vertical moves.
    const int oldPref = st.PreferredCol;
    st.PreferredCol = 0;

    // Read once: text-changing actions test it, while movement, selection, copy and search run
    // even on locked text.
    const bool locked = st.Locked;
    switch (MatchKey(KeyCode, Shift, html())) {
    case KeyAction::None:
        return;
    case KeyAction::Host:
        passToHost(KeyCode, Shift);
        return;
    case KeyAction::AltComma:
        altInsert(QStringLiteral(","));
        KeyCode = 0;
        return;
    case KeyAction::AltQuote:
        altInsert(QStringLiteral("'"));
        KeyCode = 0;
        return;
    case KeyAction::TagAssist:
        KeyCode = 0;
        ed.Assist(0);
        return;
    case KeyAction::ClearMarks:
        KeyCode = 0;
        ed.Commands().ClearSelection();
        return;
    case KeyAction::CloseTag:
        // Closing a tag inserts text.
        if (!locked)
            ed.Assist(3);
        KeyCode = 0;
        return;
    case KeyAction::CommaToAnd:
        commaToAnd();
        KeyCode = 0;
        return;
    case KeyAction::AlignIndent:
        if (!locked)
            alignIndent();
        st.SkipKeyPress = true; // Ctrl+Backspace also types a character
        KeyCode = 0;
        return;
    case KeyAction::SelectBrackets:
        unitAtCaret(3);
        return;
    case KeyAction::SelectQuoted:
        unitAtCaret(2);
        return;
    case KeyAction::DeleteLines:
        if (!locked)
            deleteLines();
        KeyCode = 0;
        return;
    case KeyAction::SelectUnit:
        KeyCode = 0;
        // Alt takes mode 2, Ctrl takes mode 1, and neither takes mode 0; Alt wins when both are
        // held.
        unitAtCaret((Shift & vbAltMask) ? 2 : (Shift & vbCtrlMask) ? 1 : 0);
        return;
    case KeyAction::Copy:
        copy();
        KeyCode = 0;
        return;
    case KeyAction::Paste:
        if (!locked)
            paste();
        return;
    case KeyAction::TrimTrailing:
        if (!locked)
            trimTrailing();
        return;
    case KeyAction::Cut:
        if (!locked)
            cut();
        KeyCode = 0;
        return;
    case KeyAction::DeleteKey:
        if (!locked)
            deleteKey();
        return;
    case KeyAction::CtrlEnter:
        KeyCode = 0;
        if (html()) {
            ed.Assist(0);
        } else {
            emit ed.CtrlEnter();
            DoEvents();
        }
        return;
    case KeyAction::CtrlTab:
        KeyCode = 0;
        emit ed.CtrlTab();
        return;
    case KeyAction::SelectParens:
        ed.Assist(1);
        KeyCode = 0;
        return;
    case KeyAction::FontSmaller:
        // Simulates a size drag on the mouse handler: a press at the first value and a release at
        // the second. Smaller drags from 500 to 100, and larger drags the opposite way.
        fontDrag(500, 100);
        return;
    case KeyAction::FontLarger:
        fontDrag(100, 500);
        return;
    case KeyAction::Assign:
        if (!locked)
            assignShortcut();
        KeyCode = 0;
        return;
    case KeyAction::Undo:
        KeyCode = 0;
        if (!locked)
            undoRedo(false);
        return;
    case KeyAction::Redo:
        KeyCode = 0;
        if (!locked)
            undoRedo(true);
        return;
    case KeyAction::QuickSearchLabels:
        st.FindText = QStringLiteral("::");
        ed.QuickSearch(15000);
        return;
    case KeyAction::Find:
        // Only F is consumed; any other key mapped to Find still reaches the KeyPress stage.
        if (KeyCode == vbKeyF)
            KeyCode = 0;
        ed.FindCommand();
        return;
    case KeyAction::QuickViewOrFind:
        // With entries in the line list, QuickView replaces the find dialog.
        if (ed.LineList()->count() > 0)
            ed.QuickView();
        else
            ed.FindCommand();
        return;
    case KeyAction::FindNext:
        findNext();
        return;
    case KeyAction::CutLine:
        if (!locked)
            cutLine();
        KeyCode = 0;
        return;
    case KeyAction::SelectAll:
        collapse();
        ed.Commands().SelectAll();
        KeyCode = 0;
        return;
    case KeyAction::QuickInfo:
        ed.QuickInfo();
        return;
    case KeyAction::PasteOrScript:
        if (locked)
            return;
        // On a one-line text outside the help viewer, a clipboard script path longer than one
        // character is opened as a script instead of being pasted.
        if (ed.ListCount() == 1 && st.build != ControlBuild::HelpViewer) {
            const QString path = ucEditor::GetClipboardScriptPath();
            if (Len(path) > 1) {
                emit ed.OpenScript(path);
                return;
            }
        }
        paste();
        return;
    case KeyAction::Left:
        left(Shift);
        return;
    case KeyAction::Right:
        right(Shift);
        return;
    case KeyAction::Up:
        up(Shift, oldPref);
        return;
    case KeyAction::Down:
        down(KeyCode, Shift, oldPref);
        return;
    case KeyAction::PageDown:
        pageMove(true);
        return;
    case KeyAction::PageUp:
        pageMove(false);
        return;
    case KeyAction::Home:
        home(Shift);
        return;
    case KeyAction::End:
        end(Shift);
        return;
    case KeyAction::GotoBookmarks:
        // The tick of the bookmark key is recorded before either bookmark command runs.
        st.iF2Tick = qint32(ed.TickCount());
        ed.GotoBookmarks();
        return;
    case KeyAction::CreateBookmark:
        st.iF2Tick = qint32(ed.TickCount());
        ed.CreateBookmark();
        return;
    }
}

// Raising SkipKeyPress during the emit makes a re-entry into SurfaceKeyDown return at its flag
// check instead of dispatching the key again.
void KeyHandler::passToHost(int &KeyCode, int &Shift)
{
    // A key the host feeds back into the control from its handler only clears the flag.
    if (KeyCode == 0)
        return;
    EditorState &st = ed.State();
    st.SkipKeyPress = true;
    emit ed.KeyDown(KeyCode, Shift);
    st.SkipKeyPress = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Commands of single rows

void KeyHandler::altInsert(const QString &text)
{
    if (ed.State().Locked)
        return;
    QString t = text;
    // The inserted text goes in at the caret, then a plain Right with no shift is sent through
    // SurfaceKeyDown to step the caret.
    ed.Core().InsertAtCaret(t);
    int key = vbKeyRight, shift = 0;
    SurfaceKeyDown(key, shift);
}

// Without a selection this runs Assist(2). With a selection holding commas, each comma becomes "
// AND ", so "a,b" becomes "a AND b". The result goes through InsertAtCaret.
void KeyHandler::commaToAnd()
{
    EditorState &st = ed.State();
    if (!st.hasSelection()) {
        ed.Assist(2);
        return;
    }
    if (st.Locked)
        return;
    const QString sel = ed.SelText();
    if (!sel.contains(QLatin1Char(',')))
        return;
    QString joined = Replace(sel, QStringLiteral(","), QStringLiteral(" AND "));
    ed.Core().InsertAtCaret(joined);
}

void KeyHandler::alignIndent()
{
    EditorState &st = ed.State();
    const LineStore &store = ed.Lines();
    const int L = st.CurLine;
    // With no current line only the Change signal goes out.
    if (L < 1) {
        emit ed.Change();
        return;
    }
    const int caretCol = st.CaretCol;
    if (store.isMarked(L)) {
        // Only marked lines within 400 of the caret line are counted. Two or more align the marked
        // lines from one end of that range up to the caret line.
        const int lo = std::max(1, L - 400), hi = std::min(L + 400, store.count());
        int first = 0, last = 0, marked = 0;
        for (int i = lo; i <= hi; ++i) {
            if (!store.isMarked(i))
                continue;
            if (first == 0)
                first = i;
            last = i;
            ++marked;
        }
        if (marked >= 2) {
            const int ref = first < L ? first : last;
            const int step = first < L ? 1 : -1;
            const QString refText = lineText(ref);
            const QString indent = refText.left(leadingBlanks(refText));
            std::vector<int> block;
            // The walk ends because the caret line is itself marked and lies between the first and
            // last marks, so walking from either end reaches it.
            for (int i = ref;; i += step) {
                if (store.isMarked(i))
                    block.push_back(i);
                if (i == L)
                    break;
            }
            for (const int i : block) {
                const QString t = lineText(i);
                rewriteLine(i, indent + t.mid(leadingBlanks(t)));
            }
            st.CaretCol = caretCol;
            ed.hsChange();
            emit ed.Change();
            return;
        }
    }
    // The caret line takes the indent of the nearest non-blank line above it. With none, the
    // indent is empty and its leading blanks are removed.
    QString indent;
    for (int i = L - 1; i >= 1; --i) {
        const QString t = lineText(i);
        if (!Trim(t).isEmpty()) {
            indent = t.left(leadingBlanks(t));
            break;
        }
    }
    const QString t = lineText(L);
    rewriteLine(L, indent + t.mid(leadingBlanks(t)));
    // rewriteLine restores the column too, but it is set again here before the caret row is
    // repainted.
    st.CaretCol = caretCol;
    repaintCurrentLine();
    ed.ScrollToCaretColumn();
    emit ed.Change();
}

void KeyHandler::trimTrailing()
{
    EditorState &st = ed.State();
    const LineStore &store = ed.Lines();
    if (!store.isLine(st.CurLine))
        return;
    const int caretCol = st.CaretCol;
    // An unmarked caret line is trimmed alone, even if other lines are marked; otherwise every
    // marked line in the text is trimmed.
    const bool alone = !store.isMarked(st.CurLine);
    std::vector<int> lines;
    if (alone) {
        lines.push_back(st.CurLine);
    } else {
        for (int i = 1; i <= store.count(); ++i)
            if (store.isMarked(i))
                lines.push_back(i);
    }
    for (const int line : lines) {
        // Blanks at the end of a line that ends inside a '...' literal belong to the literal.
        if (!alone && line < store.count() && store.kind(line + 1) == StateInQuote)
            continue;
        rewriteLine(line, withoutTrailingBlanks(lineText(line)));
    }
    st.CaretCol = caretCol;
    ed.Commands().ClearSelection();
    ed.ScrollToCaretColumn();
    emit ed.Change();
}

void KeyHandler::deleteKey()
{
    EditorState &st = ed.State();
    LineStore &store = ed.Lines();
    const int count = store.count();
    // An empty store never counts as all marked.
    bool allMarked = count >= 1;
    for (int i = 1; i <= count && allMarked; ++i)
        allMarked = store.isMarked(i);
    if (allMarked) {
        // Every line marked: the whole text is emptied as one undoable step. Outside the help
        // viewer, OpenScript then goes out with an empty path.
        ed.Core().EmptyTextUndoable();
        if (st.build != ControlBuild::HelpViewer)
            emit ed.OpenScript(QString());
        return;
    }
    const int L = st.CurLine;
    if (store.isLine(L) && !st.hasSelection() && store.isMarked(L)) {
        int near = 0;
        // Counts marks within 50 lines either side. More than one means the caret line deletes
        // together with all other marked lines in the whole text, even those outside that window.
        for (int i = std::max(1, L - 50); i <= std::min(count, L + 50); ++i)
            if (store.isMarked(i))
                ++near;
        if (near > 1) {
            // Taken first: emptying a line can colour the lines below again, which drops their marks.
            std::vector<int> others;
            for (int i = 1; i <= count; ++i)
                if (i != L && store.isMarked(i))
                    others.push_back(i);
            for (const int i : others)
                rewriteLine(i, QString());
            if (!others.empty())
                ed.RecolourFrom(others.front());
            // After the emptying, the mark bit is cleared on every line, whatever its distance.
            for (int i = 1; i <= store.count(); ++i)
                store.setState(i, store.state(i) & ~LineMarkBit);
        }
        // The caret line is selected and passed to TypeChar with code 0, the same call that ends
        // the plain Delete path below.
        ed.Core().SelectCurrentLine();
        int del = 0;
        ed.Core().TypeChar(del);
        // A lone mark that survives on the new caret line is toggled off, so no stray mark
        // remains.
        if (near == 1 && store.isMarked(st.CurLine))
            toggleCurrentMark();
        if (near > 1)
            ed.Redraw();
        repaintCurrentLine();
        return;
    }
    int del = 0;
    ed.Core().TypeChar(del);
}

void KeyHandler::assignShortcut()
{
    EditorState &st = ed.State();
    const QString t = lineText(st.CurLine);
    if (t.isEmpty())
        return;
    // Example: on "  total = " with the caret at column 11, head is the whole line and its "=" is
    // at 9. That is within 4 of the end, so it is kept; name becomes "total", and the line becomes
    // "  total = total" with the caret at 11, before the copied name.
    const int col = std::max(1, st.CaretCol);
    const QString tail = Mid(t, col);
    QString head = Left(t, col - 1);
    int p = InStrRev(head, QStringLiteral("="));
    // With no "=" in head, or one more than 4 columns back, "=" is appended. For example, "count"
    // with the caret at 6 becomes "count=count".
    if (p == 0 || Len(head) - p > 4) {
        head += QLatin1Char('=');
        p = Len(head);
    }
    QString name = Trim(Replace(Left(head, p - 1), QStringLiteral("\t"), QStringLiteral(" ")));
    for (const QChar c : nameBreaks()) {
        const int at = InStrRev(name, QString(c));
        if (at > 0)
            name = Trim(Mid(name, at + 1));
    }
    const bool hadSelection = st.hasSelection();
    rewriteLine(st.CurLine, head + name + tail);
    st.CaretCol = col;
    if (hadSelection)
        ed.Redraw(); // the rewrite dropped the selection
    repaintCurrentLine();
    ed.PlaceCaret();
}

void KeyHandler::findNext()
{
    EditorState &st = ed.State();
    // With nothing searched yet, the find command opens instead.
    if (st.SearchText.isEmpty()) {
        ed.FindCommand();
        return;
    }
    bool found = false;
    // Searches case-insensitively from the line after the caret to the last line, without
    // wrapping. The first hit puts the caret on its column and scrolls the view fully left before
    // showing it.
    for (int line = st.CurLine + 1; line <= ed.ListCount(); ++line) {
        const int at = InStr(1, lineText(line), st.SearchText, vbTextCompare);
        if (at < 1)
            continue;
        st.CaretCol = at;
        ed.SetStrPos(line);
        ed.setHScrollValue(0);
        ed.ScrollToCaretColumn();
        found = true;
        break;
    }
    if (!found)
        modal::MsgBox(FinishedSearching(), modal::vbExclamation | modal::vbOKOnly);
    ed.Surface()->setFocus();
    ed.PlaceCaret();
}

void KeyHandler::deleteLines()
{
    EditorState &st = ed.State();
    LineStore &store = ed.Lines();
    const int old = st.CurLine;
    if (!store.isLine(old))
        return;
    if (st.hasSelection()) {
        // The deletion drops the character selection; its highlight goes with it (the caret line stays).
        ed.ClearSelection();
        ed.Redraw();
    }
    // Without a mark on the caret line only that line goes, even if other lines are marked.
    if (!store.isMarked(old)) {
        ed.Core().DeleteCurrentLine();
        return;
    }
    // Walks bottom-up so that deleting a line never shifts a marked line still to be visited. Each
    // mark bit is cleared before its line is deleted.
    for (int i = store.count(); i >= 1; --i) {
        if (!store.isMarked(i))
            continue;
        store.setState(i, store.state(i) & ~LineMarkBit);
        ed.SetStrPos(i);
        ed.Core().DeleteCurrentLine();
    }
    // The caret returns to its old line number, or to the last line when the text got shorter.
    ed.SetStrPos(std::min(old, store.count()));
    ed.PlaceCaret();
}

void KeyHandler::paste()
{
    EditorState &st = ed.State();
    LineStore &store = ed.Lines();
    // Nothing to paste: the marked lines stay as they are.
    if (!sys::ClipboardHasText() || sys::ClipboardText().isEmpty())
        return;
    // A marked caret line without a selection is replaced by the paste. If every line is marked,
    // the whole text is replaced instead.
    if (store.isLine(st.CurLine) && store.isMarked(st.CurLine) && !st.hasSelection()) {
        bool allMarked = true;
        for (int i = 1; i <= store.count() && allMarked; ++i)
            allMarked = store.isMarked(i);
        if (allMarked) {
            // The pasted text replaces the whole text; undo brings it back.
            ed.Core().EmptyTextUndoable();
        } else {
            // The pasted text replaces the marked current line.
            ed.Core().SelectCurrentLine();
            toggleCurrentMark();
            repaintCurrentLine();
        }
    }
    st.SkipKeyPress = true;
    // The insert end is zeroed before inserting; CaretToInsertEnd then moves the caret to the end
    // recorded by this insert.
    ed.Core().InsertEndLine = 0;
    ed.Core().InsertEndCol = 0;
    QString clip;
    ed.Core().InsertAtCaret(clip);
    ed.Core().CaretToInsertEnd();
    ed.ScrollToCaretColumn();
    st.SkipKeyPress = false;
}

void KeyHandler::cut()
{
    EditorState &st = ed.State();
    st.SkipKeyPress = true;
    ed.Core().DeleteSelection(true);
    collapse();
    ed.Redraw();
    st.SkipKeyPress = false;
}

void KeyHandler::cutLine()
{
    EditorState &st = ed.State();
    const LineStore &store = ed.Lines();
    // A marked caret line without a selection becomes the selection and loses its mark, so the cut
    // takes the whole line.
    if (store.isLine(st.CurLine) && store.isMarked(st.CurLine) && !st.hasSelection()) {
        ed.Core().SelectCurrentLine();
        toggleCurrentMark();
        repaintCurrentLine();
    }
    cut();
}

void KeyHandler::copy()
{
    ed.Commands().CopySelection();
    collapse();
}

void KeyHandler::unitAtCaret(int mode)
{
    EditorState &st = ed.State();
    // WordSelMode is set only for the SelectAtCaret call and is back at 0 afterwards. Callers use
    // 0 to 5.
    st.WordSelMode = mode;
    ed.Mouse().SelectAtCaret();
    st.WordSelMode = 0;
}

void KeyHandler::fontDrag(int from, int to)
{
    ed.Mouse().StartSizeDrag(from);
    ed.Mouse().MouseUp(vbLeftButton, 0, 0, to);
}

void KeyHandler::undoRedo(bool redo)
{
    EditorState &st = ed.State();
    st.SkipKeyPress = true;
    collapse();
    if (redo)
        ed.Core().RedoEdit();
    else
        ed.Core().UndoEdit();
    st.SkipKeyPress = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Left and Right

void KeyHandler::left(int shift)
{
    EditorState &st = ed.State();
    switch (shift) {
    case ShiftAlone: {
        int step = -1;
        // Shift+Left first grows the selection by one character, then moves the caret with
        // selecting kept on.
        ed.Selection().ExtendSelectionByChar(step);
        leftStep(true);
        return;
    }
    case CtrlShift: {
        // The active end's line is taken before the step, so a step that crosses into the line
        // above can be recognised.
        const int line = st.hasSelection() ? st.SelActiveLine : st.CurLine;
        activeEndAtCaret();
        int step = -1;
        ed.Selection().SelectByUnit(step);
        st.CaretCol = st.SelActiveCol + 1;
        // When the active end moved to an earlier line, the caret goes to the end of the line
        // above and moves up without dropping the selection.
        if (st.hasSelection() && st.SelActiveLine < line) {
            st.CaretCol = Len(lineText(st.CurLine - 1)) + 1;
            upMove(true, true);
        } else if (st.CaretCol == 1) {
            afterMove();
        } else {
            leftStep(true);
        }
        return;
    }
    case AltAlone:
        if (!st.Locked)
            unitAtCaret(4);
        return;
    case CtrlAlone:
        collapse();
        wordLeft();
        return;
    default:
        collapse();
        leftStep(false);
        return;
    }
}

void KeyHandler::leftStep(bool selecting)
{
    EditorState &st = ed.State();
    // At column 1 this yields 0, which is handled below.
    st.CaretCol = st.CaretCol > 1 ? PrevCol(lineText(st.CurLine), st.CaretCol) : st.CaretCol - 1;
    if (st.CaretCol >= 1) {
        afterMove();
        return;
    }
    const int h = ed.HScrollBar()->value();
    // Example: caret on column 1 with the view scrolled to 25: the view scrolls to 15 and the
    // caret stays on column 1.
    if (h > 0) {
        // Column 1 while the view is scrolled right: the view moves 10 columns left and the caret stays on
        // column 1 (the scroll step's own nudge would put it on a column of the view instead).
        ed.setHScrollValue(std::max(0, h - 10));
        st.CaretCol = 1;
        ed.PlaceCaret();
        return;
    }
    if (st.CurLine <= 1) {
        afterMove();
        return;
    }
    st.CaretCol = Len(lineText(st.CurLine - 1)) + 1;
    upMove(selecting, true);
}

void KeyHandler::afterMove()
{
    EditorState &st = ed.State();
    // A column below 1 is clamped to 1 and brought into view.
    if (st.CaretCol < 1) {
        st.CaretCol = 1;
        ed.ScrollToCaretColumn();
        return;
    }
    ed.PlaceCaret();
    const int h = ed.HScrollBar()->value();
    if (h > 0) {
        // When the view is scrolled and the caret sits less than 10 past the gutter offset, the
        // view scrolls 10 left so the caret does not hug the edge.
        const int offset = TwipsToPixels(ed.Painter().GutterWidth() - ed.Painter().SurfaceLeft());
        if (st.CaretX < offset + 10)
            ed.setHScrollValue(std::max(0, h - 10));
    }
}

void KeyHandler::wordLeft()
{
    EditorState &st = ed.State();
    const QString t = lineText(st.CurLine);
    // Example on "ab cd" from column 6: the walk stops at the space (3), so the caret goes to 4.
    // From 4 the space at 3 stops at once, giving stop + 1 == caret, so the caret goes to 3. From
    // 3 the walk runs out and the caret goes to 1.
    st.CaretCol = SnapCol(t, std::clamp(st.CaretCol, 1, Len(t) + 1));
    const int stop = wordStop(t, st.CaretCol - 1, 1, -1, html());
    if (stop == 0)
        st.CaretCol = 1;
    else if (stop + 1 == st.CaretCol)
        st.CaretCol = std::max(stop, 1);
    else
        st.CaretCol = stop + 1;
    ed.ScrollToCaretColumn(t);
}

void KeyHandler::right(int shift)
{
    EditorState &st = ed.State();
    switch (shift) {
    case ShiftAlone: {
        int step = 1;
        ed.Selection().ExtendSelectionByChar(step);
        rightStep(true);
        return;
    }
    case CtrlShift: {
        activeEndAtCaret();
        int step = 1;
        ed.Selection().SelectByUnit(step);
        // The caret lands one column before the active end. A result below 1 means the end moved
        // to the start of the next line, so the caret moves down with the selection kept.
        st.CaretCol = st.SelActiveCol - 1;
        if (st.CaretCol < 1) {
            st.CaretCol = 1;
            downMove(true);
        } else {
            rightStep(true);
        }
        return;
    }
    case AltAlone:
        if (!st.Locked)
            unitAtCaret(5);
        return;
    case CtrlAlone:
        collapse();
        wordRight();
        return;
    default:
        collapse();
        rightStep(false);
        return;
    }
}

void KeyHandler::rightStep(bool selecting)
{
    EditorState &st = ed.State();
    const QString t = lineText(st.CurLine);
    // Past the end of the line the caret moves to column 1 of the next line. On the last line it
    // stays.
    if (st.CaretCol > Len(t)) {
        if (st.CurLine >= ed.ListCount())
            return;
        st.CaretCol = 1;
        downMove(selecting);
        return;
    }
    st.CaretCol = NextCol(t, st.CaretCol);
    ed.ScrollToCaretColumn(t);
}

void KeyHandler::wordRight()
{
    EditorState &st = ed.State();
    const QString t = lineText(st.CurLine);
    st.CaretCol = SnapCol(t, std::clamp(st.CaretCol, 1, Len(t) + 1));
    // The walk stops one short of the last character, so the last character is never a stop.
    // Finding no stop puts the caret after the end of the line.
    const int stop = wordStop(t, st.CaretCol, Len(t) - 1, 1, html());
    st.CaretCol = stop == 0 ? Len(t) + 1 : stop + 1;
    ed.ScrollToCaretColumn(t);
}

// ---------------------------------------------------------------------------------------------------------------
// Up and Down

void KeyHandler::upMove(bool selecting, bool keepColumnVisible)
{
    // A plain move drops the selection; a selecting move keeps it.
    if (!selecting)
        collapse();
    ed.MoveCaretUp();
    if (keepColumnVisible)
        ed.ScrollToCaretColumn();
}

void KeyHandler::downMove(bool selecting)
{
    if (!selecting)
        collapse();
    ed.MoveCaretDown();
    ed.ScrollToCaretColumn();
}

void KeyHandler::up(int &Shift, int oldPref)
{
    EditorState &st = ed.State();
    // While Up is held on the top visible row, the view scrolls at most one line per 70 ticks. The
    // difference is taken either way round, so a tick counter that went backwards still measures a
    // gap.
    if (st.CurLine == st.TopLine && st.TopLine > 1) {
        // Held on the top row, the view scrolls at most one line per 70 ms.
        const quint32 now = ed.TickCount();
        const quint32 diff = now >= st.LastUpScrollTick ? now - st.LastUpScrollTick : st.LastUpScrollTick - now;
        if (diff < 70)
            return;
        st.LastUpScrollTick = now;
    }
    // Alt swaps the caret line with the one above, then Shift is zeroed, so the key also runs as a
    // plain Up and the caret follows the moved line.
    if (Shift == AltAlone) {
        if (st.CurLine > 1 && !st.Locked)
            exchangeLines(st.CurLine, st.CurLine - 1);
        Shift = 0;
    }
    switch (Shift) {
    case ShiftAlone:
    case CtrlShift: {
        activeEndAtCaret();
        int step = -3;
        ed.Selection().SelectByUnit(step);
        st.CaretCol = st.SelActiveCol;
        if (!st.hasSelection()) {
            ed.ScrollToCaretColumn();
            return;
        }
        upMove(true, false);
        ed.PlaceCaret();
        return;
    }
    case CtrlAlone:
        toggleCurrentMark();
        repaintCurrentLine();
        ed.MoveCaretUp();
        ed.PlaceCaret();
        return;
    default:
        // Example: Up from column 20 stores 20 as the preferred column. The next Up restores
        // column 20, whatever column the first move left.
        if (oldPref > 0) {
            st.PreferredCol = oldPref;
            st.CaretCol = oldPref;
        } else {
            st.PreferredCol = st.CaretCol;
        }
        upMove(false, true);
        return;
    }
}

void KeyHandler::down(int &KeyCode, int &Shift, int oldPref)
{
    EditorState &st = ed.State();
    LineStore &store = ed.Lines();
    // Alt on an unmarked line swaps it with the next and becomes a plain Down. On a marked line
    // Alt stays, and the marks run on below.
    if (Shift == AltAlone && !store.isMarked(st.CurLine)) {
        if (st.CurLine < store.count() && !st.Locked)
            exchangeLines(st.CurLine, st.CurLine + 1);
        Shift = 0;
    }
    switch (Shift) {
    case ShiftAlone:
    case CtrlShift: {
        activeEndAtCaret();
        int step = 3;
        ed.Selection().SelectByUnit(step);
        st.CaretCol = st.SelActiveCol;
        if (!st.hasSelection()) {
            ed.ScrollToCaretColumn();
            return;
        }
        downMove(true);
        return;
    }
    case AltAlone:
        // A marked current line: the marks run on to the next marked line or the end of the text.
        if (!st.hasSelection()) {
            for (int i = st.CurLine + 1; i <= store.count() && !store.isMarked(i); ++i)
                store.setState(i, store.state(i) | LineMarkBit);
            ed.Redraw();
        }
        KeyCode = 0;
        return;
    case CtrlAlone:
        toggleCurrentMark();
        repaintCurrentLine();
        ed.MoveCaretDown();
        ed.PlaceCaret();
        return;
    default:
        if (oldPref > 0) {
            st.PreferredCol = oldPref;
            st.CaretCol = oldPref;
        } else {
            st.PreferredCol = st.CaretCol;
        }
        downMove(false);
        return;
    }
}

void KeyHandler::pageMove(bool down)
{
    EditorState &st = ed.State();
    collapse();
    if (down)
        ed.PageDown();
    else
        ed.PageUp();
    // After a page move the caret always sits on column 1.
    st.CaretCol = 1;
    ed.PlaceCaret();
}

// ---------------------------------------------------------------------------------------------------------------
// Home and End

void KeyHandler::home(int shift)
{
    EditorState &st = ed.State();
    const int count = ed.ListCount();
    if (shift == CtrlShift && count > 1) {
        const int endLine = st.hasSelection() ? st.SelActiveLine : st.CurLine;
        const int endCol = st.hasSelection() ? st.SelActiveCol : st.CaretCol;
        if (endLine <= 1 && endCol <= 1) {
            collapse();
            return;
        }
        setSelection(1, 1, endLine, endCol, 1, 1);
        ed.SetStrPos(1);
        st.CaretCol = 0;
        ed.ScrollToCaretColumn();
        return;
    }
    if (shift == ShiftAlone) {
        int step = -2;
        ed.Selection().SelectByUnit(step);
        return;
    }
    collapse();
    if (ed.HScrollBar()->value() > 0)
        ed.setHScrollValue(0);
    // Ctrl+Home, and Ctrl+Shift+Home on a text of one line, jump to the top of the text.
    if (shift & vbCtrlMask) {
        // From line 3 on, the line left behind is remembered for "Previous" and bookmarked.
        if (st.CurLine >= 3) {
            st.PrevLine = st.CurLine;
            ed.CreateBookmark();
        }
        ed.SetStrPos(1);
        st.ScrollByCode = true;
        ed.SetVScrollValue(0);
        st.ScrollByCode = false;
        st.CaretCol = 0;
        ed.ScrollToCaretColumn();
        return;
    }
    // Smart home: the first non-blank column, or column 1 when the caret is there already.
    const QString t = lineText(st.CurLine);
    const int col = leadingBlanks(t) + 1;
    // Example: on "    x", Home from column 8 goes to column 5, from 5 to 1, and from 1 back to 5.
    st.CaretCol = col == st.CaretCol ? 1 : col;
    ed.PlaceCaret();
}

void KeyHandler::end(int shift)
{
    EditorState &st = ed.State();
    const int count = ed.ListCount();
    if (shift == CtrlShift && count > 1) {
        const int fromLine = st.hasSelection() ? st.SelActiveLine : st.CurLine;
        const int fromCol = st.hasSelection() ? st.SelActiveCol : st.CaretCol;
        const int endCol = Len(lineText(count)) + 1;
        if (fromLine >= count && fromCol >= endCol) {
            collapse();
            return;
        }
        setSelection(fromLine, fromCol, count, endCol, count, endCol);
        ed.SetStrPos(count);
        st.CaretCol = endCol;
        ed.ScrollToCaretColumn();
        return;
    }
    // The Ctrl+Shift test here can only match a text of one line, because longer texts took the
    // branch above.
    if (shift == ShiftAlone || shift == CtrlShift) {
        int step = 2;
        ed.Selection().SelectByUnit(step);
        return;
    }
    if (shift & vbCtrlMask) {
        // A selection left behind would be replaced by the next keystroke far from the caret.
        collapse();
        ed.SetStrPos(count);
        st.CaretCol = 0;
        ed.ScrollToCaretColumn();
        return;
    }
    collapse();
    if (ed.HScrollBar()->value() > 0)
        ed.setHScrollValue(0);
    const QString t = lineText(st.CurLine);
    st.CaretCol = Len(t) + 1;
    ed.ScrollToCaretColumn(t);
}

// ---------------------------------------------------------------------------------------------------------------
// Helpers

void KeyHandler::rewriteLine(int line, const QString &plain)
{
    EditorState &st = ed.State();
    const LineStore &store = ed.Lines();
    // A line outside the store, or one already holding this text, is left untouched.
    if (!store.isLine(line) || lineText(line) == plain)
        return;
    const int col = st.CaretCol;
    const bool hadSelection = st.hasSelection();
    ed.ReplaceItem(line, plain, true);
    // The lines below follow when the line now ends in another colouring state.
    if (line < store.count()) {
        // Compares the lexer state at the end of the rewritten line with the kind stored for the
        // next line. A difference, such as a quote opened or closed, recolours from this line
        // down.
        ed.ComputeLineEndState(line);
        if (NormaliseState(st.LexState) != store.kind(line + 1))
            ed.RecolourFrom(line);
    }
    st.CaretCol = col;
    if (hadSelection)
        ed.Redraw(); // the replacement dropped the selection: its highlight goes too
}

void KeyHandler::exchangeLines(int a, int b)
{
    // Both texts are read before either replace, so the second replace still puts the first line's
    // old text in place.
    const QString ta = lineText(a);
    const QString tb = lineText(b);
    EditorState &st = ed.State();
    const int col = st.CaretCol;
    ed.ReplaceItem(a, tb, true);
    ed.ReplaceItem(b, ta, true);
    st.CaretCol = col;
    ed.Refresh();
}

void KeyHandler::activeEndAtCaret()
{
    // Without a selection the caret is the active end: a unit step that finds nothing to select at an end of
    // the text leaves the caret there, not at the end of a selection dropped long ago.
    EditorState &st = ed.State();
    if (st.hasSelection())
        return;
    st.SelActiveLine = st.CurLine;
    st.SelActiveCol = st.CaretCol;
}

void KeyHandler::toggleCurrentMark()
{
    ed.Painter().ToggleCurLineMark();
}

void KeyHandler::repaintCurrentLine()
{
    const EditorState &st = ed.State();
    ed.Painter().DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
}

void KeyHandler::setSelection(int startLine, int startCol, int endLine, int endCol, int activeLine, int activeCol)
{
    EditorState &st = ed.State();
    st.setSelection(startLine, startCol, endLine, endCol, activeLine, activeCol);
    // A selection made here is marked as not coming from the assist.
    st.SelByAssist = 0;
}

} // namespace editor
