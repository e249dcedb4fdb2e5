// Whole-listing features of the pane: panel-state files (the listing of an all-subdirectories scan saved and
// read again), the latest copy of the current file among same-named files, and the enlarged layout.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/ucFile.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QToolButton>

namespace {

// The line break used in panel-state files and message texts.
const QString kCrLf = QStringLiteral("\r\n");

int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

double tw(int pixels)
{
    return forms::PixelsToTwips(pixels);
}

} // namespace

namespace panelstate {

// A panel-state text is the current directory on its first line, followed by the tree text.
QString Text(const QString &curDir, const QString &tree)
{
    return curDir + kCrLf + tree;
}

// Splits at the first line break. For example, "C:/a\r\nx\r\ny" gives curDir "C:/a" and tree
// "x\r\ny". Empty or one-line text returns false and leaves both outputs untouched.
bool Parse(const QString &text, QString &curDir, QString &tree)
{
    const qsizetype br = text.indexOf(kCrLf);
    if (text.isEmpty() || br < 0)
        return false; // no line break: not a panel state
    curDir = text.left(br);
    tree = text.mid(br + 2);
    return true;
}

} // namespace panelstate

// Saving is offered only with a current directory in all-subdirectories mode. Otherwise the call
// goes straight to reading. A menu answer other than "1" or "2" cancels.
void ucFile::PanelState()
{
    frm_LostFocus();
    bool save = false;
    if (!st.sCurDir.isEmpty() && st.bAllSub) {
        const QString a = menu(QStringLiteral("/+\\Save/-\\ current panels state...") + kCrLf
                               + QStringLiteral("/+\\Read/-\\ saved panels state..."));
        if (a == QLatin1String("1"))
            save = true;
        else if (a != QLatin1String("2"))
            return;
    }
    modal::FileDialogRequest req;
    req.initialDir = ProgramFolder::file(QStringLiteral("Queries"));
    req.filter = QStringLiteral("All Files (*.*)|*.*|Type Files (*.fsv)|*.fsv");
    req.fileName = QStringLiteral("a");
    req.save = save;
    QString file = (save ? modal::SaveFile(req) : modal::OpenFile(req));
    // QChar(1) is removed from the returned name before the empty check, so a name made only of
    // that character counts as a cancel.
    file.remove(QChar(1));
    if (file.isEmpty())
        return;
    if (save) {
        // Written whole or not at all; the old file stays until the new one is complete.
        QString error;
        if (!textfiles::PutFileText(file, panelstate::Text(st.sCurDir, st.sTreeText), &error)) {
            modal::MsgBox(QStringLiteral("Error file ") + file + kCrLf + error);
            return;
        }
        modal::MsgBox(file + kCrLf + kCrLf + QStringLiteral("Current state saved sucessfully."),
                      modal::vbOKOnly + modal::vbExclamation);
        return;
    }
    // Names shorter than 4 characters and paths that are not existing files are ignored.
    if (QFileInfo(file).fileName().size() < 4 || !QFileInfo(file).isFile())
        return;
    QString dir, tree;
    if (!panelstate::Parse(textfiles::GetFileText(file), dir, tree))
        return;
    // After reading, the pane is put into all-subdirectories mode with the loaded tree. The button
    // turns yellow, and the extension list is reset to " All" and reapplied through cmbExt_Click.
    st.sCurDir = dir;
    st.sFullTree = tree;
    QString cur = st.sCurDir;
    emit ChgDir(cur);
    st.bAllSub = true;
    QPalette pal = cmdUc->palette();
    pal.setColor(QPalette::Button, QColor(Qt::yellow));
    cmdUc->setPalette(pal);
    if (cmbExt->count() == 0)
        cmbExt->addItem(QStringLiteral(" All"));
    cmbExt->setCurrentIndex(0);
    cmbExt_Click();
}

// Among the file-list lines whose trimmed name equals the current one, finds the one with the
// newest modification time. It selects that line and writes a report of all of them, newest first,
// to the details list.
void ucFile::LatestFile()
{
    frm_LostFocus();
    if (!st.bAllSub) {
        modal::MsgBox(QStringLiteral("Use <All subdirectories> mode."));
        return;
    }
    ucLeft->setFocus();
    const int cur = ucLeft->ListIndex();
    if (cur < 1)
        return;
    const QString name = ucLeft->List(cur).trimmed();
    // Lines containing "* " are not compared.
    if (name.contains(QLatin1String("* ")))
        return;
    // The full path of a file-list line, as the list's own activation gives it.
    const auto pathOf = [this](int line) {
        ucLeft->SetStrPos(line);
        st.sOpFile.clear();
        st.iActMode = 6;
        ucLeft_DblClick();
        st.iActMode = 0;
        return st.sOpFile;
    };
    const QString path = pathOf(cur);
    const auto timeOf = [](const QString &p) { return QFileInfo(p).lastModified(); };
    const auto reportLine = [](const QString &p, const QDateTime &t, int line) {
        return t.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) + QStringLiteral("  ") + p + QStringLiteral("   Line=")
               + QString::number(line);
    };
    QDateTime best = timeOf(path);
    if (path.isEmpty() || !best.isValid())
        return;
    int bestLine = cur;
    QStringList lst{reportLine(path, best, cur)};
    for (int i = 2; i <= ucLeft->ListCount(); ++i) {
        if (i == cur || ucLeft->List(i).trimmed() != name)
            continue;
        const QString other = pathOf(i);
        const QDateTime t = timeOf(other);
        if (other.isEmpty() || !t.isValid()) {
            ucLeft->SetStrPos(cur);
            return; // a half-made report is not shown
        }
        lst << reportLine(other, t, i);
        if (t > best) {
            best = t;
            bestLine = i;
        }
    }
    ucLeft->SetStrPos(bestLine);
    // The zero-padded, year-first time text leads each line, so sorting the text sorts by time.
    // The reverse loop then puts the newest first.
    lst.sort(); // the date form makes text order chronological
    QString report;
    for (auto it = lst.crbegin(); it != lst.crend(); ++it)
        report += *it + kCrLf;
    SetDetails(report);
}

void ucFile::ToggleLayout()
{
    frm_LostFocus();
    Frame->hide();
    const double W = tw(width()), H = tw(height());
    // Half the height being less than ucMast's height means the lists are already tall, so the
    // normal layout comes back. Otherwise they are enlarged.
    if (H / 2 < tw(ucMast->height())) {
        layoutControls();
    } else {
        // For example, with H = 6000 twips: listH = 3900, ucDet's top = 4500, and its height =
        // max(150, 6000 - 4870) = 1130.
        const double listH = qMax(300.0, H - 2100);
        ucMast->setGeometry(px(100), px(550), px(W * 0.35), px(listH));
        ucLeft->setGeometry(px(W * 0.35 + 110), px(550), px(W * 0.65 - 200), px(listH));
        const double top = 550 + listH + 50;
        ucDet->setGeometry(px(100), px(top), px(W - 190), px(qMax(150.0, H - (550 + listH + 420))));
    }
    ucLeft->setFocus();
}
