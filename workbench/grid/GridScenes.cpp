// Snapshot scenes of the grid: a grid window with the rows of a query on the sample database.
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/frmContainer.h"
#include "workbench/frmMDI.h"
#include "workbench/grid/ConnectionChooser.h"
#include "workbench/grid/ucDBGrid.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/shell/RURereza.h"

namespace {

const scenes::Registrar gridWindow(
    QStringLiteral("talvo-grid"), QStringLiteral("Talvo with a grid window showing the orders of SAMPLE/Sales"), [] {
        static modal::ScriptedModal script;
        modal::setHandler(&script);
        RURereza::ResetSharedState();
        auto *w = new frmMDI;
        w->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
        w->resize(1100, 760);
        w->Form_Load();
        // The explorer's connection, which the grid window adopts.
        RURereza::ConnectString = grid::ConnectText(RURereza::CurServer, RURereza::CurDatabase);
        w->RunDBGrid(QStringLiteral("select OrderID, CustomerID, EmployeeID, OrderDate, Freight, ShipCity\r\n"
                                    "from Orders order by OrderID"));
        if (frmContainer *c = w->ContainerOf(1)) {
            c->setWidth(15500);
            c->setHeight(10000);
            if (auto *grid = qobject_cast<ucDBGrid *>(c->Control(QStringLiteral("AUTLOADED"))))
                grid->Pane(1)->tmr_Timer();
        }
        return w;
    });

} // namespace
