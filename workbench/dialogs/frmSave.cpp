/*
 * Builds one history entry from a result text and the grid's record source, and shows the first
 * 300 characters of the result above up to 10000 characters of the current history file. Display
 * fills mEntry and mOld, then shows the dialog modally. Each save button calls save, which writes
 * either the entry alone or the entry followed by the old history, and sets the result that
 * Display returns. Cancel, and a failed write followed by closing, leave that result at 0.
 */
#include "workbench/dialogs/frmSave.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

QString frmSave::HistoryPath()
{
    return ProgramFolder::file(QStringLiteral("RSetHist.txt"));
}

QString frmSave::Title(const QString &sSel)
{
    QString t = sSel;
    t.replace(CrLf, QStringLiteral(" "));
    // The search runs on an uppercased copy, so "select " also matches. With no SELECT, the text
    // keeps its own start.
    const qsizetype select = t.toUpper().indexOf(QStringLiteral("SELECT "));
    if (select >= 0)
        t = t.mid(select);
    // The text is cut before the first " SET " in any case. For example, "select a from t set x=1"
    // becomes "select a from t".
    const qsizetype set = t.indexOf(QStringLiteral(" SET "), 0, Qt::CaseInsensitive);
    if (set >= 0)
        t.truncate(set);
    return t;
}

frmSave::frmSave(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSave"));
    setWindowTitle(QStringLiteral("RESULTSET History"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Current ResultSet History"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    txtHist = new QPlainTextEdit(this);
    txtHist->setObjectName(QStringLiteral("txtHist"));
    txtHist->setReadOnly(true);
    layout->addWidget(txtHist);
    auto *buttons = new QHBoxLayout;
    cmdNew = new QPushButton(QStringLiteral("New History"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdOk = new QPushButton(QStringLiteral("Add to History"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // No button is auto-default, so Enter presses none of them.
    for (QPushButton *b : {cmdNew, cmdOk, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // New History replaces the whole file with the entry. Add to History puts the entry in front
    // of the old text.
    connect(cmdNew, &QPushButton::clicked, this, [this] { save(false); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { save(true); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        mResult = 0;
        reject();
    });
    resize(640, 420);
}

int frmSave::Display(const QString &strIn, const QString &sSel)
{
    // The result is reset so that a reused dialog starts again at 0.
    mResult = 0;
    QString cleaned = strIn;
    // "---" runs are removed only from the stored entry; the preview still shows strIn as given.
    cleaned.remove(QStringLiteral("---"));
    // Each entry opens with a line break and a "::" title line, then the cleaned result follows on
    // the next line.
    mEntry = CrLf + QStringLiteral("::") + Title(sSel) + CrLf + cleaned;
    mOld.clear();
    // When no history file exists, mOld stays empty, so Add to History then writes the entry
    // alone.
    if (QFileInfo::exists(HistoryPath()))
        textfiles::GetFileText(HistoryPath(), mOld);
    txtHist->setPlainText(QStringLiteral("Result placed into CLipBoard.\r\n\r\n"
                                         "If you want to save it into ResultSet History press the buttons <New History> "
                                         "or <Add to History>.\r\n\r\n")
                          + strIn.left(300) + QStringLiteral(" ...") + CrLf + mOld.left(10000));
    modal::ShowModal(this);
    return mResult;
}

void frmSave::save(bool keepOld)
{
    // Only the first 50000 characters of the old history follow the new entry, so the oldest part
    // of the file is dropped.
    const QString text = keepOld ? mEntry + mOld.left(50000) : mEntry;
    QString error;
    // The answer says "saved" only once the file is written; otherwise the reason shows and the dialog stays.
    if (!textfiles::PutFileText(HistoryPath(), text, &error)) {
        modal::MsgBox(QStringLiteral("The ResultSet History is not saved: ") + error, modal::vbExclamation);
        return;
    }
    mResult = 1;
    accept();
}
