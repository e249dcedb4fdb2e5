// The show parameters dialog: movies, comments, fading, default background and page delay, filled from the
// parameter text and read back by the caller after OK.
#pragma once
#include "viewer/player/ShowControl.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace viewer {

class frmParam : public QDialog {
    Q_OBJECT
public:
    explicit frmParam(QWidget *parent = nullptr);

    // Fills the dialog from "movies|comments|fade|background|delay|" and shows it modally; true after OK.
    bool Display(const QString &title, const QString &params);
    ParamValues Values() const;
    // The decoration: a fade from pale violet at the top to a darker tone at the bottom.
    static QImage Gradient(int width, int height);

    QCheckBox *chkMovie;
    QCheckBox *chkCmnt;
    QComboBox *cmbFade;
    QComboBox *cmbBgrnd;
    QLineEdit *txtDelay;
    QPushButton *cmdOk;
    QLabel *Pict;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace viewer
