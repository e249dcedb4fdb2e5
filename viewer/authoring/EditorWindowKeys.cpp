/*
 * Routes the editor control's keys to the window's actions. KeyDown handles F1, F2, F6, F11, F12
 * and Ctrl+Space, setting each handled key to 0 so the control does not act on it too. From the
 * editor's surface, only an unmodified F2 is forwarded, because the control lets that key pass.
 * Ctrl+Space sets m_completed, and the next KeyPress drops the blank that arrives with it.
 */
#include "viewer/authoring/EditorWindowKeys.h"

#include "controls/ucEditor.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "viewer/authoring/PicturePreview.h"
#include "viewer/authoring/ScriptEditorKeys.h"
#include "viewer/authoring/frmEdit.h"

#include <QPushButton>

namespace viewer {

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

EditorWindowKeys::EditorWindowKeys(frmEdit &form) : QObject(&form), programFolder(ProgramFolder::path()), f(form)
{
    ucEditor *ed = f.ucEdit;
    connect(ed, &ucEditor::KeyDown, this, [this](int &keyCode, int &shift) { KeyDown(keyCode, shift); });
    // Ctrl+Space also arrives as a typed blank; the completion has consumed it.
    connect(ed, &ucEditor::KeyPress, this, [this](int &keyAscii) {
        // The flag is cleared on every key press, so only the character right after the completion
        // is checked.
        if (m_completed && keyAscii == ' ')
            keyAscii = 0;
        m_completed = false;
    });
    // F2 is no key of the control's own: it reaches the window after the control has let it pass.
    connect(ed->Surface(), &forms::PictureBox::KeyDown, this, [this](int &keyCode, int shift) {
        if (keyCode == forms::vbKeyF2 && shift == 0)
            KeyDown(keyCode, shift);
    });
}

void EditorWindowKeys::duplicateLine()
{
    ucEditor *ed = f.ucEdit;
    // Nothing happens while the editor is locked or its ListIndex is below 1.
    if (ed->Locked || ed->ListIndex() < 1)
        return;
    const QString t = ed->List(ed->ListIndex());
    const int c = ed->CaretPos().toInt();
    // The insertion point moves forward by the line's length minus CaretPos, so the copy, with CR
    // LF in front, lands after the current line.
    ed->SelStart(ed->SelStart() + int(t.size()) - c);
    ed->InsertText(0, CRLF + t);
}

void EditorWindowKeys::askToSave()
{
    // The question is asked only while cmdOk is enabled; answering Yes runs its click.
    if (!f.cmdOk->isEnabled())
        return;
    if (modal::MsgBox(QStringLiteral("Do you really want to apply changes?"), modal::vbYesNo | modal::vbQuestion) ==
        modal::vbYes)
        f.cmdOk_Click();
}

void EditorWindowKeys::KeyDown(int &keyCode, int shift)
{
    switch (keyCode) {
    case forms::vbKeyF1:
        keyCode = 0;
        f.StartSecondViewer({programFolder + QStringLiteral("/ZavaZide.nlg")}, sys::vbMinimizedFocus);
        return;
    case forms::vbKeyF2:
        keyCode = 0;
        askToSave();
        return;
    case forms::vbKeyF6:
        keyCode = 0;
        duplicateLine();
        return;
    case forms::vbKeyF11:
        keyCode = 0;
        // Each argument list that RunOneByOne returns starts its own minimized second viewer.
        for (const QStringList &args : RunOneByOne(f.ucEdit->SelText(), f.PictureFolder()))
            f.StartSecondViewer(args, sys::vbMinimizedFocus);
        return;
    case forms::vbKeyF12:
        keyCode = 0;
        MoveOrSort(*f.ucEdit);
        return;
    case forms::vbKeySpace:
        // Only Ctrl alone triggers completion; a plain space or any other modifier passes through
        // to the control untouched.
        if (shift == forms::vbCtrlMask) {
            keyCode = 0;
            m_completed = true;
            CompleteTemplate(*f.ucEdit);
        }
        return;
    default:
        return;
    }
}

} // namespace viewer
