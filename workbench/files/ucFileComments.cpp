// File comments of the pane: the comment of the selected files edited in the wizard's text box (the picture
// sheet's text editor) and kept in the comment file; and the MP3 information view of the DTS tool, which gets the
// file list in a private file.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/TempFiles.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/FileComments.h"
#include "workbench/files/PictSheetView.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

void ucFile::CommentFiles(int mode, const QString &fileList)
{
    QString list;
    bool single = false;
    if (fileList.isEmpty()) {
        QString sel = ucLeft->getValue(true);
        if (!sel.contains(kCrLf)) {
            sel = QString::number(ucLeft->ListIndex()) + kCrLf;
            single = true;
        }
        ucLeft->setFocus();
        const int keep = ucLeft->ListIndex();
        CollectSelection(sel, 2);
        if (keep > 0)
            ucLeft->SetStrPos(keep);
        list = st.sOpFile;
        list.remove(QStringLiteral("/\\: "));
    } else {
        list = QString(fileList).remove(QStringLiteral("../")) + kCrLf;
        single = true;
    }
    const QStringList paths = list.split(kCrLf, Qt::SkipEmptyParts);
    if (paths.isEmpty())
        return;
    if (mode != 2) {
        // The list reaches the DTS tool in a file of its own that only this user reads.
        const QString file = sys::WritePrivateTempFile(ProgramFolder::path(), QStringLiteral("TMP_XXXXXX.BAT"), list);
        if (file.isEmpty()) {
            modal::MsgBox(QStringLiteral("Can't write the file list into ") + ProgramFolder::path());
            return;
        }
        StartFile(ProgramFolder::file(QStringLiteral("Brindlet")), {file, QStringLiteral("/S_MP3")});
        return;
    }
    st.sOpFile.clear();
    const QString file = ProgramFolder::file(QStringLiteral("Cmnt_Files.txt"));
    const QString text = textfiles::GetFileText(file);
    if (single)
        st.sOpFile = comments::CommentOf(text, paths.first());
    if (!RURereza::CurServer.isEmpty() && !RURereza::ConnectString.isEmpty()
        && !st.sOpFile.contains(QLatin1String("Server="), Qt::CaseInsensitive))
        st.sOpFile += kCrLf + kCrLf + kCrLf + QStringLiteral("{--Server=") + RURereza::CurServer
                      + QStringLiteral(", DataBase=") + RURereza::CurDatabase + QStringLiteral(", Profile=")
                      + RURereza::ProfileKind;
    // The sheet's text editor (the wizard's text box) edits sOpFile: the answer, or nothing when cancelled.
    pictsheet::PictActions &editor = Pict->actions();
    editor.sOpFile = st.sOpFile;
    Pict_DblClick(pictsheet::kEditText);
    st.sOpFile = editor.sOpFile;
    editor.sOpFile.clear();
    const qsizetype tag = st.sOpFile.indexOf(QLatin1String("{--"), 0, Qt::CaseInsensitive);
    if (tag >= 0)
        st.sOpFile = st.sOpFile.left(tag);
    if (st.sOpFile.size() < 2)
        return;
    if (st.sOpFile == QLatin1String("OK"))
        st.sOpFile.clear();
    const QString updated = comments::WithComment(text, paths, st.sOpFile.trimmed());
    st.sOpFile.clear();
    QString error;
    if (!textfiles::PutFileText(file, updated, &error, textfiles::FileAccess::OwnerOnly)) {
        modal::MsgBox(QStringLiteral("Error file ") + file + kCrLf + error);
        return;
    }
    modal::MsgBox(QStringLiteral("File(s) commented."), modal::vbOKOnly + modal::vbInformation);
}
