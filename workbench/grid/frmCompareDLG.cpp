#include "workbench/grid/frmCompareDLG.h"

#include "platform/modal/Modal.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

frmCompareDLG::frmCompareDLG(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompareDLG"));
    setWindowTitle(QStringLiteral("Compare GRID1 and GRID2"));
    auto *layout = new QVBoxLayout(this);
    const char *captions[4] = {"Compare Tables with  first column", "Compare Tables without first column",
                               "Compare only visible columns", "Compare only current columns"};
    for (int i = 0; i < 4; ++i) {
        opt[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        opt[i]->setObjectName(QStringLiteral("opt%1").arg(i + 1));
        layout->addWidget(opt[i]);
    }
    opt[0]->setChecked(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(QDialogButtonBox::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int frmCompareDLG::Display()
{
    if (modal::ShowModal(this) != QDialog::Accepted)
        return -1;
    for (int i = 0; i < 4; ++i)
        if (opt[i]->isChecked())
            return i;
    return -1;
}
