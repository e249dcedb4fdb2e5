/*
 * Asks for the options of an INSERT run as three check boxes and reports only whether OK was
 * pressed. "Create commented" starts checked.
 */
#include "workbench/grid/frmInsert.h"

#include "platform/modal/Modal.h"
#include "workbench/grid/DialogParts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

frmInsert::frmInsert(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsert"));
    setWindowTitle(QStringLiteral("Making Insert Dialog"));
    auto *layout = new QVBoxLayout(this);
    chkLand = new QCheckBox(QStringLiteral("Create commented"), this);
    chkLand->setObjectName(QStringLiteral("chkLand"));
    // This default is set once, in the constructor, so a reused form keeps whatever the user last
    // left checked.
    chkLand->setChecked(true);
    chkCols = new QCheckBox(QStringLiteral("Do not use first column"), this);
    chkCols->setObjectName(QStringLiteral("chkCols"));
    chkRows = new QCheckBox(QStringLiteral("Making from current row"), this);
    chkRows->setObjectName(QStringLiteral("chkRows"));
    layout->addWidget(chkLand);
    layout->addWidget(chkCols);
    layout->addWidget(chkRows);
    QDialogButtonBox *buttons = grid::OkCancel(this);
    layout->addWidget(buttons);
}

int frmInsert::Display()
{
    // Closing the window by its close box also ends without Accepted, so the answer is 0.
    return modal::ShowModal(this) == QDialog::Accepted ? 1 : 0;
}
