// The show-script editor's side panel: search, view and preview of the picture under the caret, the template
// list, the pickers, the font buttons and the result buttons. It places its controls on the editor window and
// follows the window's size.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace forms {
class PictureBox;
}

namespace viewer {

class frmEdit;

class ScriptSidePanel : public QObject {
    Q_OBJECT
public:
    explicit ScriptSidePanel(frmEdit &form);

    // The side panel as designed, before the first resize.
    void PlaceAsDesigned();
    // The window's resize rules for the script editor (a window of 5000 x 6000 twips or less keeps its layout).
    void FormResize();
    void FitKeyHelp();

    void cmdFind_Click();
    void cmdFont_Click();
    void cmdView_Click();
    void cmdGo_Click();
    void cmdAllPict_Click();
    void cmbList_Click(int index);
    void LvBgrColor_Click();
    void LvBgrPict_Click();
    void LvAddBaget_Click();
    // A clicked picture line (character 1) or colour value (character 2) of the script.
    void GoProc(const QString &word);

    // The program folder the help page, the preview script and the backgrounds are taken from.
    QString programFolder;

    QFrame *shp;
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *txtFind;
    QPushButton *cmdFind;
    QPushButton *cmdView;
    QComboBox *cmbList;
    forms::PictureBox *pic;
    QPushButton *cmdGo;
    QPushButton *cmdFont;
    QPushButton *cmdAllPict;
    QPushButton *LvBgrColor;
    QPushButton *LvBgrPict;
    QPushButton *LvAddBaget;
    QString picTag; // the path or colour previewed last

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(int result);
    void showPreview(const QString &payload);
    QString native(const QString &path) const;

    frmEdit &f;
};

} // namespace viewer
