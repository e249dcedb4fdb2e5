// The library's "Comparing text" dialog: two texts in two code editor panes, compared column by column (rows
// matched by a key) or character by character from the carets. What the user keeps leaves through the clipboard.
#pragma once
#include "cmdlib/SravnCompare.h"

#include <QDialog>
#include <QString>

class LvButton;
class QCheckBox;
class QLabel;
class QPushButton;
class ucEditor;

namespace virmont {

class frmSravn : public QDialog {
    Q_OBJECT
public:
    explicit frmSravn(QWidget *parent = nullptr);
    ~frmSravn() override;
    // Upper text, then optionally chr 2 lower text, chr 2 upper caption, chr 2 lower caption. Always 0.
    int Display(QString &sParam, bool &bOra);

    sravn::Settings settings;

    ucEditor *txt1 = nullptr;
    ucEditor *txt2 = nullptr;
    QLabel *lblOne = nullptr;
    QLabel *lblTwo = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *btn = nullptr;
    QPushButton *cmdOper = nullptr;
    LvButton *lvKey = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;

    void btn_Click();
    void lvKey_Click();
    void cmdOper_Click();
    void Check2_Click();
    // Reads a file into the upper (1) or lower (2) pane; false when nothing was read.
    bool ReadFileToPane(int pane);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void columnCompare();
    void textCompare();
};

} // namespace virmont
