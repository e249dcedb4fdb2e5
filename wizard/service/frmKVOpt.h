// "Select item options": name, caption, script file and placement of a new library item. The dialog only
// collects and checks the input; the workshop reads the fields after the answer.
#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvane {

class frmKVOpt : public QDialog {
    Q_OBJECT
public:
    explicit frmKVOpt(QWidget *parent = nullptr);

    // Empties name and file, shows the dialog modally and returns 1 after OK, 0 after Cancel or closing.
    int Display();

    // Keys the boxes drop when typed (pasted text is not filtered).
    static bool NameKeyRefused(QChar c);
    static bool CaptionKeyRefused(QChar c);
    // OK is offered once name, caption and file name each hold 2 characters or more.
    static bool InputComplete(const QString &name, const QString &caption, const QString &file);

    int Answer = 0;
    bool AutoFileName = false;

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *txtName;
    QLineEdit *txtFile;
    QLineEdit *txtCap;
    QCheckBox *chkExe;
    QRadioButton *optOver;
    QRadioButton *optUnder;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CheckInput();
    void txtName_Change();
    void answer(int value);
};

} // namespace orvane
