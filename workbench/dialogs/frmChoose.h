// frmChoose ("Select item dialog"): the code-insertion chooser a query editor opens on its completion key. It reads
// the text around the caret, offers categories, their items and each item's details, and answers the text the
// editor inserts (markers as the editor reads them). In HTML mode it offers tags, attributes, references and
// colours. Shown through the modal seam by Display; the caller deletes it afterwards.
#pragma once
#include "workbench/dialogs/ChooserActions.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class ucListBox;
namespace ado {
class Connection;
}

class frmChoose : public QDialog {
    Q_OBJECT
public:
    explicit frmChoose(QWidget *parent = nullptr);

    // strIn the whole text, iPs the characters before the caret, sTbl and sPrc the catalogue's lists (one name a
    // line), cnSQ1 the connection (may be null), s_Ver "ORACLE", "HTML" or anything else for SQL Server.
    // "" means nothing to insert.
    QString Display(const QString &strIn, qint64 iPs, const QString &sTbl, const QString &sPrc, ado::Connection *cnSQ1,
                    const QString &ssServ, const QString &ssdb, const QString &s_Ver);
    void SaveWnd();

    QListWidget *lst = nullptr;
    ucListBox *lst1 = nullptr;
    ucListBox *ucDet = nullptr;
    QTimer *tmr = nullptr;
    QComboBox *cmbAct = nullptr;
    QFrame *Frame = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdClearNotes = nullptr;
    QCheckBox *chkName = nullptr;
    QCheckBox *chkAlias = nullptr;
    QLabel *lblFiltr = nullptr;
    QLineEdit *txtFiltr = nullptr;

    const chooser::Fields &fields() const { return m; }
    QString category() const;

    void lst_Click();
    void lst1_Click();
    void lst1_DblClick();
    void ucDet_Click();
    void ucDet_DblClick();
    void tmr_Timer();
    void cmdShow_Click();
    void cmdClearNotes_Click();
    void ShowActions();
    void HideActions();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openHtml();
    void openSql(const QString &sTbl, const QString &sPrc);
    void fillCategoryList(const QStringList &categories);
    void placeWindow();
    void finish();
    chooser::Checks checks() const;
    void setChecks(const chooser::Checks &c);
    chooser::ChooserCatalogue catalogue();
    chooser::AliasRules aliasRules() const;
    QString selectedItem() const;
    void editCodeline(bool inDetails);
    void showData(const QString &item);

    chooser::Fields m;
    ado::Connection *mConn = nullptr;
    QString mServer;
    QString mDatabase;
    bool mParenBefore = false;
    bool mActivated = false;
};
