// frmEdit's whole-script editor (Display) and the links of text pages.
#include "viewer/authoring/frmEdit.h"

#include "controls/ucEditor.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "viewer/ModBas.h"
#include "viewer/authoring/PicturePreview.h"
#include "viewer/authoring/ScriptSidePanel.h"

#include <QLayout>
#include <QPushButton>

namespace viewer {

namespace {
// A resume text: character 1, the line number, "|", the text. False when the number or the "|" is missing.
bool ReadResumeText(const QString &sShow, int &line, QString &text)
{
    const qsizetype bar = sShow.indexOf(QLatin1Char('|'), 1);
    if (bar < 0)
        return false;
    bool ok = false;
    line = sShow.mid(1, bar - 1).trimmed().toInt(&ok);
    if (!ok)
        return false;
    text = sShow.mid(bar + 1);
    return true;
}
} // namespace

bool frmEdit::PrepareDisplay(bool bEdt, const QString &s_Dir, const QString &sShow, int idxShw)
{
    EditResult = 0;
    TextEditMode = 0;
    TextPage = false;
    PreviewLine = 0;
    ShowPath = s_Dir;
    setWindowTitle(s_Dir);
    int line = 0;
    QString text = sShow;
    if (sShow.startsWith(QChar(1))) {
        if (!ReadResumeText(sShow, line, text)) {
            modal::MsgBox(QStringLiteral("Type mismatch: the resume text has no line number before \"|\"."),
                          modal::vbOKOnly);
            return false;
        }
    } else if (idxShw >= 1) {
        line = int(sShow.left(idxShw).count(QLatin1Char('\r')));
    }
    // The side panel places the controls itself from now on.
    delete layout();
    if (!panel)
        panel = new ScriptSidePanel(*this);
    // The editor counts its rows now, not at the first show, so that the opening line can be made current.
    ucEdit->Layout();
    ucEdit->Locked = false;
    ucEdit->Text(text);
    if (line >= 1)
        ucEdit->SetStrPos(line);
    ucEdit->Locked = !bEdt;
    ShowKeyHelp();
    cmdOk->setEnabled(false);
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

int frmEdit::Display(bool bEdt, const QString &s_Dir, QString &sShow, int idxShw)
{
    if (!PrepareDisplay(bEdt, s_Dir, sShow, idxShw))
        return 0;
    modal::ShowModal(this);
    if (EditResult != 0)
        sShow = ucEdit->Text();
    return EditResult;
}

QString frmEdit::PictureFolder() const
{
    return GetPictureFolder(ucEdit->Text(), ucEdit->Sel_Start(), ShowPath);
}

void frmEdit::StartSecondViewer(const QStringList &arguments, int windowStyle)
{
    if (startViewer)
        startViewer(arguments, windowStyle);
    else
        StartViewer(arguments, windowStyle);
}

void frmEdit::ucEdit_GoProc(const QString &word)
{
    if (TextPage) {
        if (!word.startsWith(QChar(3)))
            return;
        const QStringList args = TextPageLinkArguments(word.mid(1), ShowFile, ShowFolder);
        if (args.isEmpty())
            return;
        // A "GOTO" link plays the show from its label; a file opens maximized.
        const int style = args.size() > 2 ? sys::vbMinimizedFocus : sys::vbMaximizedFocus;
        StartSecondViewer(args, style);
        return;
    }
    if (panel && TextEditMode == 0)
        panel->GoProc(word);
}

} // namespace viewer
