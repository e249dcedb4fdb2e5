/*
 * Shows a choice of four compare modes, "with first column", "without first column", "only visible
 * columns" and "only current columns", and returns which one was picked. The modes are radio
 * buttons that grid::AddOptions puts into opt. Display runs the dialog modally and turns the
 * checked button into the answer.
 */
#include "workbench/grid/frmCompareDLG.h"

#include "platform/modal/Modal.h"
#include "workbench/grid/DialogParts.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmCompareDLG::frmCompareDLG(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompareDLG"));
    setWindowTitle(QStringLiteral("Compare GRID1 and GRID2"));
    auto *layout = new QVBoxLayout(this);
    // Display returns the position in opt of the checked button, so these labels' order is the
    // numbering of its answer: 0 compares with the first column and 3 only the current columns.
    grid::AddOptions(this, layout,
                     {QStringLiteral("Compare Tables with  first column"), QStringLiteral("Compare Tables without first column"),
                      QStringLiteral("Compare only visible columns"), QStringLiteral("Compare only current columns")},
                     opt);
    QDialogButtonBox *buttons = grid::OkCancel(this);
    // A HelpRole button neither accepts nor rejects the box, so the help message shows while the
    // dialog stays open.
    cmdHelp = buttons->addButton(QStringLiteral("?"), QDialogButtonBox::HelpRole);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        modal::MsgBox(QStringLiteral("To compare Grid1 with Clipboard data clear Grid2 data.(Select 0)\r\n"
                                     "The names of compared tables and columns must be the same.\r\n\r\n"
                                     "If you want to compare only GRID data without table name use [Columns] option box."));
    });
    layout->addWidget(buttons);
}

int frmCompareDLG::Display()
{
    if (modal::ShowModal(this) != QDialog::Accepted)
        return -1;
    // When no button is checked, OK also yields -1, the same as Cancel.
    for (int i = 0; i < 4; ++i)
        if (opt[i]->isChecked())
            return i;
    return -1;
}
