// "Print dialog": the options of the grid's print, clipboard and In-list output. The grid reads the boxes after
// Display returns.
#pragma once
#include <QDialog>

class QCheckBox;
class QPushButton;

class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(QWidget *parent = nullptr);

    // ikd 1 pre-checks "Save into ClipBoard \ File" and "Print only visible rows". The answer: -1 for Cancel or the
    // close box, else 10 × "Print only visible rows" + "Print only visible columns".
    int Display(int ikd);

    QCheckBox *chkOneRow = nullptr;
    QCheckBox *chkSum = nullptr;
    QCheckBox *chkIn = nullptr;
    QCheckBox *chkClip = nullptr;
    QCheckBox *chkLand = nullptr;
    QCheckBox *chkCols = nullptr;
    QCheckBox *chkRows = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void inChanged(bool on);
    int mResult = -1;
};
