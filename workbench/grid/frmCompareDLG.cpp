#include "workbench/grid/frmCompareDLG.h"

#include "platform/modal/Modal.h"
#include "workbench/grid/DialogParts.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

frmCompareDLG::frmCompareDLG(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompareDLG"));
    setWindowTitle(QStringLiteral("Compare GRID1 and GRID2"));
    auto *layout = new QVBoxLayout(this);
    grid::AddOptions(this, layout,
                     {QStringLiteral("Compare Tables with  first column"), QStringLiteral("Compare Tables without first column"),
                      QStringLiteral("Compare only visible columns"), QStringLiteral("Compare only current columns")},
                     opt);
    QDialogButtonBox *buttons = grid::OkCancel(this);
    buttons->addButton(QDialogButtonBox::Help);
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
