#include "viewer/player/ShowSave.h"

#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ModBas.h"
#include "viewer/ViewerState.h"

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString ComposeShowFile(const ViewerState &s)
{
    QString text = s.ShowScript;
    if (!s.KarBlock.isEmpty()) {
        const QString mark = kCrLf + QStringLiteral("$REM KRK") + kCrLf;
        const int at = vb::InStr(text, mark);
        if (at > 0)
            text = text.left(at - 1) + kCrLf + QStringLiteral("$KAR{") + kCrLf + s.KarBlock + QStringLiteral("}") +
                   kCrLf + text.mid(at - 1 + mark.size());
    }
    if (!s.NotesTail.isEmpty()) {
        if (!text.endsWith(kCrLf))
            text += kCrLf;
        text += QStringLiteral("$Notes") + kCrLf + s.NotesTail;
    }
    return text;
}

bool SaveShowScript(ViewerState &s, const QString &pathIn)
{
    const QString path = pathIn.isEmpty() ? s.ShowFile : pathIn;
    if (path.isEmpty())
        return false;
    if (!s.LeftOutLines.isEmpty()) {
        const QString prompt = QStringLiteral("These lines were left out of the show because their files are missing:") +
                               kCrLf + s.LeftOutLines.join(kCrLf) + kCrLf + kCrLf +
                               QStringLiteral("Save the script without them?");
        if (modal::MsgBox(prompt, modal::vbYesNo | modal::vbExclamation) != modal::vbYes)
            return false;
    }
    QString error;
    if (!PutFileText(path, ComposeShowFile(s), &error)) {
        modal::MsgBox(path + kCrLf + error, modal::vbExclamation);
        return false;
    }
    s.ScriptChanged = false;
    s.LeftOutLines.clear();
    modal::MsgBox(QStringLiteral("Current Picture Show saved successfully."));
    return true;
}

} // namespace viewer
