// The search dialog, as far as the grid pane needs it: the text and the kind of search.
#pragma once
#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace grid {

// The grid's own small form of this dialog.
class frmSearch : public QDialog {
    Q_OBJECT

public:
    explicit frmSearch(QWidget *parent = nullptr);
    // Shows the dialog with text (which it may change); 1 to 4 for the chosen kind, 0 after cancel.
    int Display(QString &text);

    QLineEdit *txtFind = nullptr;
    QRadioButton *opt[4] = {nullptr, nullptr, nullptr, nullptr}; // opt1 .. opt4
};

} // namespace grid
