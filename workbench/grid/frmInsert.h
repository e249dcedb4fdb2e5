// "Making Insert Dialog": the options of an INSERT run. The form hides on close so the caller reads its boxes.
#pragma once
#include <QDialog>

class QCheckBox;

class frmInsert : public QDialog {
    Q_OBJECT

public:
    explicit frmInsert(QWidget *parent = nullptr);
    // 1 after OK, 0 after Cancel.
    int Display();

    QCheckBox *chkLand = nullptr; // "Create commented"
    QCheckBox *chkCols = nullptr; // "Do not use first column"
    QCheckBox *chkRows = nullptr; // "Making from current row"
};
