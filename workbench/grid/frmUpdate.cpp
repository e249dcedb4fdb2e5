/*
 * Builds an UPDATE for one column of the current row from that row's INSERT statement.
 * ParseUpdateStatement splits the statement into table, column names and values (the values
 * separated by the character 2). Display puts the columns into cmbSet and cmbID and the values
 * into the hidden cmbValue at the same indexes, so choosing a column copies its value into the box
 * beside it. cmdOk_Click writes m_result, either a statement with the choice to remember or a
 * Chr(0) separated request for every row, and Display returns it.
 */
#include "workbench/grid/frmUpdate.h"

#include "platform/modal/Modal.h"
#include "platform/text/TextUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

UpdateStatementParts ParseUpdateStatement(const QString &statement)
{
    UpdateStatementParts parts;
    const qsizetype open = statement.indexOf(QLatin1Char('('));
    // The "(" and the " into " before it must each begin at position 4 or later. For "Insert into
    // T (a,b) values (1<2> 2)", open is 14 and into is 6.
    if (open < 4)
        return parts;
    const qsizetype into = statement.left(open).indexOf(QLatin1String(" into "));
    if (into < 4)
        return parts;
    const qsizetype close = statement.indexOf(QLatin1Char(')'), open);
    if (close < 0)
        return parts;
    const QString rest = statement.mid(close + 1);
    const qsizetype valuesOpen = rest.indexOf(QLatin1Char('('));
    if (valuesOpen < 4)
        return parts;
    // Adding 6 skips " into ", so the example gives "T".
    parts.table = statement.mid(into + 6, open - into - 6).trimmed();
    // Reading stops at the first empty item.
    for (QString c : (statement.mid(open + 1, close - open - 1).trimmed() + u',').split(u',')) {
        // Names may be split over lines, so CR LF inside a name is removed. In "a,,b" reading
        // stops at the empty item, which leaves only a.
        c = c.trimmed().remove(QStringLiteral("\r\n"));
        if (c.isEmpty())
            break;
        parts.columns << c;
    }
    // Taking the last ")" keeps a ")" inside a value from ending the list. Without any ")", the
    // values run to the end.
    const qsizetype last = rest.lastIndexOf(QLatin1Char(')'));
    const QString values = (last > valuesOpen ? rest.mid(valuesOpen + 1, last - valuesOpen - 1) : rest.mid(valuesOpen + 1)).trimmed();
    // The appended character 2 closes the last value. Values after an empty one are not read.
    for (QString v : (values + QChar(2)).split(QChar(2))) {
        v = v.trimmed();
        if (v.isEmpty())
            break;
        parts.values << v;
    }
    return parts;
}

frmUpdate::frmUpdate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Making Update Dialog"));
    auto *layout = new QGridLayout(this);
    txtTbl = new QLineEdit(this);
    txtTbl->setObjectName(QStringLiteral("txtTbl"));
    cmbSet = new QComboBox(this);
    cmbSet->setObjectName(QStringLiteral("cmbSet"));
    txtSet = new QLineEdit(this);
    txtSet->setObjectName(QStringLiteral("txtSet"));
    cmbID = new QComboBox(this);
    cmbID->setObjectName(QStringLiteral("cmbID"));
    txtID = new QLineEdit(this);
    txtID->setObjectName(QStringLiteral("txtID"));
    cmbValue = new QComboBox(this);
    cmbValue->setObjectName(QStringLiteral("cmbValue"));
    // cmbValue is only an index-aligned store of the row's values and is never shown.
    cmbValue->hide();
    chkRows = new QCheckBox(QStringLiteral("From current Row"), this);
    chkRows->setObjectName(QStringLiteral("chkRows"));
    chkClip = new QCheckBox(QStringLiteral("Save statement into ClipBoard"), this);
    chkClip->setObjectName(QStringLiteral("chkClip"));
    chkClip->setChecked(true);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(new QLabel(QStringLiteral("Update "), this), 0, 0);
    layout->addWidget(txtTbl, 0, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Set"), this), 1, 0);
    layout->addWidget(cmbSet, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("="), this), 1, 2);
    layout->addWidget(txtSet, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Where"), this), 2, 0);
    layout->addWidget(cmbID, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("="), this), 2, 2);
    layout->addWidget(txtID, 2, 3);
    layout->addWidget(chkRows, 3, 1, 1, 3);
    layout->addWidget(chkClip, 4, 1, 1, 3);
    layout->addWidget(cmdOk, 5, 2);
    layout->addWidget(cmdCancel, 5, 3);
    // A chosen column brings its value from the row.
    connect(cmbSet, &QComboBox::currentIndexChanged, this, [this](int i) {
        QString v = cmbValue->itemText(i);
        // A value of at least three characters that begins with CR LF loses those two characters,
        // so "\r\nabc" shows as "abc".
        if (v.size() >= 3 && v.startsWith(QStringLiteral("\r\n")))
            v = v.mid(2);
        txtSet->setText(v);
        // textEdited fires only for user edits, not for setText, so the value copied in here is
        // checked by an explicit call.
        enableOk();
    });
    connect(cmbID, &QComboBox::currentIndexChanged, this, [this](int i) {
        txtID->setText(cmbValue->itemText(i));
        enableOk();
    });
    connect(txtSet, &QLineEdit::textEdited, this, &frmUpdate::enableOk);
    connect(txtID, &QLineEdit::textEdited, this, &frmUpdate::enableOk);
    connect(cmdOk, &QPushButton::clicked, this, &frmUpdate::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Clearing the result makes Display return "" for Cancel.
        m_result.clear();
        reject();
    });
}

void frmUpdate::enableOk()
{
    // OK needs both columns chosen and both values non-empty.
    cmdOk->setEnabled(cmbSet->currentIndex() >= 0 && cmbID->currentIndex() >= 0 && !txtSet->text().isEmpty()
                      && !txtID->text().isEmpty());
}

QString frmUpdate::Display(const QString &statement, const QString &savedChoice)
{
    m_result.clear();
    const UpdateStatementParts parts = ParseUpdateStatement(statement);
    if (parts.table.isEmpty()) {
        modal::MsgBox(QStringLiteral("Undefined table name."), modal::vbExclamation, QStringLiteral("Update dialog"));
        return {};
    }
    txtTbl->setText(parts.table);
    for (QComboBox *c : {cmbSet, cmbID, cmbValue}) {
        // The blocker keeps the slots from copying values while the lists are emptied.
        const QSignalBlocker block(c);
        c->clear();
    }
    // Adding items to an empty combo makes item 0 current. The slot then runs while cmbValue is
    // still empty and clears txtSet and txtID.
    cmbSet->addItems(parts.columns);
    cmbID->addItems(parts.columns);
    cmbValue->addItems(parts.values);
    for (QComboBox *c : {cmbSet, cmbID}) {
        const QSignalBlocker block(c);
        // With signals blocked, the selection goes back to none without copying item 0's values
        // in.
        c->setCurrentIndex(-1);
    }
    // A remembered choice is taken only for the same table and names that stand in the row exactly.
    const QStringList saved = savedChoice.split(QLatin1Char('|'));
    // For "T|a|b" with table T, the names a and b are looked for. A name not found gives index -1
    // and no selection, and the key is tried only once the set column was found.
    if (savedChoice.size() >= 4 && saved.size() >= 3 && saved.at(0) == parts.table) {
        cmbSet->setCurrentIndex(int(parts.columns.indexOf(saved.at(1))));
        if (cmbSet->currentIndex() >= 0)
            cmbID->setCurrentIndex(int(parts.columns.indexOf(saved.at(2))));
    }
    cmdOk->setEnabled(false);
    // The close box leaves m_result as cleared above, so the answer is then "".
    modal::ShowModal(this);
    return m_result;
}

void frmUpdate::cmdOk_Click()
{
    const QString table = txtTbl->text();
    const QString set = cmbSet->currentText();
    const QString key = cmbID->currentText();
    if (chkRows->isChecked()) {
        const QChar zero(0);
        auto flag = [](const QString &value) {
            const QString v = value.trimmed();
            const bool quoted = v.startsWith(QLatin1Char('\'')) || v.startsWith(QLatin1String("N'"));
            // Values beginning with ' or N' are marked "'" and the rest ".". Set name = N'Bob'
            // with key id = 7 gives Chr(0) T Chr(0) name' Chr(0) id. Chr(0).
            return quoted ? QStringLiteral("'") : QStringLiteral(".");
        };
        m_result = zero + table + zero + set + flag(txtSet->text()) + zero + key + flag(txtID->text()) + zero;
        accept();
        return;
    }
    const QString choice = table + QLatin1Char('|') + set + QLatin1Char('|') + key;
    const QString statement = QStringLiteral("Update ") + table + QStringLiteral("\r\nSet ") + set + QStringLiteral(" = ")
                              + txtSet->text() + QStringLiteral("\r\nWhere ") + key + QStringLiteral(" = ") + txtID->text();
    // The statement goes to the clipboard on both paths. chkClip decides only whether the answer
    // also carries it.
    textutils::CopyToClipboard(statement);
    if (chkClip->isChecked()) {
        modal::MsgBox(QStringLiteral("Update statement placed into ClipBoard."), modal::vbOKOnly, QStringLiteral("Update dialog"));
        m_result = choice + QChar(2);
    } else {
        m_result = choice + QChar(2) + statement;
    }
    accept();
}
