// frmMenu: the program's modal pick menu ("Select Item"): a list of lines from which the user picks one.
#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class ucListBox;

class frmMenu : public QDialog {
    Q_OBJECT
public:
    explicit frmMenu(QWidget *parent = nullptr);

    // Shows the CR LF separated lines (list mark-up allowed) modally. The answer is the number of the chosen
    // line, "1" for the first, after OK, Enter or a double click; "" after Cancel or the close box.
    // b_Opt is kept for the opening.
    QString Display(const QString &ikd, bool b_Opt = false);

    ucListBox *ucLst = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void cmdOk_Click();
    void cmdCancel_Click();

    int mOk = 0;
    bool mOpt = false;
};
