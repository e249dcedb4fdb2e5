// "Create initial Show Script": where a new show from a picture list goes and what it starts with.
#pragma once
#include "viewer/authoring/NewShow.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace forms {
class PictureBox;
}

namespace viewer {

class frmDoFirst : public QDialog {
    Q_OBJECT
public:
    explicit frmDoFirst(QWidget *parent = nullptr);

    // Fills the form from the show path and the pictures' folder and shows it modally; true after OK.
    bool Display(const QString &showPath, const QString &pictureFolder);
    // Fills the form as Display does, without showing it.
    void Prepare(const QString &showPath, const QString &pictureFolder);
    // The choices as the form holds them.
    NewShowChoice Choice() const;

    void cmdOk_Click();
    void cmdDir_Click();
    // The colour band at the top.
    void PaintBand();

    QLineEdit *txtDir;
    QLineEdit *txtFileName;
    QComboBox *cmbPath;
    QComboBox *cmbBgrnd;
    QComboBox *cmbFade;
    QCheckBox *chkCurt;
    QCheckBox *chkIntro;
    QCheckBox *chkMenu;
    QCheckBox *chkFinal;
    QCheckBox *chkSave;
    QPushButton *cmdDir;
    QPushButton *cmdOk;
    forms::PictureBox *Pict;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace viewer
