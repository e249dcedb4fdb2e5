// Snapshot scenes of the schema map's parameter boxes and of its Print Info report, on SAMPLE/Sales.
#include "cmdlib/CatalogReaders.h"
#include "cmdlib/MapReport.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/clsAction.h"
#include "cmdlib/frmMap.h"
#include "cmdlib/ucParam.h"
#include "cmdlib/ucTable.h"
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/dialogs/frmMsDet.h"

namespace virmont {

namespace {

void quiet()
{
    // A single static scripted handler answers every modal form with 0, so scenes build without
    // stopping at dialogs; calling quiet again only reinstalls it.
    static modal::ScriptedModal script;
    script.onForm = [](QWidget *) { return 0; };
    modal::setHandler(&script);
}

// Orders and Customers linked, two condition boxes on Orders, one of them in the editor.
frmMap *conditionsMap()
{
    quiet();
    // The action is static, so both scenes share one connection; SharedConn is then set from it,
    // so catalogue reads through Module().SharedConn use this connection.
    static clsAction *action = new clsAction;
    QString line = QStringLiteral("SETDB:SAMPLE,Sales");
    action->Command(line);
    line = QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;");
    action->Command(line);
    Module().SharedConn = action->connection();
    auto *f = new frmMap;
    f->resize(1100, 700);
    f->ObjectList = QStringLiteral("Customers\r\nOrders\r\n");
    // The draft lines follow the format drafts::WriteBody writes: positions, selected fields
    // separated by "|", and each condition's text between "{{" and "}}".
    f->LoadDraft(QStringLiteral(
        "Table Name=Orders,Left=300,Top=2400,Selected=OrderID|CustomerID|OrderDate|,\r\n"
        "Table Name=Customers,Left=4200,Top=2400,Selected=CompanyName|,\r\n"
        "Link dx=0,Selected=True,sStart=Orders.CustomerID,sEnd=Customers.CustomerID,\r\n"
        "Param Name=_Param.0,From=Orders.OrderDate,Left=2400,Top=5400,Selected=True,"
        "Text={{ AND Orders.OrderDate>=@From}},\r\n"
        "Param Name=_Param.1,From=Orders.Freight,Left=2400,Top=6000,Text={{ OR Orders.Freight>100 -- Москва}},\r\n"));
    return f;
}

const scenes::Registrar params(QStringLiteral("virmont-map-params"),
                               QStringLiteral("The schema map with two condition boxes, one open in the editor"), [] {
                                   frmMap *f = conditionsMap();
                                   f->show();
                                   // The map is shown before EditParam(0) opens the first
                                   // condition box, _Param.0, in the editor.
                                   f->EditParam(0);
                                   return f;
                               });

const scenes::Registrar info(QStringLiteral("virmont-map-info"),
                             QStringLiteral("The schema map's Print Info report in the look-up window"), [] {
                                 frmMap *f = conditionsMap();
                                 QStringList titles;
                                 // Titles are gathered from the table boxes only. The map is
                                 // deleted once the report text is built, because only the report
                                 // is shown.
                                 for (int i = 0; i < f->TableBoxCount(); ++i)
                                     titles << f->Box(i)->Title();
                                 QString report = PrintInfoReport(titles, f->LinkTable());
                                 delete f;
                                 auto *form = new frmMsDet(nullptr, MsDetBuild::Library, MasterDetailReaders());
                                 QString word = QStringLiteral("::");
                                 form->Display(report, 5, word, false, 0);
                                 // Selects the first entry and runs its click handler the way a
                                 // user's click would, so the scene shows the form after that
                                 // selection instead of with nothing chosen.
                                 form->ucMast->SetStrPos(1);
                                 form->ucMast_Click();
                                 return form;
                             });

} // namespace

} // namespace virmont
