/*
 * Comments, uncomments or re-indents the editor's lines according to FormatMode. Comment and
 * uncomment cover the selected line range, or only the marked lines when nothing is selected.
 * Formatting runs only with no selection and only outside the command-library and scheme-editor
 * builds; formatAll then takes one block value per line from the host. Every run that gets past
 * the early return resets the undo history, puts the caret at column 1 and repaints. Change is
 * emitted only when some line's text actually changed.
 */
#include "controls/editor/FormatCommand.h"

#include "controls/editor/HostCalls.h"
#include "controls/editor/SqlFormatter.h"
#include "controls/editor/WaitCursor.h"
#include "controls/ucEditor.h"
#include "platform/modal/Modal.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEditorFormat, "talvo.editor.format")

namespace editor {

namespace {

bool formatsInBuild(ControlBuild b)
{
    return b != ControlBuild::CommandLibrary && b != ControlBuild::SchemeEditor;
}

// Re-indents every line from the host's block values; stops at the first line without a value. True when a line
// changed.
bool formatAll(ucEditor &ed)
{
    LineStore &lines = ed.Lines();
    QString values;
    // Without the host's GetColors answer, the function returns before asking any question.
    if (!AskParent(&ed, "GetColors", values)) {
        qCInfo(lcEditorFormat) << "no block values from the host: nothing formatted";
        return false;
    }
    // The blank-symbol question is asked once per run, and the answer becomes the formatter's
    // first option.
    const bool blanks = modal::MsgBox(QStringLiteral("Do you want to use \" \" symbol?"), modal::vbYesNo)
        == modal::vbYes;
    // The second option is true in every build except the help viewer.
    SqlFormatter f({blanks, ed.Build() != ControlBuild::HelpViewer});
    BlockValues block(values);
    bool changed = false;
    for (int i = 1; i <= lines.count(); ++i) {
        int value = 0;
        // One value per line in order; lines past the last value stay as they were.
        if (!block.next(value)) {
            qCInfo(lcEditorFormat) << "block values ran out at line" << i;
            break;
        }
        const QString old = lines.text(i);
        const QString formatted = f.formatLine(old, value);
        // Only lines that differ are written, so changed reports real edits only.
        if (formatted != old) {
            lines.setText(i, formatted);
            changed = true;
        }
    }
    return changed;
}

} // namespace

void RunFormatter(ucEditor &ed)
{
    EditorState &st = ed.State();
    LineStore &lines = ed.Lines();
    // With fewer than two lines or a locked control, nothing happens, and the undo history is not
    // reset either.
    if (lines.count() < 2 || st.Locked)
        return;
    const bool lineRule = st.FormatMode == 1 || st.FormatMode == 2;
    WaitCursor hourglass;
    ed.Core().Reset(); // a format or comment run cannot be undone

    const bool selection = st.SelStartLine >= 1;
    bool changed = false;
    if (lineRule) {
        int first = 1, last = lines.count();
        if (selection) {
            // The ends of the selection may be in either order, so they are sorted and clamped to
            // 1..count; for example start 12 and end 9 with 10 lines gives 9..10.
            first = std::max(1, std::min(st.SelStartLine, st.SelEndLine));
            last = std::min(lines.count(), std::max(st.SelStartLine, st.SelEndLine));
        }
        for (int i = first; i <= last; ++i) {
            // With no selection, only marked lines are commented or uncommented.
            if (!selection && !lines.isMarked(i))
                continue;
            QString t = lines.text(i);
            if (st.FormatMode == 1)
                t = CommentStoredLine(t);
            else if (!UncommentStoredLine(t))
                continue;
            lines.setText(i, t);
            changed = true;
        }
    } else if (!selection && formatsInBuild(st.build)) {
        changed = formatAll(ed);
    }
    if (selection)
        ed.ClearSelection();
    st.CaretCol = 1;
    ed.PlaceCaret();
    ed.Refresh();
    if (changed)
        emit ed.Change();
}

} // namespace editor
