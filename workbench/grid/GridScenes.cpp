// Snapshot scenes of the grid: the grid window as the shell opens it (the explorer's G button), with the rows of a
// query on the sample database, after a maximize and restore, and maximized.
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/frmContainer.h"
#include "workbench/frmMDI.h"
#include "workbench/grid/ConnectionChooser.h"
#include "workbench/grid/ucDBGrid.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QMdiArea>

namespace {

QWidget *gridWindow(bool stayMaximized)
{
    static modal::ScriptedModal script;
    modal::setHandler(&script);
    RURereza::ResetSharedState();
    auto *w = new frmMDI;
    w->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
    w->resize(1100, 760);
    w->Form_Load();
    w->show();
    // The explorer's connection, which the grid window adopts.
    RURereza::ConnectString = grid::ConnectText(RURereza::CurServer, RURereza::CurDatabase);
    w->RunDBGrid(QStringLiteral("select OrderID, CustomerID, EmployeeID, OrderDate, Freight, ShipCity\r\n"
                                "from Orders order by OrderID"));
    if (frmContainer *c = w->ContainerOf(1)) {
        // Sized as the shell sized it; a maximize and restore must leave it as usable as it opened.
        c->showMaximized();
        QApplication::processEvents();
        if (!stayMaximized)
            c->showNormal();
        QApplication::processEvents();
        if (auto *grid = qobject_cast<ucDBGrid *>(c->Control(QStringLiteral("AUTLOADED"))))
            grid->Pane(1)->tmr_Timer();
        // In front of the explorer, which the shell may have activated meanwhile.
        if (QMdiArea *area = c->mdiArea())
            area->setActiveSubWindow(c);
        c->raise();
    }
    return w;
}

const scenes::Registrar gridScene(QStringLiteral("talvo-grid"),
                                  QStringLiteral("Talvo with the grid window as the shell opens it, maximized and "
                                                 "restored, showing the orders of SAMPLE/Sales"),
                                  [] { return gridWindow(false); });

const scenes::Registrar gridMaximized(QStringLiteral("talvo-grid-maximized"),
                                      QStringLiteral("Talvo with the grid window maximized, showing the orders of "
                                                     "SAMPLE/Sales"),
                                      [] { return gridWindow(true); });

} // namespace
