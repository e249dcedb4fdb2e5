// The player's script round trip: the show script opens in the script editor; what the editor returns is
// applied (design mode), refused (protected script), kept aside for the picture list, or used to move the show
// to the line the author jumped from.
#include "viewer/authoring/ShowScriptEditing.h"

#include "platform/forms/System.h"
#include "platform/modal/Modal.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/frmEdit.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ScriptFormat.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"

namespace viewer {

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

// Returns the 1-based start of the line after the k-th CR LF, or 0 when k is below 1 or the script
// has fewer breaks. Example: "a\r\nbb\r\nc" with k 2 finds the breaks at 1 and 5 and returns 8,
// the "c".
int LineStartAfter(const QString &script, int k)
{
    if (k < 1)
        return 0;
    qsizetype at = -2;
    for (int i = 0; i < k; ++i) {
        at = script.indexOf(CRLF, at + 2);
        if (at < 0)
            return 0;
    }
    return int(at) + 3;
}

int PageStartBefore(const QString &script, int scriptPos)
{
    // Within the first scriptPos characters, the last "$SET" wins, then the start of the last
    // line, then the last "::". The result is 1 when none of them is found.
    const QString head = script.left(scriptPos);
    if (const qsizetype set = head.lastIndexOf(QLatin1String("$SET"), -1, Qt::CaseInsensitive); set >= 0)
        return int(set) + 1;
    if (const qsizetype crlf = head.lastIndexOf(CRLF); crlf >= 0)
        return int(crlf) + 3;
    if (const qsizetype title = head.lastIndexOf(QLatin1String("::")); title >= 0)
        return int(title) + 1;
    return 1;
}

QString EditorScriptText(const ViewerState &s)
{
    // Text kept aside for the picture list is handed back with a leading QChar(1) in front.
    if (!s.EditorPending.isEmpty())
        return QChar(1) + s.EditorPending;
    QString text = s.ShowScript;
    // The notes are appended as a "$Notes" section after a blank line, and only when they are
    // longer than four characters.
    if (s.NotesTail.size() > 4) {
        if (!text.endsWith(CRLF))
            text += CRLF;
        text += CRLF + QStringLiteral("$Notes") + CRLF + s.NotesTail;
    }
    return text;
}

void frmHelp::EditShowScript()
{
    ViewerState &s = m_state;
    if (s.StripMode || s.ThumbMode || s.KeepOptions || s.BagetDrawing)
        return;
    // The timer is stopped and the frame hidden before the modal editor opens.
    s.tmr.setEnabled(false);
    s.fram.Visible = false;
    if (fram)
        fram->hide();

    QString text = EditorScriptText(s);
    int result = 0;
    {
        // The editor lives only inside this block, so it is gone before its result is applied.
        frmEdit editor(this);
        editor.ShowFile = s.ShowFile;
        editor.ShowFolder = s.ShowFolder;
        result = editor.Display(s.mnuDesign.Checked, s.ShowFile, text, s.ScriptPos);
    }
    s.EditorPending.clear();
    if (result == 0)
        return;
    // A result above 1000000 carries a number: the picture list opens, and "number|text" is kept
    // for the next call.
    if (result > 1000000) {
        control().cmdAllPict_Click();
        forms::DoEvents();
        s.EditorPending = QString::number(result - 1000000) + QLatin1Char('|') + text;
        return;
    }
    if (s.mnuDesign.Checked) {
        s.ScriptChanged = true;
        s.ShowScript = text;
        PrescanScript(s.ShowScript);
        // CutNotesTail takes the "$Notes" section back off, undoing what EditorScriptText
        // appended.
        CutNotesTail(s.ShowScript, s.NotesTail);
    } else if (result > 0) {
        modal::MsgBox(QStringLiteral("Show script is protected from changes. Changes are not applied."),
                      modal::vbExclamation);
        return;
    }
    bool findPage = true;
    if (result < 0) {
        // The show continues at the previewed line itself: the line break before it ends line k.
        const int k = -result - 1;
        if (const int start = LineStartAfter(s.ShowScript, k); start > 0) {
            s.ScriptPos = start;
        } else if (k == 0 && s.ShowScript.contains(CRLF)) {
            s.ScriptPos = 1;
            findPage = false;
        }
    }
    if (findPage)
        s.ScriptPos = PageStartBefore(s.ShowScript, s.ScriptPos);
    player().GotoPage(1, QString());
}

} // namespace viewer
