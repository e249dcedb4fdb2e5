/*
 * Shows three query grids on tabs in a modal window. Display points each grid at the module's
 * current server and database, runs the given statement in the first grid, and counts itself on
 * screen for OnScreen while the window is shown. A grid that is visited for the first time through
 * a tab change is started with a "Select 0" statement. The first ConSave from any grid records the
 * shared connection string, and that string is reopened after the window closes unless it ran in
 * Oracle mode.
 */
#include "cmdlib/frmGrid.h"

#include "cmdlib/ModuleState.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/grid/ucGrid.h"

#include <QTabWidget>

namespace virmont {

namespace {
// A count per thread, so nested windows on one thread keep OnScreen true until the last of them
// closes.
thread_local int t_onScreen = 0;
}

frmGrid::frmGrid(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGrid"));
    setWindowTitle(QStringLiteral("ResultSet"));
    sTab = new QTabWidget(this);
    sTab->setObjectName(QStringLiteral("sTab"));
    for (int i = 0; i < 3; ++i) {
        ucGrids[i] = new ucGrid(nullptr, grid::GridVariant::Library, &m_host);
        ucGrids[i]->setObjectName(QStringLiteral("ucGrid%1").arg(i + 1));
        sTab->addTab(ucGrids[i], QStringLiteral("Grid %1").arg(i + 1));
        connect(ucGrids[i], &ucGrid::ConSave, this, &frmGrid::conSave);
    }
    connect(sTab, &QTabWidget::currentChanged, this, &frmGrid::sTab_Click);
    resize(forms::TwipsToPixels(11000), forms::TwipsToPixels(7470));
}

bool frmGrid::OnScreen()
{
    return t_onScreen > 0;
}

QString frmGrid::Display(QString &sParm, bool &b_Ora)
{
    // Cleared so that each showing records its own connection string.
    sConSave.clear();
    const ModuleState &m = Module();
    for (ucGrid *g : ucGrids) {
        g->uServer = m.CurServer;
        g->uDB = m.CurDatabase;
    }
    m_ora = b_Ora;
    QString statement = sParm;
    bool ora = m_ora;
    ucGrids[0]->Start(statement, ora);
    // Until the first tab change the caption is the window's own.
    setWindowTitle(QStringLiteral("ResultSet"));
    ++t_onScreen;
    modal::ShowModal(this);
    --t_onScreen;
    // A string shorter than two characters means that no grid asked for the connection to be kept.
    if (sConSave.size() >= 2 && !m_ora)
        ReopenSharedConnection(sConSave);
    return QString();
}

void frmGrid::conSave()
{
    const ModuleState &m = Module();
    // Only the first request in a showing is kept, so the string put back is the one in use before
    // any grid switched.
    if (sConSave.size() < 2 && m.SharedConn)
        sConSave = m.SharedConn->ConnectionString();
}

void frmGrid::sTab_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    ucGrid *g = ucGrids[index];
    g->SetDB();
    // A grid that has never been started gets a "Select 0" start, after SetDB.
    if (!g->bStart) {
        QString statement = QStringLiteral("Select 0");
        bool ora = m_ora;
        g->Start(statement, ora);
    }
    setWindowTitle(QStringLiteral("Server:  ") + g->uServer + QStringLiteral("       DataBase:  ") + g->uDB);
}

void frmGrid::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isMinimized())
        return;
    const int minW = forms::TwipsToPixels(11000);
    const int minH = forms::TwipsToPixels(7470);
    // Below the minimum the window is only resized; the next resizeEvent places the tabs.
    if (width() < minW || height() < minH) {
        resize(std::max(width(), minW), std::max(height(), minH));
        return;
    }
    sTab->setGeometry(forms::TwipsToPixels(50), forms::TwipsToPixels(50), width() - forms::TwipsToPixels(200),
                      height() - forms::TwipsToPixels(550));
}

} // namespace virmont
