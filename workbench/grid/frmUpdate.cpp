#include "workbench/grid/frmUpdate.h"

#include "platform/modal/Modal.h"
#include "workbench/grid/DialogParts.h"
#include "platform/text/TextUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

UpdateStatementParts ParseUpdateStatement(const QString &statement)
{
    UpdateStatementParts parts;
    const qsizetype open = statement.indexOf(QLatin1Char('('));
    const qsizetype into = statement.indexOf(QLatin1String(" into "));
    if (open < 4 || into < 0 || into + 6 > open)
        return parts;
    parts.table = statement.mid(into + 6, open - into - 6).trimmed();
    const qsizetype close = statement.indexOf(QLatin1Char(')'), open);
    if (close < 0)
        return parts;
    for (const QString &c : statement.mid(open + 1, close - open - 1).split(QLatin1Char(',')))
        parts.columns.append(c.trimmed());
    const qsizetype valuesOpen = statement.indexOf(QLatin1Char('('), close);
    const qsizetype last = statement.lastIndexOf(QLatin1Char(')'));
    if (valuesOpen >= 0 && last > valuesOpen)
        for (const QString &v : statement.mid(valuesOpen + 1, last - valuesOpen - 1).split(QChar(2)))
            parts.values.append(v.trimmed());
    return parts;
}

frmUpdate::frmUpdate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Update dialog"));
    auto *layout = new QFormLayout(this);
    txtTbl = new QLineEdit(this);
    cmbSet = new QComboBox(this);
    txtSet = new QLineEdit(this);
    cmbID = new QComboBox(this);
    txtID = new QLineEdit(this);
    chkRows = new QCheckBox(QStringLiteral("From current Row"), this);
    chkClip = new QCheckBox(QStringLiteral("Save statement into ClipBoard"), this);
    layout->addRow(QStringLiteral("Table"), txtTbl);
    layout->addRow(cmbSet, txtSet);
    layout->addRow(cmbID, txtID);
    layout->addRow(chkRows);
    layout->addRow(chkClip);
    QDialogButtonBox *buttons = grid::OkCancel(this);
    layout->addRow(buttons);
    // A chosen column brings its value from the row.
    connect(cmbSet, &QComboBox::currentIndexChanged, this, [this](int i) { txtSet->setText(m_parts.values.value(i)); });
    connect(cmbID, &QComboBox::currentIndexChanged, this, [this](int i) { txtID->setText(m_parts.values.value(i)); });
}

QString frmUpdate::Display(const QString &statement, const QString &savedChoice)
{
    m_parts = ParseUpdateStatement(statement);
    if (m_parts.table.isEmpty()) {
        modal::MsgBox(QStringLiteral("Undefined table name."), modal::vbExclamation, QStringLiteral("Update dialog"));
        return {};
    }
    txtTbl->setText(m_parts.table);
    cmbSet->clear();
    cmbID->clear();
    cmbSet->addItems(m_parts.columns);
    cmbID->addItems(m_parts.columns);
    const QStringList saved = savedChoice.split(QLatin1Char('|'));
    if (saved.size() == 3 && saved.at(0) == m_parts.table) {
        cmbSet->setCurrentIndex(std::max(0, int(m_parts.columns.indexOf(saved.at(1)))));
        cmbID->setCurrentIndex(std::max(0, int(m_parts.columns.indexOf(saved.at(2)))));
    }
    txtSet->setText(m_parts.values.value(cmbSet->currentIndex()));
    txtID->setText(m_parts.values.value(cmbID->currentIndex()));
    if (modal::ShowModal(this) != QDialog::Accepted)
        return {};
    return answer();
}

QString frmUpdate::answer() const
{
    const QString table = txtTbl->text();
    const QString set = cmbSet->currentText();
    const QString key = cmbID->currentText();
    if (chkRows->isChecked()) {
        const QChar zero(0);
        auto flag = [](const QString &value) {
            const bool quoted = value.startsWith(QLatin1Char('\'')) || value.startsWith(QLatin1String("N'"));
            return quoted ? QStringLiteral("'") : QStringLiteral(".");
        };
        return zero + table + zero + set + flag(txtSet->text()) + zero + key + flag(txtID->text()) + zero;
    }
    const QString choice = table + QLatin1Char('|') + set + QLatin1Char('|') + key;
    const QString statement = QStringLiteral("Update ") + table + QStringLiteral("\r\nSet ") + set + QStringLiteral(" = ")
                              + txtSet->text() + QStringLiteral("\r\nWhere ") + key + QStringLiteral(" = ") + txtID->text();
    if (chkClip->isChecked()) {
        textutils::CopyToClipboard(statement);
        modal::MsgBox(QStringLiteral("Update statement placed into ClipBoard."), modal::vbOKOnly, QStringLiteral("Update dialog"));
        return choice + QChar(2);
    }
    textutils::CopyToClipboard(statement);
    return choice + QChar(2) + statement;
}
