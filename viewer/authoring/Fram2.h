// The photo and print tool's panel: margin, background switch, print, save and exit, and the six step buttons
// whose tool tips show the current offsets and scale ("00" on cmDown while the next press aligns).
#pragma once
#include "viewer/authoring/PhotoLayout.h"

#include <QFrame>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace viewer {

class Fram2 : public QFrame {
    Q_OBJECT
public:
    explicit Fram2(QWidget *parent = nullptr);

    PhotoLayout layout;

    // A paper preset: the layout is reset and drawn, then the next press aligns.
    void SetPreset(PaperPreset preset);
    // A button or key step (shift = Shift alone); asks for the drawing with the mode it answers.
    void Step(LayoutStep kind, bool shift);
    // After each drawing: margin text back from the layout, tips rewritten, Save enabled.
    void LayoutDrawn();

    QLineEdit *txtPrip;
    QCheckBox *chkBck;
    QPushButton *cmPrint;
    QPushButton *cmSave;
    QPushButton *cmExit;
    QPushButton *cmErt;
    QPushButton *cmEup;
    QPushButton *cmUp;
    QPushButton *cmDown;
    QPushButton *cmRight;
    QPushButton *cmLeft;

signals:
    void drawRequested(int mode);
    void printRequested();
    void saveRequested();
    void exitRequested();

protected:
    // The margin box takes digits and Backspace; Enter draws the layout again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *stepButton(LayoutStep kind) const;
    void showTips();
};

} // namespace viewer
