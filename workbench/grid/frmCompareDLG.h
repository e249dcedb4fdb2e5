// "Compare GRID1 and GRID2": which columns the grid compare uses.
#pragma once
#include <QDialog>

class QPushButton;
class QRadioButton;

class frmCompareDLG : public QDialog {
    Q_OBJECT

public:
    explicit frmCompareDLG(QWidget *parent = nullptr);
    // 0 to 3 for the chosen option after OK, -1 after Cancel or the close box.
    int Display();

    QRadioButton *opt[4] = {nullptr, nullptr, nullptr, nullptr}; // opt1 .. opt4
    QPushButton *cmdHelp = nullptr;                               // "?"
};
