// The step debugger: shows the code from the statement about to run, the watched values, a box for a name or
// expression to watch and one for a skip count. Its four buttons give the answer the step trace acts on:
// 1 Go (also Enter in a filled watch box), 3 Sub Out, 0 Cancel (also the close box), 2 Abort.
#pragma once
#include <QDialog>

class LvButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace orvane {

class frmDebug : public QDialog {
    Q_OBJECT
public:
    explicit frmDebug(QWidget *parent = nullptr);
    ~frmDebug() override;

    // Shows the window modally and returns the answer; 0 when it was closed without a button.
    int Display();
    // The window's place on the screen in twips.
    void MoveTwips(double left, double top);
    double LeftTwips() const;
    double TopTwips() const;

    int Answer = 0;

    QLabel *Label1;
    QListWidget *lstProg;
    QLabel *Label2;
    QLineEdit *txtEdit;
    QLabel *Label4;
    QLineEdit *txtSkip;
    QLabel *Label3;
    QPlainTextEdit *txtResult;
    LvButton *cmdOk;
    LvButton *cmdOut;
    LvButton *cmdCancel;
    LvButton *cmdAbort;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void answer(int value);
};

} // namespace orvane
