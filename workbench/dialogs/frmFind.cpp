/*
 * Builds the find dialog at fixed twip positions and runs it through Display, which loads the
 * history into the combo, switches on file-name or replace mode from leading control characters in
 * the proposal, and after the modal run builds the answer and rewrites the history. OK copies the
 * combo text into m_result and accepts; Cancel clears it and rejects, so an empty m_result after
 * the modal run means the user cancelled. updateOk keeps OK disabled while the search text is
 * empty, and showEvent focuses and selects that text each time the dialog appears.
 */
#include "workbench/dialogs/frmFind.h"

#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// All geometry below is given in twips and converted to pixels here, so the layout follows the
// forms module's twip scale.
int Px(double twips)
{
    return forms::TwipsToPixels(twips);
}

} // namespace

frmFind::frmFind(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find the word"));
    lbltxtFind = new QLabel(QStringLiteral("Find what:"), this);
    lbltxtFind->setGeometry(Px(90), Px(420), Px(1000), Px(300));
    txtFind = new QComboBox(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setEditable(true);
    // Typed text is not added to the list; the history changes only through Display's rewrite
    // after OK.
    txtFind->setInsertPolicy(QComboBox::NoInsert);
    txtFind->setGeometry(Px(1140), Px(400), Px(3600), Px(330));
    txtFind->setToolTip(QStringLiteral("You can use <Word || Word> or <Word && Word> or &| for Update,Delete,Insert. "
                                       "Use * for ClipBoard list"));
    lbltxtFind->setBuddy(txtFind);
    lblRepl = new QLabel(QStringLiteral("Replace on:"), this);
    lblRepl->setGeometry(Px(90), Px(920), Px(1000), Px(300));
    // The replace caption and field stay hidden until Display sees the Chr(1) mark.
    lblRepl->hide();
    txtRepl = new QLineEdit(this);
    txtRepl->setObjectName(QStringLiteral("txtRepl"));
    txtRepl->hide();
    chkWhole = new QCheckBox(QStringLiteral("Find the whole word only"), this);
    chkWhole->setGeometry(Px(90), Px(1400), Px(3400), Px(300));
    chkCmnt = new QCheckBox(QStringLiteral("Skip comments"), this);
    chkCmnt->setGeometry(Px(90), Px(1700), Px(3400), Px(300));
    chkReport = new QCheckBox(QStringLiteral("Create report"), this);
    chkReport->setGeometry(Px(90), Px(2000), Px(3400), Px(300));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(Px(4900), Px(400), Px(1100), Px(350));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Px(4900), Px(900), Px(1100), Px(350));
    setFixedSize(Px(6200), Px(2500));

    // The text is captured before accept, because Display reads m_result only after the modal run
    // returns.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        m_result = txtFind->currentText();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_result.clear();
        reject();
    });
    // Editing, picking a history entry and ticking the check box all re-check whether OK may be
    // enabled.
    connect(txtFind, &QComboBox::editTextChanged, this, &frmFind::updateOk);
    connect(txtFind, &QComboBox::currentIndexChanged, this, &frmFind::updateOk);
    connect(chkWhole, &QCheckBox::clicked, this, &frmFind::updateOk);
}

void frmFind::updateOk()
{
    cmdOk->setEnabled(!txtFind->currentText().isEmpty());
}

QString frmFind::Display(QString strIn, QString &sHist)
{
    m_result.clear();
    txtFind->clear();
    // A history shorter than two characters counts as none. The appended CR LF makes every line
    // end with a separator, and the loop skips the last split piece and stops at ten entries or
    // the first empty line: "abc\r\ndef" splits to ["abc","def",""] and adds abc and def.
    if (sHist.size() > 1) {
        const QStringList lines = (sHist + CrLf).split(CrLf);
        for (int i = 0; i < lines.size() - 1 && i < 10 && !lines.at(i).isEmpty(); ++i)
            txtFind->addItem(lines.at(i));
    }
    if (strIn.isEmpty()) {
        txtFind->setEditText(QString());
        cmdOk->setEnabled(false);
    } else {
        // The Chr(2) mark is tested before Chr(1), so a proposal starting Chr(2) Chr(1) turns on
        // both modes.
        if (strIn.startsWith(QChar(2))) {
            strIn.remove(0, 1);
            chkReport->setText(QStringLiteral("Find FileName in History"));
            chkCmnt->hide();
            chkReport->setChecked(true);
        }
        if (strIn.startsWith(QChar(1))) {
            strIn.remove(0, 1);
            chkReport->hide();
            lblRepl->move(Px(90), Px(920));
            // The caption is shown whole, whatever the font.
            lblRepl->resize(std::max(lblRepl->width(), lblRepl->sizeHint().width()), lblRepl->height());
            lblRepl->show();
            // The replacement field sits 60 twips right of its caption, with the combo's size.
            txtRepl->setGeometry(lblRepl->geometry().right() + Px(60), Px(920), txtFind->width(), txtFind->height());
            txtRepl->show();
        }
        txtFind->setEditText(strIn);
        cmdOk->setEnabled(true);
    }
    modal::ShowModal(this);
    QString answer = m_result;
    // Chr(1) separates search text and replacement; it is added only after OK and only when a
    // replacement was typed.
    if (!m_result.isEmpty() && !txtRepl->text().isEmpty())
        answer += QChar(1) + txtRepl->text();
    // The new history puts the chosen text first, then the combo's other entries longer than one
    // character, without a copy of the chosen one; after Cancel sHist is left as it was.
    if (!m_result.isEmpty()) {
        QString hist = m_result + CrLf;
        for (int i = 0; i < txtFind->count(); ++i) {
            const QString entry = txtFind->itemText(i);
            if (entry != m_result && entry.size() > 1)
                hist += entry + CrLf;
        }
        sHist = hist;
    }
    return answer;
}

void frmFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    txtFind->setFocus();
    txtFind->lineEdit()->selectAll();
}
