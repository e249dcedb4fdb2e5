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
#include "controls/ucListBox.h"
#include "workbench/shell/Profiles.h"
#include "workbench/dialogs/frmPrint.h"
#include "workbench/grid/RecordsetModel.h"
#include "workbench/objedit/EditOperations.h"

#include <QComboBox>
#include <QMouseEvent>

#include <QApplication>
#include <QMdiArea>

namespace {

// Builds the shell window for the two grid scenes and returns the frmMDI itself, not the grid's
// container, so the snapshot holds the whole shell. stayMaximized only decides whether the
// container is restored after it has been maximized.
QWidget *gridWindow(bool stayMaximized)
{
    // Static, so the handler installed below stays valid after this function returns and while the
    // scene is shown.
    static modal::ScriptedModal script;
    modal::setHandler(&script);
    // Cleared before the shell is built, so each scene starts from the same shared state whichever
    // scene ran before it.
    RURereza::ResetSharedState();
    auto *w = new frmMDI;
    w->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
    w->resize(1100, 760);
    // Form_Load runs before show, so the window is loaded when it first appears.
    w->Form_Load();
    w->show();
    // The explorer's connection, which the grid window adopts.
    RURereza::ConnectString = grid::ConnectText(RURereza::CurServer, RURereza::CurDatabase);
    w->RunDBGrid(QStringLiteral("select OrderID, CustomerID, EmployeeID, OrderDate, Freight, ShipCity\r\n"
                                "from Orders order by OrderID"));
    // When the shell made no container, the bare shell is returned without the maximize, restore
    // and raise steps.
    if (frmContainer *c = w->ContainerOf(1)) {
        // Sized as the shell sized it; a maximize and restore must leave it as usable as it opened.
        c->showMaximized();
        // Events are processed after each state change so that the maximized layout is applied
        // before the restore follows it.
        QApplication::processEvents();
        if (!stayMaximized)
            c->showNormal();
        QApplication::processEvents();
        // qobject_cast yields null when the AUTLOADED control is missing or is not a ucDBGrid, and
        // the timer step is then skipped. Otherwise the pane's timer handler runs directly, before
        // the scene is returned.
        if (auto *grid = qobject_cast<ucDBGrid *>(c->Control(QStringLiteral("AUTLOADED"))))
            grid->Pane(1)->tmr_Timer();
        // In front of the explorer, which the shell may have activated meanwhile.
        if (QMdiArea *area = c->mdiArea())
            area->setActiveSubWindow(c);
        c->raise();
    }
    return w;
}

// A namespace-scope Registrar registers its scene during static initialisation. This scene and the
// next share gridWindow and differ only in the flag.
const scenes::Registrar gridScene(QStringLiteral("talvo-grid"),
                                  QStringLiteral("Talvo with the grid window as the shell opens it, maximized and "
                                                 "restored, showing the orders of SAMPLE/Sales"),
                                  [] { return gridWindow(false); });

const scenes::Registrar gridMaximized(QStringLiteral("talvo-grid-maximized"),
                                      QStringLiteral("Talvo with the grid window maximized, showing the orders of "
                                                     "SAMPLE/Sales"),
                                      [] { return gridWindow(true); });

// A grid pane on the sample database with the orders in its grid.
ucGrid *samplePane()
{
    static modal::ScriptedModal script;
    // Any modal form the pane opens is answered with 0 at once, so building the scene never waits
    // on a dialog.
    script.onForm = [](QWidget *) { return 0; };
    modal::setHandler(&script);
    // The MSSQL profile is loaded only when no profile kind is set yet, so one that an earlier
    // scene loaded is kept.
    if (RURereza::ProfileKind.isEmpty()) {
        RURereza::LoadProfile(QStringLiteral("MSSQL"));
        RURereza::ProfileKind = QStringLiteral("MSSQL");
    }
    auto *pane = new ucGrid;
    pane->uServer = QStringLiteral("SAMPLE");
    pane->uDB = QStringLiteral("Sales");
    pane->uProfile = QStringLiteral("MSSQL");
    QString conn = grid::ConnectText(pane->uServer, pane->uDB);
    // The connection is set before RunQuery, so the query runs on SAMPLE/Sales.
    pane->SetDB(conn);
    pane->resize(1000, 640);
    pane->show();
    pane->RunQuery(QStringLiteral("select OrderID, CustomerID, EmployeeID, OrderDate, Freight, ShipCity\r\n"
                                  "from Orders order by OrderID"),
                   false);
    return pane;
}

const scenes::Registrar actionsPanel(QStringLiteral("grid-actions-panel"),
                                     QStringLiteral("The grid pane's actions panel open, the mouse on its print item"), [] {
                                         ucGrid *pane = samplePane();
                                         // The popup is opened first, so the panel that Frame1
                                         // returns is showing when the mouse move reaches it.
                                         pane->cmbActions()->showPopup();
                                         objedit::OperationsPanel *panel = pane->Frame1();
                                         const QPointF at = panel->ItemRect(9).center();
                                         // A button-less move, with the point local to the panel
                                         // and its global twin from mapToGlobal, makes the panel
                                         // react as if the mouse stood over item 9.
                                         QMouseEvent move(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton,
                                                          Qt::NoButton, Qt::NoModifier);
                                         QApplication::sendEvent(panel, &move);
                                         // The cast gives every scene lambda the same QWidget *
                                         // return type.
                                         return static_cast<QWidget *>(pane);
                                     });

const scenes::Registrar columnList(QStringLiteral("grid-column-list"),
                                   QStringLiteral("The grid pane's column list open from its combo"), [] {
                                       ucGrid *pane = samplePane();
                                       pane->cmbCol()->showPopup();
                                       pane->lstCol()->SetStrPos(3);
                                       return static_cast<QWidget *>(pane);
                                   });

const scenes::Registrar printDialog(QStringLiteral("grid-print-dialog"),
                                    QStringLiteral("The grid's print dialog as Ctrl+F2 opens it"), [] {
                                        // This scene installs its own static script, so it does
                                        // not depend on samplePane having run.
                                        static modal::ScriptedModal script;
                                        script.onForm = [](QWidget *) { return 0; };
                                        modal::setHandler(&script);
                                        auto *f = new frmPrint;
                                        f->Display(1);
                                        f->show();
                                        return static_cast<QWidget *>(f);
                                    });

} // namespace
