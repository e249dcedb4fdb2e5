/*
 * Shows a search text with four kinds of search, with "from GRID current row" preselected. Display
 * shows the caller's text, writes the edited text back only after OK, and returns the checked kind
 * counted from 1.
 */
#include "workbench/grid/frmSearch.h"

#include "platform/modal/Modal.h"
#include "workbench/grid/DialogParts.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace grid {

frmSearch::frmSearch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    auto *layout = new QVBoxLayout(this);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    layout->addWidget(txtFind);
    grid::AddOptions(this, layout,
                     {QStringLiteral("Text searching"), QStringLiteral("Search from GRID first row"),
                      QStringLiteral("Search from GRID current row"), QStringLiteral("Search Repeated values")},
                     opt);
    // The third kind is preselected, so a plain OK answers 3.
    opt[2]->setChecked(true);
    QDialogButtonBox *buttons = grid::OkCancel(this);
    layout->addWidget(buttons);
}

int frmSearch::Display(QString &text)
{
    txtFind->setText(text);
    if (modal::ShowModal(this) != QDialog::Accepted)
        return 0;
    // After Cancel the caller's text is left as it was.
    text = txtFind->text();
    for (int i = 0; i < 4; ++i)
        if (opt[i]->isChecked())
            return i + 1;
    // This is reached only if no kind is checked, and it answers like Cancel.
    return 0;
}

} // namespace grid
