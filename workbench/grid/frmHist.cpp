/*
 * Lists the CR LF separated lines of a history text and returns the 1-based number of the line
 * picked. The title names the kind of history. A double-click picks a line as OK does.
 */
#include "workbench/grid/frmHist.h"

#include "platform/modal/Modal.h"
#include "workbench/grid/DialogParts.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace grid {

frmHist::frmHist(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHist"));
    setWindowTitle(QStringLiteral("History"));
    auto *layout = new QVBoxLayout(this);
    lstHist = new QListWidget(this);
    lstHist->setObjectName(QStringLiteral("lstHist"));
    layout->addWidget(lstHist);
    layout->addWidget(grid::OkCancel(this));
    // A double-click has already made the clicked line current, so Display reads it as the choice.
    connect(lstHist, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int frmHist::Display(const QString &text, const QString &kind)
{
    setWindowTitle(QStringLiteral("History ") + kind);
    lstHist->clear();
    lstHist->addItems(Lines(text));
    if (modal::ShowModal(this) != QDialog::Accepted)
        return 0;
    // With no current row, currentRow() is -1, so OK then answers 0 as Cancel does.
    return lstHist->currentRow() + 1;
}

QStringList frmHist::Lines(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // "a\r\nb\r\n" splits into "a", "b", "" and the final "" is dropped. An empty text still gives
    // one empty line, since size 1 is kept.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace grid
