// The history picker: shows a history text (a statement per "::" section) and answers the picked line's number.
#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class ucListBox;

class frmHist : public QDialog {
    Q_OBJECT
public:
    explicit frmHist(QWidget *parent = nullptr);

    // Shows strShow in the list's display style sStyle; answers the chosen line (1 = first), 0 after Cancel.
    // A text shorter than 2 characters only gets the message "There is no history yet.".
    long Display(const QString &strShow, const QString &sStyle);

    ucListBox *ucList = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void cmdOk_Click();
    long mIndex = 0;
};
