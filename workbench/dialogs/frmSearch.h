// The grid's search dialog ("Find..."): a search text with the run's history (the shared SearchHistory) and
// what to search: 1 the text, 2 rows from the first, 3 from the current row, 4 repeated values.
#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmSearch(QWidget *parent = nullptr);

    // strIn comes back holding the search box's text, also after Cancel. Returns 0 for Cancel, else the code.
    int Display(QString &strIn);

    QLabel *lbltxtSearch = nullptr;
    QComboBox *txtSearch = nullptr;
    QRadioButton *optText = nullptr;
    QRadioButton *optFRow = nullptr;
    QRadioButton *optCRow = nullptr;
    QRadioButton *optRepeat = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void updateOk();
    void cmdOk_Click();
    int m_result = 0;
};
