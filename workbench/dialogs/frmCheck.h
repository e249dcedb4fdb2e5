// frmCheck ("Checking names"): judges the database's table, column, procedure and variable names by its rules
// page, spells names by the page's dictionary, lists the objects saved or opened lately, opens an object in the
// master-detail dialog and hands a chosen object or list back to the explorer.
#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;
class QTimer;
class ucListBox;
namespace ado {
class Connection;
}

class frmCheck : public QDialog {
    Q_OBJECT
public:
    explicit frmCheck(QWidget *parent = nullptr);

    // strIn: the "NELGAR:DataBase=<db>," setting's value; sProc the procedure selected in the explorer. The
    // answer: "", entries each followed by "|", or Chr(0) and an object to find.
    QString Display(const QString &strIn, const QString &sProc, ado::Connection *cnSQ1);

    // The rules page in use; kept for the program's run.
    static QString &RulesPagePath();
    // The candidate page of a setting value ("x=Sales.nlg" gives Wizards/SalesChk.nlg); "" without a "=".
    static QString CandidatePath(const QString &strIn, bool *formed = nullptr);
    // The log view's entries for a server and database from the log's text.
    static QString LogEntries(const QString &logText, const QString &server, const QString &database);
    // The answer of "Compare..." for the selected lines.
    static QString CompareAnswer(const QString &selected);

    QComboBox *cmbActions = nullptr;
    ucListBox *txtError = nullptr;
    QListWidget *lst = nullptr;
    QPushButton *cmdOpen = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdCancel = nullptr;
    QTimer *tmr = nullptr;

    void cmbActions_Click();
    void cmdOpen_Click();
    void cmdShow_Click();
    void tmr_Timer();
    void CheckNames(int mode);
    void CheckAllProcVariables();
    QString CheckProcVariables(const QString &procName, bool inRun);
    const QString &workText() const { return mWork; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showLogList();
    void showDblClickProtocol();
    void chooseRulesPage();
    void lst_Click();
    void finish(const QString &result);
    void placeLists(bool dictionaryShown);

    QString mResult;
    bool mStarted = false;
    ado::Connection *mConn = nullptr;
    QString mWork;
    int mView = -1;
};
