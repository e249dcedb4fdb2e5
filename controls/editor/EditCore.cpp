/*
 * Carries out edits on the editor control's lines: typed keys, deletions, inserted or pasted text,
 * and undo and redo. EditCore keeps a reference to its ucEditor and reaches its state and line
 * store through st() and lines(). Each edit rewrites lines through storeLine, records an
 * UndoRecord, recomputes the changed line's end state, and recolours further lines only when the
 * next line's stored start state no longer fits. Undo and redo move the caret and scroll back to a
 * record, then replay the inverse through the same type, insert and DeleteSelection paths with
 * UndoReplaying set, so the replay records nothing.
 */
#include "controls/editor/EditCore.h"

#include "controls/editor/ColourMarks.h"
#include "controls/editor/EditorCommands.h"
#include "controls/editor/SelectionOps.h"
#include "controls/ucEditor.h"
#include "platform/forms/Twips.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextHelpers.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <vector>

namespace editor {

using namespace vb;

namespace {

// The vertical scroll bar's maximum never exceeds this line count.
constexpr int ScrollRangeLimit = 32767;
// A paste longer than this into an empty editor is loaded as a whole text.
constexpr int WholeLoadLength = 2000;

// A text to insert, cut into lines: CR ends a line; Tab stays; LF and the other control characters are dropped.
QStringList NormalisedParts(const QString &text)
{
    QStringList parts;
    QString part;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r')) {
            parts << part;
            part.clear();
        } else if (c == QLatin1Char('\t') || c.unicode() >= 32) {
            part += c;
        }
    }
    parts << part;
    return parts;
}

} // namespace

EditCore::EditCore(ucEditor &e)
    : ed(e)
{
}

EditorState &EditCore::st()
{
    return ed.State();
}

LineStore &EditCore::lines()
{
    return ed.Lines();
}

// Drops the undo history and the end of the last insertion.
void EditCore::Reset()
{
    log.clear();
    UndoReplaying = false;
    InsertEndLine = InsertEndCol = 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Small helpers

void EditCore::storeLine(int line, const QString &text)
{
    st().ReplaceLine = line;
    ed.AddStr(text);
}

// The range only grows, and the change is flagged with ScrollByCode while it is made.
void EditCore::raiseHMax(int n)
{
    QScrollBar *hs = ed.HScrollBar();
    if (n > hs->maximum()) {
        st().ScrollByCode = true;
        hs->setMaximum(n);
        st().ScrollByCode = false;
    }
}

// With 40000 lines the maximum stays at 32767.
void EditCore::syncVRange()
{
    st().ScrollByCode = true;
    ed.VScroll()->setMaximum(std::min(lines().count(), ScrollRangeLimit));
    st().ScrollByCode = false;
}

// True when every line is marked, and also when there are no lines, because the loop then never
// runs.
bool EditCore::noUnmarkedLine()
{
    for (int i = 1; i <= lines().count(); ++i)
        if (!lines().isMarked(i))
            return false;
    return true;
}

bool EditCore::showLine(int line)
{
    EditorState &s = st();
    if (line == s.CurLine)
        return false;
    if (line < s.TopLine || line > s.TopLine + s.VisibleRows - 1) {
        ed.SetStrPos(line);
        return true;
    }
    s.CurRow += line - s.CurLine;
    s.CurLine = line;
    ed.Redraw();
    return false;
}

// Nothing happens on the last line or when the next line already starts in the new end state;
// otherwise that state is stored and colouring runs on from there.
void EditCore::propagateBelow()
{
    EditorState &s = st();
    LineStore &store = lines();
    ed.ComputeLineEndState(s.CurLine);
    const qint32 next = NormaliseState(s.LexState);
    if (s.CurLine >= store.count() || store.state(s.CurLine + 1) == next)
        return;
    store.setState(s.CurLine + 1, next);
    ed.RecolourFrom(s.CurLine + 1);
    ed.Redraw();
}

// Orders the ends so the start comes first: (5,3) to (2,7) becomes (2,7) to (5,3). A start outside
// the text clears the selection and returns false, and an end past the last line moves to just
// after that line's last character. Columns are clamped to 1..length+1, and a same-line end left
// of the start collapses onto it.
bool EditCore::normaliseSelection()
{
    EditorState &s = st();
    const int n = lines().count();
    if (s.SelStartLine > s.SelEndLine || (s.SelStartLine == s.SelEndLine && s.SelStartCol > s.SelEndCol)) {
        std::swap(s.SelStartLine, s.SelEndLine);
        std::swap(s.SelStartCol, s.SelEndCol);
    }
    if (s.SelStartLine < 1 || s.SelStartLine > n) {
        ed.ClearSelection();
        return false;
    }
    if (s.SelEndLine > n) {
        s.SelEndLine = n;
        s.SelEndCol = Len(ed.GetLineText(n, false)) + 1;
    }
    // Ends between the halves of a character take the whole character.
    const QString first = ed.GetLineText(s.SelStartLine, false), last = ed.GetLineText(s.SelEndLine, false);
    s.SelStartCol = SnapCol(first, std::clamp(s.SelStartCol, 1, Len(first) + 1));
    const int endCol = std::clamp(s.SelEndCol, 1, Len(last) + 1);
    s.SelEndCol = SplitsPair(last, endCol) ? endCol + 1 : endCol;
    if (s.SelStartLine == s.SelEndLine && s.SelEndCol < s.SelStartCol)
        s.SelEndCol = s.SelStartCol;
    return true;
}

void EditCore::selectSpan(int line, int col, int endLine, int endCol)
{
    st().setSelection(line, col, endLine, endCol);
}

// ---------------------------------------------------------------------------------------------------------------
// Undo records

void EditCore::RecordUndo(UndoRecord r)
{
    if (UndoReplaying)
        return;
    r.hscroll = ed.HScrollBar()->value();
    log.record(r);
}

namespace {
UndoRecord makeRecord(UndoKind kind, int line, int col, const QString &text = QString())
{
    UndoRecord r;
    r.kind = kind;
    r.line = line;
    r.col = col;
    r.text = text;
    return r;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Deleting the selection

void EditCore::DeleteSelection(bool copyFirst)
{
    EditorState &s = st();
    LineStore &store = lines();
    if (s.Locked || !s.hasSelection())
        return;
    if (copyFirst) {
        // Copying must not cost the selection that is about to go.
        const int sl = s.SelStartLine, sc = s.SelStartCol, el = s.SelEndLine, ec = s.SelEndCol;
        ed.Commands().CopySelection();
        s.SelStartLine = sl;
        s.SelStartCol = sc;
        s.SelEndLine = el;
        s.SelEndCol = ec;
    }
    if (!normaliseSelection())
        return;
    const int sl = s.SelStartLine, sc = s.SelStartCol, el = s.SelEndLine, ec = s.SelEndCol;
    // The removed text is recorded before the lines change; during a replay nothing is recorded.
    if (!UndoReplaying) {
        const QString gone = ed.SelText();
        if (!gone.isEmpty()) {
            RecordUndo(makeRecord(UndoKind::Deleted, sl, sc, gone));
            emit ed.Change();
        }
    }
    const QString t = ed.GetLineText(sl, false);
    if (sl == el) {
        storeLine(sl, Left(t, sc - 1) + Mid(t, ec));
        ed.ComputeLineEndState(sl);
        if (store.isLine(sl + 1) && store.state(sl + 1) == NormaliseState(s.LexState))
            return;
    } else {
        const QString joined = Left(t, sc - 1) + Mid(ed.GetLineText(el, false), ec);
        store.removeLines(sl + 1, el - sl);
        storeLine(sl, joined);
        syncVRange();
    }
    ed.RecolourFrom(sl);
}

// Reselects the normalised span after CancelSelection, deletes it without copying, and leaves the
// caret at the span's start column.
void EditCore::removeSelectionForEdit()
{
    EditorState &s = st();
    if (!normaliseSelection())
        return;
    const int sl = s.SelStartLine, sc = s.SelStartCol, el = s.SelEndLine, ec = s.SelEndCol;
    ed.Selection().CancelSelection();
    selectSpan(sl, sc, el, ec);
    DeleteSelection(false);
    ed.ClearSelection();
    s.CaretCol = std::max(sc, 1);
    // The caret line becomes the start line, wherever the caret stood (the selection may lie below it).
    ed.SetStrPos(sl);
}

// ---------------------------------------------------------------------------------------------------------------
// Inserting

void EditCore::InsertAtCaret(QString &text)
{
    // Empty text here means paste, and the clipboard text is written back into text.
    insert(text, false, true);
}

// insert may assign to its argument, so it gets a copy.
void EditCore::ReplaceSelection(const QString &text)
{
    QString t = text;
    insert(t, false, false);
}

// raw is used by replays: the text is split on CR LF as it stands, and the clipboard is never
// read. While replaying, a locked editor still accepts the insertion.
void EditCore::insert(QString &text, bool raw, bool pasteWhenEmpty)
{
    EditorState &s = st();
    LineStore &store = lines();
    if (s.Locked && !UndoReplaying)
        return;
    const bool paste = !raw && pasteWhenEmpty && text.isEmpty();
    if (paste) {
        // Read first: an empty clipboard changes nothing, not even a selection or a fully marked text.
        if (!sys::ClipboardHasText())
            return;
        text = sys::ClipboardText();
        if (text.isEmpty())
            return;
    }
    // An empty text only removes the selection.
    if (text.isEmpty()) {
        if (s.hasSelection())
            removeSelectionForEdit();
        return;
    }

    bool compareStates = true;
    // With no selection and every line marked, the whole text is first emptied undoably, and the
    // state comparison is skipped since every line is replaced.
    if (!s.hasSelection() && !UndoReplaying && noUnmarkedLine()) {
        EmptyTextUndoable();
        compareStates = false;
    }
    if (s.hasSelection())
        removeSelectionForEdit();
    // A paste of more than 2000 characters into an editor holding one empty line goes to loadWhole
    // instead.
    if (paste && Len(text) > WholeLoadLength && store.count() == 1 && ed.GetLineText(1, false).isEmpty()) {
        loadWhole(text);
        return;
    }

    const int L = s.CurLine;
    if (!store.isLine(L))
        return;
    const QStringList parts = raw ? text.split(vbCrLf) : NormalisedParts(text);
    const QString line = ed.GetLineText(L, false);
    const int col = SnapCol(line, std::clamp(s.CaretCol, 1, Len(line) + 1));
    s.CaretCol = col;
    const QString tail = Mid(line, col);
    const int k = int(parts.size()) - 1;

    int endLine = L;
    int endLen = 0;
    QString first = Left(line, col - 1) + parts[0];
    if (k == 0) {
        endLen = Len(first);
        first += tail;
    }
    qint32 before = 0;
    // For a single part, the end state is computed before and after storing, and colouring goes on
    // below only if it changed.
    const bool onePart = k == 0 && compareStates;
    if (onePart) {
        ed.ComputeLineEndState(L);
        before = s.LexState;
    }
    storeLine(L, first);
    bool recolour = true;
    if (onePart) {
        ed.ComputeLineEndState(L);
        recolour = s.LexState != before;
    }
    if (k > 0) {
        // k empty lines are inserted after line L, and each one is given its start state before
        // its text is stored.
        store.insertLines(L, std::vector<QString>(size_t(k)));
        syncVRange();
        for (int i = 1; i <= k; ++i) {
            QString p = parts[i];
            if (i == k) {
                endLine = L + k;
                endLen = Len(p);
                p += tail;
            }
            // Each new line starts in the state the line above ends in.
            ed.ComputeLineEndState(L + i - 1);
            store.setState(L + i, NormaliseState(s.LexState));
            storeLine(L + i, p);
        }
    }
    if (recolour) {
        // Only when the state after the inserted text no longer fits the line below does colouring go on.
        ed.ComputeLineEndState(endLine);
        const qint32 next = NormaliseState(s.LexState);
        if (store.isLine(endLine + 1) && store.state(endLine + 1) != next) {
            store.setState(endLine + 1, next);
            ed.RecolourFrom(endLine + 1);
        }
    }

    // CaretToInsertEnd puts the caret at InsertEndCol + 1 on InsertEndLine, which is also the end
    // the record keeps.
    InsertEndLine = endLine;
    InsertEndCol = endLen;
    UndoRecord r = makeRecord(UndoKind::Inserted, L, col);
    r.endLine = InsertEndLine;
    r.endCol = InsertEndCol + 1;
    RecordUndo(r);
    emit ed.Change();
    ed.hsChange();
}

void EditCore::loadWhole(const QString &text)
{
    // Loading clears the history; what came before the paste stays undoable, and so does the paste.
    const UndoLog kept = log;
    ed.Text(text);
    log = kept;
    const int last = lines().count();
    UndoRecord r = makeRecord(UndoKind::Inserted, 1, 1);
    r.endLine = last;
    r.endCol = Len(ed.GetLineText(last, false)) + 1;
    RecordUndo(r);
    emit ed.Change();
}

void EditCore::EmptyTextUndoable()
{
    EditorState &s = st();
    if (s.Locked && !UndoReplaying)
        return;
    QStringList old;
    for (int i = 1; i <= lines().count(); ++i)
        old << ed.GetLineText(i, false);
    const QString oldText = old.join(vbCrLf);
    const UndoLog kept = log;
    ed.Text(vbCrLf);
    log = kept;
    // An editor whose text was already empty gets no record and no Change.
    if (oldText.isEmpty())
        return;
    RecordUndo(makeRecord(UndoKind::Deleted, 1, 1, oldText));
    emit ed.Change();
}

// ---------------------------------------------------------------------------------------------------------------
// Keystrokes

void EditCore::TypeChar(int &KeyAscii)
{
    if (st().Locked && !UndoReplaying)
        return;
    // 0 is Delete, 8 Backspace and 13 Enter; any other code is typed as ChrW of it, and a code
    // giving an empty string types nothing.
    switch (KeyAscii) {
    case 0: type(Key::Delete); break;
    case 8: type(Key::Backspace); break;
    case 13: type(Key::Enter); break;
    default: {
        const QString c = ChrW(KeyAscii);
        if (!c.isEmpty())
            type(Key::Char, c);
        break;
    }
    }
}

void EditCore::type(Key key, const QString &c)
{
    EditorState &s = st();
    LineStore &store = lines();
    QScrollBar *hs = ed.HScrollBar();
    int col = s.CaretCol;
    QString cur = ed.GetLineText(s.CurLine, false);
    // A selection is removed first, and Delete or Backspace do nothing further.
    if (s.hasSelection()) {
        removeSelectionForEdit();
        col = s.CaretCol = std::max(s.CaretCol, 1);
        cur = ed.GetLineText(s.CurLine, false);
        if (key == Key::Delete || key == Key::Backspace) {
            ed.PlaceCaret();
            return; // they only remove the selection
        }
    }
    col = SnapCol(cur, std::max(col, 1));
    // A caret beyond the end of the line plus one changes nothing.
    if (col - 1 > Len(cur))
        return;
    if (key == Key::Enter) {
        typeEnter(col, cur);
        return;
    }
    if (!store.isLine(s.CurLine))
        return;

    int newCol = col;
    bool join = false;
    bool backJoin = false;
    QString lower;
    switch (key) {
    case Key::Backspace:
        if (col > 1) {
            // A character above U+FFFF goes whole: both halves of its pair.
            const int from = PrevCol(cur, col);
            RecordUndo(makeRecord(UndoKind::Backspace, s.CurLine, from, Mid(cur, from, col - from)));
            cur = Left(cur, from - 1) + Mid(cur, col);
            newCol = from;
        } else if (s.CurLine >= 2) {
            --s.CurLine;
            if (s.CurRow > 1) {
                --s.CurRow;
            } else {
                // On the top row the view follows the caret up.
                s.TopLine = s.CurLine;
                s.ScrollByCode = true;
                ed.SetVScrollValue(s.TopLine - 1);
                s.ScrollByCode = false;
            }
            lower = cur;
            join = backJoin = true;
        } else {
            return;
        }
        break;
    case Key::Delete:
        if (col <= Len(cur)) {
            const int units = CharUnitsAt(cur, col);
            RecordUndo(makeRecord(UndoKind::Delete, s.CurLine, col, Mid(cur, col, units)));
            cur = Left(cur, col - 1) + Mid(cur, col + units);
        } else {
            if (s.CurLine >= store.count())
                return;
            RecordUndo(makeRecord(UndoKind::Delete, s.CurLine, col));
            lower = ed.GetLineText(s.CurLine + 1, false);
            join = true;
        }
        break;
    case Key::Char:
        RecordUndo(makeRecord(UndoKind::Typed, s.CurLine, col, c));
        cur = Left(cur, col - 1) + c + Mid(cur, col);
        newCol = col + Len(c);
        break;
    case Key::Enter: break;
    }

    // The joined line is stored and the line below removed, and the caret goes just after the old
    // upper text. If that text plus two blanks is wider than the surface, the view scrolls to keep
    // the join point in sight.
    if (join) {
        const QString upper = ed.GetLineText(s.CurLine, false);
        const QString joined = upper + lower;
        storeLine(s.CurLine, joined);
        raiseHMax(Len(joined));
        store.removeLines(s.CurLine + 1, 1);
        syncVRange();
        newCol = Len(upper) + 1;
        s.CaretCol = newCol;
        forms::PictureBox *pic = ed.Surface();
        if (pic->TextWidth(Left(joined, Len(upper)) + QStringLiteral("  ")) >= pic->ScaleWidth()) {
            const int pos = std::max(Len(upper) - 1, 0);
            if (hs->maximum() < pos)
                raiseHMax(pos + 2);
            ed.setHScrollValue(pos);
        } else {
            ed.Redraw();
        }
        if (backJoin)
            RecordUndo(makeRecord(UndoKind::Backspace, s.CurLine, Len(upper) + 1));
    } else {
        storeLine(s.CurLine, cur);
    }
    propagateBelow();

    s.CaretCol = newCol;
    ed.PlaceCaret();
    // A caret within 15 pixels of the right edge scrolls the view 10 columns right and is placed
    // again.
    if (s.CaretX > forms::TwipsToPixels(ed.Surface()->ScaleWidth()) - 15) {
        const int pos = hs->value() + 10;
        if (hs->maximum() < pos)
            raiseHMax(pos + 2);
        ed.setHScrollValue(pos);
        s.CaretCol = newCol;
        ed.PlaceCaret();
    }
    emit ed.Change();
}

// Enter keeps the left part on the current line and moves the right part to a new line below it,
// which starts in the end state of the left part. kept is the old start state of the line now two
// below; when it differs from the new line's end state, colouring runs from the new line on.
void EditCore::typeEnter(int col, const QString &cur)
{
    EditorState &s = st();
    LineStore &store = lines();
    // With no lines at all, Enter only adds the first line.
    if (store.count() < 1) {
        // An empty control gets its first line.
        ed.AddStr(QString());
        emit ed.Change();
        return;
    }
    if (!store.isLine(s.CurLine))
        return;
    RecordUndo(makeRecord(UndoKind::Typed, s.CurLine, col, QStringLiteral("\r")));
    const qint32 kept = s.CurLine < store.count() ? store.state(s.CurLine + 1) : 0;
    store.insertLines(s.CurLine, {QString()});
    syncVRange();

    const QString left = Left(cur, col - 1);
    storeLine(s.CurLine, left);
    ed.ComputeLineEndState(s.CurLine);
    raiseHMax(Len(left));
    store.setState(s.CurLine + 1, NormaliseState(s.LexState));
    const QString right = Mid(cur, col);
    storeLine(s.CurLine + 1, right);
    ed.ComputeLineEndState(s.CurLine + 1);
    raiseHMax(Len(right));
    if (kept >= 1 && kept != NormaliseState(s.LexState))
        ed.RecolourFrom(s.CurLine + 1);

    ed.Redraw();
    s.CaretCol = 1;
    if (ed.HScrollBar()->value() > 0)
        ed.setHScrollValue(0);
    ed.MoveCaretDown();
    s.CaretCol = 1;
    ed.PlaceCaret();
    emit ed.Change();
}

void EditCore::KeyPress(int &KeyAscii)
{
    EditorState &s = st();
    // Escape cancels a selection unless the caret timer is running, and is never typed.
    if (KeyAscii == 27) {
        if (s.hasSelection() && !ed.CaretTimer()->isActive())
            ed.Selection().CancelSelection();
        return;
    }
    if (s.SkipKeyPress) {
        s.SkipKeyPress = false;
        return;
    }
    // Control codes other than Backspace, Tab and Enter are ignored.
    if (KeyAscii >= 0 && KeyAscii < 32 && KeyAscii != 8 && KeyAscii != 9 && KeyAscii != 13)
        return;
    emit ed.KeyPress(KeyAscii);
    // A KeyPress handler can cancel the key by setting KeyAscii to 0.
    if (KeyAscii == 0 || s.Locked)
        return;
    if (ed.CaretTimer()->isActive()) {
        s.PendingKey = KeyAscii; // typed when the delayed caret placement is done
        return;
    }
    TypeChar(KeyAscii);
    // After Enter, the leading tabs and blanks of the line above are typed one by one, up to its
    // first other character.
    if (KeyAscii == 13 && s.CurLine >= 2) {
        // The new line starts with the indentation of the line above.
        const QString above = lines().text(s.CurLine - 1);
        for (const QChar ch : above) {
            if (ch != QLatin1Char('\t') && ch != QLatin1Char(' '))
                break;
            int code = ch.unicode();
            TypeChar(code);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Undo and redo

bool EditCore::restorePosition(const UndoRecord &r, bool &broughtIntoView)
{
    EditorState &s = st();
    broughtIntoView = false;
    if (!lines().isLine(r.line))
        return false;
    ed.ClearSelection();
    QScrollBar *hs = ed.HScrollBar();
    if (hs->maximum() < r.hscroll)
        raiseHMax(r.hscroll);
    ed.setHScrollValue(r.hscroll);
    broughtIntoView = showLine(r.line);
    s.CaretCol = r.col;
    ed.PlaceCaret();
    // A step recorded at a column left of the view it was recorded in (a line replaced while scrolled): the view
    // goes back to where the caret shows.
    if (ed.HScrollBar()->value() > 0 &&
        s.CaretX < forms::TwipsToPixels(ed.Gutter()->ScaleWidth() - ed.Painter().SurfaceLeft())) {
        ed.setHScrollValue(0);
        s.CaretCol = r.col;
        ed.ScrollToCaretColumn();
    }
    s.CaretCol = r.col;
    return true;
}

// Beeps when there is nothing to undo. Each kind is undone by its inverse: a Backspace retypes its
// text, or presses Enter for an empty join record; Deleted reinserts the text raw; Inserted
// selects the recorded span, keeps its text in redoText and deletes it; a Delete retypes its text
// and steps the caret back before it, or presses Enter; Typed deletes at its column, so an undone
// Enter joins the split lines again.
void EditCore::UndoEdit()
{
    EditorState &s = st();
    if (s.Locked)
        return;
    UndoRecord *r = log.stepBack();
    if (!r) {
        QApplication::beep();
        return;
    }
    bool brought = false;
    if (!restorePosition(*r, brought))
        return;
    UndoReplaying = true;
    switch (r->kind) {
    case UndoKind::Backspace:
        if (r->text.isEmpty())
            type(Key::Enter);
        else
            type(Key::Char, r->text);
        break;
    case UndoKind::Deleted: {
        QString t = r->text;
        insert(t, true, false);
        s.CaretCol = r->col; // the repaint after the insertion may have nudged it
        ed.PlaceCaret();
        break;
    }
    case UndoKind::Inserted:
        selectSpan(r->line, r->col, r->endLine, r->endCol);
        r->redoText = ed.SelText();
        DeleteSelection(false);
        ed.ClearSelection();
        ed.Redraw();
        s.CaretCol = r->col;
        ed.PlaceCaret();
        emit ed.Change();
        break;
    case UndoKind::Delete:
        if (r->text.isEmpty()) {
            type(Key::Enter);
        } else {
            type(Key::Char, r->text);
            s.CaretCol = std::max(s.CaretCol - Len(r->text), 1);
            ed.PlaceCaret();
        }
        break;
    case UndoKind::Typed: type(Key::Delete); break;
    }
    UndoReplaying = false;
}

// Beeps when there is nothing to redo. A Deleted text "ab\r\ncd" recorded at (4,3) is selected
// from (4,3) to (5,3), the end column being the length after the last CR LF plus one, and deleted
// again. Inserted reinserts the text saved in redoText, which is then cleared.
void EditCore::RedoEdit()
{
    EditorState &s = st();
    if (s.Locked)
        return;
    UndoRecord *r = log.stepForward();
    if (!r) {
        QApplication::beep();
        return;
    }
    bool brought = false;
    if (!restorePosition(*r, brought))
        return;
    UndoReplaying = true;
    switch (r->kind) {
    case UndoKind::Backspace:
        // The record stands where the removed character (or the join) was: removing it again is a Delete there.
        type(Key::Delete);
        break;
    case UndoKind::Deleted: {
        const QString &t = r->text;
        const int breaks = int(t.count(vbCrLf));
        if (breaks > 0)
            selectSpan(r->line, r->col, r->line + breaks, Len(Mid(t, InStrRev(t, vbCrLf) + 2)) + 1);
        else
            selectSpan(r->line, r->col, r->line, r->col + Len(t));
        DeleteSelection(false);
        ed.Selection().CancelSelection();
        ed.ClearSelection();
        s.CaretCol = r->col;
        if (brought)
            ed.SetStrPos(r->line);
        else
            ed.Redraw();
        ed.PlaceCaret();
        emit ed.Change();
        break;
    }
    case UndoKind::Inserted: {
        s.CaretCol = r->col;
        ed.PlaceCaret();
        QString t = r->redoText;
        insert(t, true, false);
        r->redoText.clear();
        break;
    }
    case UndoKind::Delete: type(Key::Delete); break;
    // A Typed record holding "\r" is replayed as Enter and any other text is retyped.
    case UndoKind::Typed:
        if (r->text == QLatin1String("\r"))
            type(Key::Enter);
        else if (!r->text.isEmpty())
            type(Key::Char, r->text);
        break;
    }
    UndoReplaying = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Caret and line routines

void EditCore::CaretToInsertEnd()
{
    EditorState &s = st();
    if (InsertEndLine < 1 || !lines().isLine(InsertEndLine))
        return;
    s.CaretCol = InsertEndCol + 1;
    showLine(InsertEndLine);
    s.CaretCol = InsertEndCol + 1;
    ed.PlaceCaret();
}

void EditCore::SelectCurrentLine()
{
    EditorState &s = st();
    // Selects the line's text only, not its line break.
    selectSpan(s.CurLine, 1, s.CurLine, Len(ed.GetLineText(s.CurLine, false)) + 1);
}

// Empties the line, then a Delete at column 1 joins the next line into it, so the line disappears.
// On the last line there is nothing to join, and the line stays as an empty line.
void EditCore::DeleteCurrentLine()
{
    EditorState &s = st();
    if (s.Locked || !lines().isLine(s.CurLine))
        return;
    ed.ReplaceItem(s.CurLine, QString(), true);
    // The line was stored while it was selected; on the last line no join repaints it afterwards.
    ed.Painter().DrawRow(s.CurRow, s.CurLine, s.CurLineBack);
    if (ed.HScrollBar()->value() > 0)
        ed.setHScrollValue(0);
    s.CaretCol = 1;
    ed.PlaceCaret();
    int del = 0;
    TypeChar(del);
}

} // namespace editor
