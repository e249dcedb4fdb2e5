// The update dialog: one column of one row set by its key, or the request for UPDATE statements of every row.
#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The parts of the current row's INSERT statement (values separated by the character 2).
struct UpdateStatementParts {
    QString table; // empty: no table found
    QStringList columns;
    QStringList values;
};
UpdateStatementParts ParseUpdateStatement(const QString &statement);

class frmUpdate : public QDialog {
    Q_OBJECT

public:
    explicit frmUpdate(QWidget *parent = nullptr);
    // The answer after OK (see the UPDATE maker), "" after Cancel or without a table.
    QString Display(const QString &statement, const QString &savedChoice);

    QLineEdit *txtTbl = nullptr;
    QComboBox *cmbSet = nullptr;
    QLineEdit *txtSet = nullptr;
    QComboBox *cmbID = nullptr;
    QLineEdit *txtID = nullptr;
    QCheckBox *chkRows = nullptr; // "From current Row"
    QCheckBox *chkClip = nullptr; // "Save statement into ClipBoard"

private:
    QString answer() const;
    UpdateStatementParts m_parts;
};
