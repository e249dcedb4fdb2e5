/*
 * Builds the pieces the grid's small dialogs share: an OK / Cancel row wired to accept and reject,
 * and a column of radio buttons. Every widget is created with the dialog as its parent, so the
 * dialog owns it.
 */
#include "workbench/grid/DialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QRadioButton>

namespace grid {

QDialogButtonBox *OkCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// options must have room for captions.size() pointers; because all the buttons share the dialog as
// parent, they are mutually exclusive.
void AddOptions(QDialog *dialog, QBoxLayout *layout, const QStringList &captions, QRadioButton **options)
{
    for (int i = 0; i < captions.size(); ++i) {
        options[i] = new QRadioButton(captions.at(i), dialog);
        options[i]->setObjectName(QStringLiteral("opt%1").arg(i + 1));
        layout->addWidget(options[i]);
    }
    if (!captions.isEmpty())
        options[0]->setChecked(true);
}

} // namespace grid
