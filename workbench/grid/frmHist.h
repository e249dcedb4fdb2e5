// The history dialog, as far as the grid pane needs it: a list of the history's lines to pick one from.
#pragma once
#include <QDialog>

class QListWidget;

namespace grid {

// The grid's own small form of this dialog.
class frmHist : public QDialog {
    Q_OBJECT

public:
    explicit frmHist(QWidget *parent = nullptr);
    // Shows the lines of text (CR LF separated); the chosen line's number counted from 1, 0 when none.
    int Display(const QString &text, const QString &kind);
    // The lines the dialog lists for text: a line break at its end opens no further line.
    static QStringList Lines(const QString &text);

    QListWidget *lstHist = nullptr;
};

} // namespace grid
