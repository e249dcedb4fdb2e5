// "RESULTSET History": offers to keep a result the grid put into the clipboard, in front of the result-set
// history "RSetHist.txt" of the program folder or as a new history.
#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmSave : public QDialog {
    Q_OBJECT
public:
    explicit frmSave(QWidget *parent = nullptr);

    // strIn the result now in the clipboard, sSel the grid's record source. 1 once the history was written, else 0.
    int Display(const QString &strIn, const QString &sSel);

    // The entry's title line for a record source: one line, from its SELECT, before a SET.
    static QString Title(const QString &sSel);
    static QString HistoryPath();

    QPlainTextEdit *txtHist = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void save(bool keepOld);
    int mResult = 0;
    QString mEntry;
    QString mOld;
};
