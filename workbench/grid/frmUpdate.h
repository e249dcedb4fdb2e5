// "Making Update Dialog": one column of the current row set by its key, or the request for UPDATE statements of
// every row. Its input is the row's INSERT statement with values separated by the character 2.
#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The parts of the current row's INSERT statement (values separated by the character 2).
struct UpdateStatementParts {
    QString table; // empty: the statement cannot be read
    QStringList columns;
    QStringList values;
};
UpdateStatementParts ParseUpdateStatement(const QString &statement);

class frmUpdate : public QDialog {
    Q_OBJECT

public:
    explicit frmUpdate(QWidget *parent = nullptr);
    // savedChoice: "table|set column|key column". The answer: "" after Cancel or for an unreadable statement;
    // the new choice, Chr(2) and the statement (empty when it went to the clipboard only); or, for every row,
    // Chr(0) table Chr(0) set column and its quote mark Chr(0) key column and its quote mark Chr(0).
    QString Display(const QString &statement, const QString &savedChoice);

    QLineEdit *txtTbl = nullptr;
    QComboBox *cmbSet = nullptr;
    QLineEdit *txtSet = nullptr;
    QComboBox *cmbID = nullptr;
    QLineEdit *txtID = nullptr;
    QComboBox *cmbValue = nullptr; // the row's values, not shown
    QCheckBox *chkRows = nullptr;  // "From current Row"
    QCheckBox *chkClip = nullptr;  // "Save statement into ClipBoard"
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void cmdOk_Click();
    void enableOk();
    QString m_result;
};
