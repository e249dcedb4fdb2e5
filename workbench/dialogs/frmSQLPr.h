// The parameter prompt "Input Parameters": up to nine labelled boxes filled from an item text ("|"-ended items
// of label "=" value); OK answers the same item form with the typed values, Cancel the empty text. The help
// viewer and the command library show their own builds of it, chosen by the variant at construction.
#pragma once
#include <QDialog>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class frmSQLPr : public QDialog {
    Q_OBJECT
public:
    enum class Variant {
        Workbench, // OK is the default button; focus timer and tiled background
        Viewer,    // OK starts disabled and waits for the first change of a box
        Library,   // OK is not the default button, so Enter does not accept
    };

    explicit frmSQLPr(Variant variant = Variant::Workbench, QWidget *parent = nullptr);

    // "" at once for a text of fewer than 3 characters; "" after Cancel.
    QString Display(const QString &sParm);

    Variant variant() const { return m_variant; }

    QLabel *lbltxt[9];
    QLineEdit *txt[9];
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
    QTimer *tmr = nullptr;

    void cmdOk_Click();
    void cmdCancel_Click();
    void tmr_Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void CheckOk();
    void boxChanged();

    Variant m_variant;
    QPixmap m_tile;
    QString mResult;
};
