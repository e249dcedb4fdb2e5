/*
 * In mode 3, lists as entries the lines of a text that carry "::" at position 0 or 1, and keeps
 * each line's start offset in m_starts. Moving to an entry shows the text from that offset on in
 * the read-only detail box. OK returns the chosen entry's 1-based offset. The Compare button needs
 * two selected entries and returns their heading codes instead. m_text, m_starts and m_compared
 * are reset by each Display, and showEntry reads them.
 */
#include "workbench/grid/frmMsDet.h"

#include "platform/modal/Modal.h"
#include "workbench/grid/DialogParts.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace grid {

frmMsDet::frmMsDet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMsDet"));
    auto *layout = new QVBoxLayout(this);
    lstMaster = new QListWidget(this);
    lstMaster->setObjectName(QStringLiteral("lstMaster"));
    // Extended selection lets two entries be chosen for Compare, while currentRow still names a
    // single entry for OK.
    lstMaster->setSelectionMode(QAbstractItemView::ExtendedSelection);
    txtDetail = new QPlainTextEdit(this);
    txtDetail->setObjectName(QStringLiteral("txtDetail"));
    txtDetail->setReadOnly(true);
    layout->addWidget(lstMaster);
    layout->addWidget(txtDetail);
    QDialogButtonBox *buttons = grid::OkCancel(this);
    cmdCompare = buttons->addButton(QStringLiteral("Compare"), QDialogButtonBox::ActionRole);
    connect(cmdCompare, &QPushButton::clicked, this, [this] {
        if (lstMaster->selectedItems().size() != 2)
            return; // Compare needs two chosen entries
        m_compared = true;
        accept();
    });
    // List rows and m_starts are filled in the same order, so a row number indexes its offset
    // directly.
    connect(lstMaster, &QListWidget::currentRowChanged, this, &frmMsDet::showEntry);
    layout->addWidget(buttons);
}

void frmMsDet::showEntry(int row)
{
    if (row >= 0 && row < m_starts.size())
        txtDetail->setPlainText(m_text.mid(m_starts.at(row)));
}

void frmMsDet::Display(QString &text, int mode, const QString &key, const ado::Connection &, qint32 &result)
{
    result = 0;
    if (mode != 3)
        return;
    setWindowTitle(QStringLiteral("LookUp Dialog"));
    QString k = key;
    // A key that starts with the character 4 asks for Compare. The mark is stripped before the key
    // is tested against "::".
    const bool compare = k.startsWith(QChar(4));
    if (compare)
        k.remove(0, 1);
    cmdCompare->setVisible(compare);
    m_text = text;
    m_starts.clear();
    m_compared = false;
    lstMaster->clear();
    txtDetail->clear();
    if (k == QLatin1String("::")) {
        qsizetype start = 0;
        // Using <= makes a text that ends in a line break yield a last empty line, which holds no
        // "::" and so adds no entry. For "A::x\r\nB\n", "A::x" gets start 0 and "B" is skipped.
        while (start <= text.size()) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = text.size();
            QString line = text.mid(start, end - start);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const qsizetype marks = line.indexOf(QLatin1String("::"));
            // A "::" further into a line does not make it an entry.
            if (marks == 0 || marks == 1) {
                m_starts.append(start);
                lstMaster->addItem(line);
            }
            start = end + 1;
        }
    } else {
        // With any other key the list stays empty, so OK then leaves result at 0.
        txtDetail->setPlainText(text);
    }
    if (modal::ShowModal(this) != QDialog::Accepted)
        return;
    if (m_compared) {
        QString codes;
        for (QListWidgetItem *item : lstMaster->selectedItems()) {
            const QString title = item->text();
            // This takes the two characters after the first "::". "A::01" and "::02x" give "0102",
            // in the order selectedItems() lists them.
            codes += title.mid(title.indexOf(QLatin1String("::")) + 2, 2);
        }
        text = codes;
        result = -1;
        return;
    }
    const int row = lstMaster->currentRow();
    // Start 0 becomes result 1, so 0 stays free to mean that nothing was chosen.
    if (row >= 0 && row < m_starts.size())
        result = qint32(m_starts.at(row) + 1);
}

} // namespace grid
