// The DTS tool's information window: a list of the text with OK and Cancel.
#include "controls/listbox/Interaction.h"

#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace listbox {

// Builds the information window with its own list control in the DTS tool's build and runs it
// modally; the list's choice is read back only after the dialog closes.
QString InfoDisplay(const QString &text)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("frmInfo"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *list = new ucListBox(&dlg, ControlBuild::DtsTool);
    list->setObjectName(QStringLiteral("lstInfo"));
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    dlg.resize(480, 360);
    // The grid mode is set before the text is loaded, so the text goes into a list that is already
    // in TEXT mode.
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(text);
    // Cancel or closing the window gives an empty string; OK gives the text of whichever line is
    // current in the list.
    if (modal::ShowModal(&dlg) != QDialog::Accepted)
        return QString();
    return list->List(list->ListIndex());
}

} // namespace listbox
