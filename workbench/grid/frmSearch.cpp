#include "workbench/grid/frmSearch.h"

#include "platform/modal/Modal.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

frmSearch::frmSearch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    auto *layout = new QVBoxLayout(this);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    layout->addWidget(txtFind);
    const char *captions[4] = {"Text searching", "Search from GRID first row", "Search from GRID current row",
                               "Search Repeated values"};
    for (int i = 0; i < 4; ++i) {
        opt[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        opt[i]->setObjectName(QStringLiteral("opt%1").arg(i + 1));
        layout->addWidget(opt[i]);
    }
    opt[2]->setChecked(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int frmSearch::Display(QString &text)
{
    txtFind->setText(text);
    if (modal::ShowModal(this) != QDialog::Accepted)
        return 0;
    text = txtFind->text();
    for (int i = 0; i < 4; ++i)
        if (opt[i]->isChecked())
            return i + 1;
    return 0;
}
