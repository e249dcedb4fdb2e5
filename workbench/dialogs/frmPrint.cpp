/*
 * Collects the grid's output options: seven check boxes the caller reads after Display, and a
 * number built from the two "visible only" boxes. Sum, In, Clip and Cols are tied together through
 * toggled signals and inChanged, so which boxes show depends on In. Display presets Cancel's
 * answer and shows the dialog modally; OK overwrites the answer.
 */
#include "workbench/dialogs/frmPrint.h"

#include "platform/modal/Modal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmPrint::frmPrint(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print dialog"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto box = [&](QCheckBox *&b, const char *name, const QString &caption, bool on) {
        b = new QCheckBox(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(on);
        layout->addWidget(b);
    };
    box(chkOneRow, "chkOneRow", QStringLiteral("Save current row into ClipBoard"), false);
    box(chkSum, "chkSum", QStringLiteral("Count current column Sum()"), false);
    box(chkIn, "chkIn", QStringLiteral("Create In() clause"), false);
    box(chkClip, "chkClip", QStringLiteral("Save into ClipBoard \\ File"), false);
    box(chkLand, "chkLand", QStringLiteral("Landscape orientation"), false);
    box(chkCols, "chkCols", QStringLiteral("Print only visible columns"), true);
    box(chkRows, "chkRows", QStringLiteral("Print only visible rows"), false);
    auto *buttons = new QHBoxLayout;
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // The sum comes with the In-list: an In-list goes neither to the clipboard box nor to column choice.
    connect(chkIn, &QCheckBox::toggled, this, &frmPrint::inChanged);
    // Checking Sum checks In, and unchecking In unchecks Sum. Checking In by itself leaves Sum as
    // it is.
    connect(chkSum, &QCheckBox::toggled, this, [this](bool on) { chkIn->setChecked(on); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // For example, both boxes give 11, columns only gives 1 and neither gives 0.
        mResult = 10 * int(chkRows->isChecked()) + int(chkCols->isChecked());
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        mResult = -1;
        reject();
    });
}

void frmPrint::inChanged(bool on)
{
    // While In is on, Clip and Cols are forced on and hidden, so they cannot be unchecked.
    if (on) {
        chkClip->setChecked(true);
        chkCols->setChecked(true);
    } else {
        chkSum->setChecked(false);
    }
    chkClip->setVisible(!on);
    chkCols->setVisible(!on);
}

int frmPrint::Display(int ikd)
{
    // The close box bypasses both buttons and so answers -1. The boxes are never reset, so a
    // reused dialog keeps the last choices.
    mResult = -1;
    if (ikd == 1) {
        chkClip->setChecked(true);
        chkRows->setChecked(true);
    }
    modal::ShowModal(this);
    return mResult;
}
