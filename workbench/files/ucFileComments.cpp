// File comments of the pane: the comment editor over the selected files and the comment file; and the MP3
// information view of the DTS tool, which gets the file list in a private file.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/TempFiles.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/FileComments.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The comment editor: the text in a plain editor; OK gives the text ("OK" when it was erased), Cancel "".
QString editInDialog(const QString &text)
{
    QDialog form;
    form.setObjectName(QStringLiteral("frmComment"));
    form.setWindowTitle(QStringLiteral("Comment"));
    auto *edit = new QPlainTextEdit(&form);
    edit->setObjectName(QStringLiteral("txtComment"));
    edit->setPlainText(QString(text).replace(kCrLf, QStringLiteral("\n")));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &form);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &form, &QDialog::reject);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    form.resize(520, 320);
    if (modal::ShowModal(&form) != QDialog::Accepted)
        return QString();
    const QString answer = edit->toPlainText().trimmed().replace(QLatin1Char('\n'), kCrLf);
    return answer.isEmpty() ? QStringLiteral("OK") : answer;
}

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
    const QString offered = st.sOpFile;
    st.sOpFile.clear();
    const QString answer = (editComment ? editComment(offered) : editInDialog(offered)).trimmed();
    if (answer != QLatin1String("Cancel"))
        st.sOpFile = answer;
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
