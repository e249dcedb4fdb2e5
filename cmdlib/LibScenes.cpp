// Snapshot scenes of the command library's dialogs, each filled as a script fills it. Display runs against a
// seam that leaves the window open as it was filled; the snapshot tool then shows it for the picture.
#include "cmdlib/CatalogReaders.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/clsAction.h"
#include "cmdlib/frmAddRc.h"
#include "cmdlib/frmListPicker.h"
#include "cmdlib/frmMenu.h"
#include "cmdlib/frmPassword.h"
#include "cmdlib/frmSravn.h"
#include "cmdlib/frmGrid.h"
#include "cmdlib/frmEdit.h"
#include "cmdlib/frmMap.h"
#include "cmdlib/ucTable.h"
#include "controls/ucListBox.h"
#include <QComboBox>
#include "workbench/grid/ucGrid.h"
#include "controls/ucEditor.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/dialogs/frmMsDet.h"

#include <QListWidget>

namespace {

using namespace virmont;

void quietSeam()
{
    // The script object is static, so the address handed to setHandler stays valid after the call.
    // Every scene calls this before building its form, and each call sets the same onForm again,
    // which returns 0 for any form.
    static modal::ScriptedModal script;
    script.onForm = [](QWidget *) { return 0; };
    modal::setHandler(&script);
}

// Each Registrar is built during static initialization with a name, a description and a factory
// that returns a newly allocated form.
const scenes::Registrar menu(QStringLiteral("virmont-menu"), QStringLiteral("The library's menu picker with a chosen item"),
                             [] {
                                 quietSeam();
                                 auto *f = new frmMenu;
                                 f->Display(QStringLiteral("Create table|Alter table|Drop table|Script data|"
                                                           "Показать связи 🔗|"));
                                 // Rows count from 0, so this selects the second item, "Alter
                                 // table".
                                 f->lstMenu->setCurrentRow(1);
                                 return f;
                             });

const scenes::Registrar tree(QStringLiteral("virmont-menu-tree"), QStringLiteral("The library's menu picker as a tree"),
                             [] {
                                 quietSeam();
                                 auto *f = new frmMenu;
                                 // The text begins with character 1. Customers and Orders follow
                                 // Sales, each with a tab before it, and Employees follows HR the
                                 // same way; every item ends with "|".
                                 f->Display(QString(QChar(1)) + QStringLiteral("Sales|") + QChar(9)
                                            + QStringLiteral("Customers|") + QChar(9) + QStringLiteral("Orders|HR|")
                                            + QChar(9) + QStringLiteral("Employees|"));
                                 return f;
                             });

const scenes::Registrar picker(QStringLiteral("virmont-listpicker"),
                               QStringLiteral("The list picker with two items chosen"), [] {
                                   quietSeam();
                                   auto *f = new frmListPicker;
                                   f->Display(QStringLiteral("CustomerID|CompanyName|City|Country|Phone|"));
                                   f->lstAll->setCurrentRow(2);
                                   f->cmdRightOne_Click();
                                   // Row 2 was City. Row 0 is still CustomerID whether or not the
                                   // first move took City out of lstAll, since only rows after a
                                   // removed one shift.
                                   f->lstAll->setCurrentRow(0);
                                   f->cmdRightOne_Click();
                                   return f;
                               });

const scenes::Registrar textbox(QStringLiteral("virmont-textbox"), QStringLiteral("The text box with a short script"),
                                [] {
                                    quietSeam();
                                    auto *f = new frmAddRc;
                                    QString text = QStringLiteral(
                                        "select CustomerID, CompanyName\r\nfrom Customers\r\nwhere City = 'Москва'\r\n");
                                    f->Display(text);
                                    return f;
                                });

const scenes::Registrar lookup(QStringLiteral("virmont-msdet-lookup"),
                               QStringLiteral("The library's look-up dialog over a text of sections"), [] {
                                   quietSeam();
                                   // The readers are left empty, so this dialog has no functions
                                   // for reading a procedure or a table.
                                   MsDetReaders readers;
                                   auto *f = new frmMsDet(nullptr, MsDetBuild::Library, std::move(readers));
                                   QString text = QStringLiteral(
                                       "::Connect\r\nCONNECT opens the profile's connection.\r\n"
                                       "::Tables\r\nTABLES lists the tables; TABLE gives the fields.\r\n"
                                       "::Pickers\r\nMENU and LISTPICKER ask the user to choose.\r\n");
                                   // The text is made of sections headed by "::", and "::" is the
                                   // word passed.
                                   QString word = QStringLiteral("::");
                                   f->Display(text, 5, word, false, 0);
                                   return f;
                               });

const scenes::Registrar tables(QStringLiteral("virmont-msdet-tables"),
                               QStringLiteral("The library's tables dialog on SAMPLE/Sales with the fields of Orders"), [] {
                                   quietSeam();
                                   // One library object of the thread keeps the connection the dialog reads on.
                                   static clsAction *action = new clsAction;
                                   QString line = QStringLiteral("SETDB:SAMPLE,Sales");
                                   // The commands run in order: SETDB, then CONNECT, then
                                   // TABLES:TABLE, whose "|"-separated answer becomes CR LF lines.
                                   action->Command(line);
                                   line = QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;");
                                   action->Command(line);
                                   line = QStringLiteral("TABLES:TABLE");
                                   QString list = action->Command(line);
                                   list.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
                                   // SharedConn is set before the dialog is built; without it,
                                   // GetTableFieldList returns "" with "Connection is not
                                   // established." as its cause.
                                   Module().SharedConn = action->connection();
                                   auto *f = new frmMsDet(nullptr, MsDetBuild::Library, MasterDetailReaders());
                                   QString word = QStringLiteral("Orders");
                                   f->Display(list, 1, word, false, 0);
                                   return f;
                               });

const scenes::Registrar login(QStringLiteral("virmont-login"),
                              QStringLiteral("The library's login window for a server and database"), [] {
                                  quietSeam();
                                  auto *f = new frmPassword;
                                  f->Login(QStringLiteral("SAMPLE"), QStringLiteral("Sales"), false);
                                  return f;
                              });

const scenes::Registrar sravn(QStringLiteral("virmont-compare"),
                              QStringLiteral("The two-pane compare after a column compare stopped at a difference"), [] {
                                  quietSeam();
                                  auto *f = new frmSravn;
                                  // The text holds four parts separated by character 2: two
                                  // tab-separated tables and two captions. The second table lists
                                  // the same IDs in another order. Amount differs in form ("10,50"
                                  // against "10.5") or in value ("7.25" against "7.35").
                                  QString text = QStringLiteral("ID\tName\tAmount\r\n1\tСмирнов\t10,50\r\n"
                                                                "2\tAnders\t7.25\r\n3\tLebihan\t12")
                                                 + QChar(2)
                                                 + QStringLiteral("ID\tName\tAmount\r\n3\tLebihan\t12\r\n"
                                                                  "1\tСмирнов\t10.5\r\n2\tAnders\t7.35")
                                                 + QChar(2) + QStringLiteral("Orders, Monday") + QChar(2)
                                                 + QStringLiteral("Orders, Tuesday");
                                  bool ora = false;
                                  f->Display(text, ora);
                                  // The key and compare columns are set after Display and before
                                  // btn_Click. They are column numbers kept as text: 1 is ID and 3
                                  // is Amount.
                                  f->settings.sKeyCol1 = QStringLiteral("1");
                                  f->settings.sCmpCol1 = QStringLiteral("3");
                                  f->settings.sCmpCol2 = QStringLiteral("3");
                                  f->txt1->SetStrPos(2);
                                  f->btn_Click();
                                  return f;
                              });

const scenes::Registrar gridwin(QStringLiteral("virmont-grid"),
                                QStringLiteral("The library's grid window with the customers of SAMPLE/Sales"), [] {
                                    quietSeam();
                                    // This scene keeps its own static clsAction, separate from the
                                    // one in the tables scene and the one in salesMap.
                                    static clsAction *action = new clsAction;
                                    QString line = QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;");
                                    action->Command(line);
                                    Module().SharedConn = action->connection();
                                    // Server and database are written straight into the module
                                    // state after CONNECT.
                                    Module().CurServer = QStringLiteral("SAMPLE");
                                    Module().CurDatabase = QStringLiteral("Sales");
                                    auto *f = new frmGrid;
                                    QString sql = QStringLiteral("select CustomerID, CompanyName, City from Customers");
                                    bool ora = false;
                                    f->Display(sql, ora);
                                    // The first grid's timer handler is called directly, so it
                                    // runs at once instead of waiting for its timer.
                                    f->ucGrids[0]->tmr_Timer();
                                    return f;
                                });

const scenes::Registrar editwin(QStringLiteral("virmont-editor"),
                                QStringLiteral("The library's code editor window with a procedure to edit"), [] {
                                    quietSeam();
                                    auto *f = new frmEdit;
                                    QString server = QStringLiteral("SAMPLE");
                                    QString db = QStringLiteral("Sales");
                                    QString text = QStringLiteral(
                                        "CREATE PROCEDURE dbo.CustomersOf @City varchar(40)\r\nAS\r\n"
                                        "select CustomerID, CompanyName\r\nfrom Customers\r\n"
                                        "where City = @City -- Москва\r\n");
                                    QString ver = QStringLiteral("7");
                                    bool ora = false;
                                    f->Display(server, db, text, ver, ora);
                                    return f;
                                });

} // namespace

namespace {

// A map of the Orders table of SAMPLE/Sales with its keys found: the current box's links green, one selected.
frmMap *salesMap()
{
    quietSeam();
    // One clsAction serves the three map scenes, since all of them go through this function; each
    // call sends SETDB and CONNECT to it again.
    static clsAction *action = new clsAction;
    QString line = QStringLiteral("SETDB:SAMPLE,Sales");
    action->Command(line);
    line = QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;");
    action->Command(line);
    Module().SharedConn = action->connection();
    auto *f = new frmMap;
    f->resize(1300, 800);
    f->ObjectList = QStringLiteral("Customers\r\nEmployees\r\nOrders\r\nOrder Details\r\nPayments\r\nShippers\r\n");
    f->AddBox(QStringLiteral("Products"));
    // CurBox counts from 1, as the loop below shows by setting i + 1 for index i.
    f->CurBox = 1;
    f->Links();
    f->AddBox(QStringLiteral("Orders"));
    // The index of Orders is found by its title rather than assumed, and CurBox gets that index
    // plus 1.
    for (int i = 0; i < f->TableBoxCount(); ++i)
        if (f->Box(i)->Title() == QStringLiteral("Orders"))
            f->CurBox = i + 1;
    f->Links(); // the current box: its links are green
    // Spread the boxes out so that the routes between them show.
    for (int i = 0; i < f->TableBoxCount(); ++i) {
        // Each box's links are erased before it moves, and all links are drawn again once after
        // the loop. Five boxes go in a row, 3300 apart, so box 7 goes to 6900, 3600.
        ucTable *b = f->Box(i);
        f->LinkTable().EraseBoxLinks(b->Title());
        b->MoveT(300 + i % 5 * 3300, 300 + i / 5 * 3300);
    }
    f->LinkTable().RedrawLinks();
    // The count check leaves a map without links with nothing selected.
    if (f->LinkTable().LinkCount() >= 1)
        f->LinkTable().Link(1).Selected = true;
    return f;
}

const scenes::Registrar mapLinks(QStringLiteral("virmont-map"),
                                 QStringLiteral("The schema map of Orders with red, green and yellow links"),
                                 [] { return salesMap(); });

const scenes::Registrar mapPick(QStringLiteral("virmont-map-pick"),
                                QStringLiteral("The schema map with its object pick list open"), [] {
                                    frmMap *f = salesMap();
                                    // The pick list gets the map's object list before the window
                                    // is shown and the list is opened.
                                    f->PickList()->Text(f->ObjectList);
                                    f->show();
                                    f->KindCombo()->addItem(QStringLiteral("Tables"));
                                    f->ShowPickList();
                                    return f;
                                });

const scenes::Registrar mapPanel(QStringLiteral("virmont-map-panel"),
                                 QStringLiteral("The schema map with its \"More...\" panel open"), [] {
                                     frmMap *f = salesMap();
                                     f->show();
                                     f->ShowMorePanel();
                                     return f;
                                 });

} // namespace
