// "Quick Reminder": the sixteen colour numbers the wizard scripts may use, each printed in its own colour.
#pragma once
#include <QDialog>
#include <QStringList>

class QPushButton;
namespace forms {
class PictureBox;
}

namespace orvane {

class frmQuick : public QDialog {
    Q_OBJECT
public:
    explicit frmQuick(QWidget *parent = nullptr);

    // Shows the colour table modally; returns when the window is closed.
    void QBColorView();
    // "QBColor(0)" to "QBColor(15)".
    static QStringList ColourLines();
    // Prints the table into pic from its top-left corner; what the window does when it becomes active.
    void PrintTable();

    int ViewMode = 0;
    forms::PictureBox *pic;
    QPushButton *cmdCancel;

protected:
    bool event(QEvent *e) override;
};

} // namespace orvane
