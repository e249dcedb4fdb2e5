// The library's "ResultSet" window: three grid panes on tabs, the first running the statement it is given. Panes
// may switch their connection; when the window closes, the library's shared connection is put back.
#pragma once
#include "cmdlib/PaneHost.h"

#include <QDialog>
#include <QString>

class QTabWidget;
class ucGrid;

namespace virmont {

class frmGrid : public QDialog {
    Q_OBJECT
public:
    explicit frmGrid(QWidget *parent = nullptr);
    // Always "".
    QString Display(QString &sParm, bool &b_Ora);

    QString sHist;
    qint32 nCol = 0;
    QString sConSave;

    QTabWidget *sTab = nullptr;
    ucGrid *ucGrids[3] = {};

    void sTab_Click(int index);
    // True while a window of this kind is on the screen.
    static bool OnScreen();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void conSave();
    PaneHost m_host;
    bool m_ora = false;
};

} // namespace virmont
