// The parameter prompt "Input Parameters", as the command library builds it: up to nine labelled boxes filled
// from an item text ("|"-ended items of label "=" value); OK answers the same item form with the typed values.
// In this build OK is not the default button, so Enter does not accept.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace virmont {

class frmSQLPr : public QDialog {
    Q_OBJECT
public:
    explicit frmSQLPr(QWidget *parent = nullptr);

    // "" at once for a text of fewer than 3 characters; "" after Cancel.
    QString Display(const QString &sParm);

    QLabel *lbltxt[9];
    QLineEdit *txt[9];
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

private:
    void CheckOk();
    QString mResult;
};

} // namespace virmont
