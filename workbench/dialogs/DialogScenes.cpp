// Snapshot scenes of the workbench dialogs, each filled with sample data as its callers fill it. Display runs
// against a scripted seam that answers at once; the filled form is then shown for the picture.
#include "platform/data/Ado.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "workbench/dialogs/frmCheck.h"
#include "workbench/dialogs/frmChoose.h"
#include "workbench/dialogs/frmColor.h"
#include "workbench/dialogs/frmPrint.h"
#include "workbench/dialogs/frmSave.h"
#include "workbench/grid/frmInsert.h"
#include "workbench/grid/frmUpdate.h"
#include "workbench/dialogs/frmFind.h"
#include "workbench/dialogs/frmHist.h"
#include "workbench/dialogs/frmMenu.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmNotes.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/dialogs/frmSplash.h"
#include "workbench/dialogs/frmSearch.h"
#include "workbench/dialogs/frmTag.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QComboBox>
#include <QFileInfo>

namespace {

using namespace RURereza;

// A seam that leaves every dialog open as Display filled it.
void quietSeam()
{
    // Static, so the handler pointer given to setHandler stays valid after quietSeam returns.
    // Every scene starts by calling quietSeam, which sets onForm again.
    static modal::ScriptedModal script;
    // Each form the script is asked about is answered with 0 at once, so Display returns with the
    // form still filled.
    script.onForm = [](QWidget *) { return 0; };
    modal::setHandler(&script);
    // ResetSharedState runs at the start of every scene, before the scene writes its own globals.
    ResetSharedState();
}

// The MSSQL profile and one open connection to SAMPLE/Sales for the scenes that read the catalogue.
ado::Connection &salesConnection()
{
    // The profile and ProfileKind are set on every call, not only when the connection is first
    // opened.
    LoadProfile(QStringLiteral("MSSQL"));
    ProfileKind = QStringLiteral("MSSQL");
    // One connection for all scenes: being static, it is opened only while its State() is not 1,
    // and later calls return the same object. The connection string is GetProfileItem's answer for
    // Connect, with the Sales/SAMPLE text as its second argument.
    static ado::Connection conn;
    if (conn.State() != 1)
        conn.Open(GetProfileItem(QStringLiteral("Connect"), QStringLiteral("Initial Catalog=Sales;Data Source=SAMPLE;")));
    return conn;
}

// Each scene is a namespace-scope scenes::Registrar built from a key, a description and a lambda
// that returns the filled form.
const scenes::Registrar lookUp(
    QStringLiteral("dialogs-msdet-lookup"), QStringLiteral("The look-up dialog listing the sections of a guide text"), [] {
        quietSeam();
        auto *f = new frmMsDet;
        // The guide text: four titles beginning with "::", each followed by its lines, and a
        // closing <HREF=...> link line. The search word below is "::" itself.
        QString text = QStringLiteral(
            "::Tables and fields\r\nAlt+T shows the tables of the database.\r\nPick one to see its fields.\r\n"
            "::Procedures\r\nAlt+P lists the procedures; Copy puts a text on the clipboard.\r\n"
            "::Grid search\r\nF3 in the grid searches the current column.\r\n"
            "::Notes\r\nF8 in the editor opens the notes.\r\n<HREF=NELGAR:Virmont.nlg>Open the guide");
        QString word = QStringLiteral("::");
        // nullptr stands where the tables scene passes its connection.
        f->Display(text, 3, word, nullptr);
        return f;
    });

const scenes::Registrar colours(
    QStringLiteral("dialogs-color"), QStringLiteral("The HTML colour chooser with Lightseagreen selected"), [] {
        quietSeam();
        auto *f = new frmColor;
        // The timer handler runs once by hand before the pointer is moved. HitIndex gives the
        // index k of Lightseagreen.
        f->tmr_Timer();
        const int k = colorchooser::HitIndex(QStringLiteral("Lightseagreen"), 1);
        // The move lands 10 units inside cell k of a grid eight cells wide, each cell 1250 by 440
        // units; for k = 9 the point is (1260, 450).
        f->pic_MouseMove((k % 8) * 1250 + 10, (k / 8) * 440 + 10);
        return f;
    });

const scenes::Registrar tables(
    QStringLiteral("dialogs-msdet-tables"), QStringLiteral("The tables dialog on SAMPLE/Sales with the fields of Orders"), [] {
        quietSeam();
        ado::Connection &conn = salesConnection();
        // The table list comes back in the CatalogResult global and is copied into list at once.
        // word names the table whose fields the scene shows.
        GetTableList(QStringLiteral("TABLE"), conn);
        QString list = CatalogResult;
        QString word = QStringLiteral("Orders");
        auto *f = new frmMsDet;
        f->Display(list, 1, word, &conn);
        return f;
    });

const scenes::Registrar menu(
    QStringLiteral("dialogs-menu"), QStringLiteral("The pop-up menu with emphasised items"), [] {
        quietSeam();
        auto *f = new frmMenu;
        f->Display(QStringLiteral("/+\\Copy/-\\ selected files into ClipBoard\\WEB\r\n/+\\Paste/-\\ files from ClipBoard\r\n"
                                  "/+\\View/-\\ file names from ClipBoard\r\nCompare only /+\\Names/-\\\r\nCompare Byte by Byte"));
        return f;
    });

const scenes::Registrar hist(
    QStringLiteral("dialogs-hist"), QStringLiteral("The history picker with two queries of the grid"), [] {
        quietSeam();
        auto *f = new frmHist;
        // Each history entry is a "::" title line followed by the statement's own lines; the
        // second entry spans two lines, ending in its WHERE clause.
        f->Display(QStringLiteral("::select * from Shippers\r\nselect * from Shippers\r\n"
                                  "::select RegionID from Regions\r\nselect RegionID from Regions\r\nwhere RegionID < 3"),
                   QStringLiteral("SQL"));
        return f;
    });

const scenes::Registrar find(
    QStringLiteral("dialogs-find"), QStringLiteral("The find dialog in replace mode with a history"), [] {
        quietSeam();
        auto *f = new frmFind;
        // History entries end in CR LF. The text passed starts with Chr(1) before the search word,
        // in the scene the description calls replace mode.
        QString hist = QStringLiteral("Orders\r\nCustomerID\r\nUPDATE && Orders\r\n");
        f->Display(QString(QChar(1)) + QStringLiteral("CustomerID"), hist);
        return f;
    });

const scenes::Registrar search(
    QStringLiteral("dialogs-search"), QStringLiteral("The grid's search dialog with the run's history"), [] {
        quietSeam();
        // SearchHistory is written before the form is built: one Latin and one Cyrillic entry,
        // each ending in CR LF.
        SearchHistory = QStringLiteral("Ann\r\nСмирнов\r\n");
        auto *f = new frmSearch;
        QString text = QStringLiteral("Dee");
        f->Display(text);
        return f;
    });

const scenes::Registrar notes(
    QStringLiteral("dialogs-notes"), QStringLiteral("The notes window with three notes"), [] {
        quietSeam();
        // NotesText is set before the form is created and holds three CR LF separated notes.
        NotesText = QStringLiteral("select * from Orders where OrderID = @id\r\nSet NoCount On\r\n-- TODO: Наталья");
        auto *f = new frmNotes;
        f->Display(QStringLiteral("CustomerID"));
        return f;
    });

const scenes::Registrar chooserSql(
    QStringLiteral("dialogs-chooser-sql"), QStringLiteral("The code-insertion chooser on SAMPLE/Sales, the caret after an alias"), [] {
        quietSeam();
        ado::Connection &conn = salesConnection();
        GetTableList(QStringLiteral("TABLE"), conn);
        // Both lists are read from the same CatalogResult global, so the tables are copied before
        // GetProcList runs.
        const QString tables = CatalogResult;
        GetProcList(conn);
        const QString procs = CatalogResult;
        const QString text = QStringLiteral("declare @from datetime\r\nselect o. from Orders o join Customers c on c.CustomerID = o.CustomerID\r\n");
        auto *f = new frmChoose;
        // The caret count is the number of characters before the caret. "declare @from datetime"
        // and its CR LF take 24 and "select " 7 more, so "o." starts at index 31, and 33 puts the
        // caret just after the alias's dot.
        f->Display(text, text.indexOf(QStringLiteral("o.")) + 2, tables, procs, &conn, QStringLiteral("SAMPLE"), QStringLiteral("Sales"), QString());
        return f;
    });

const scenes::Registrar chooserOracle(
    QStringLiteral("dialogs-chooser-oracle"), QStringLiteral("The chooser in Oracle mode inside a procedure"), [] {
        quietSeam();
        const QString text = QStringLiteral("CREATE OR REPLACE PROCEDURE add_order(p_customer IN NUMBER, p_total OUT NUMBER) IS\r\n"
                                            "  v_count NUMBER;\r\nBEGIN\r\n  SELECT COUNT(*) INTO v_count FROM \r\nEND;\r\n");
        auto *f = new frmChoose;
        // The caret stands after "FROM ", where a table name goes. The lists are given inline as
        // owner, dot, two blanks and name, with procedures marked p() or pf(), and no connection
        // is passed.
        f->Display(text, text.indexOf(QStringLiteral("FROM ")) + 5, QStringLiteral("SALES.  ORDERS\r\nSALES.  CUSTOMERS\r\nHR.  EMPLOYEES"),
                   QStringLiteral("p() SALES.  ORDER_PKG\r\npf() SALES.  ORDER_TOTAL"), nullptr, QStringLiteral("ORASAMPLE"),
                   QStringLiteral("SALES"), QStringLiteral("ORACLE"));
        return f;
    });

const scenes::Registrar chooserHtml(
    QStringLiteral("dialogs-chooser-html"), QStringLiteral("The chooser in HTML mode, the caret inside an image tag"), [] {
        quietSeam();
        const QString text = QStringLiteral("<html><body>\r\n<img al");
        auto *f = new frmChoose;
        // The caret is at the end of the text, inside the open tag after "al". Lists, connection,
        // server and database are all empty.
        f->Display(text, text.size(), QString(), QString(), nullptr, QString(), QString(), QStringLiteral("HTML"));
        return f;
    });

const scenes::Registrar tagForm(
    QStringLiteral("dialogs-tag"), QStringLiteral("The tag form of an image tag with its help"), [] {
        quietSeam();
        // parm is the tag as written, one attribute a line between <IMG and >. def lists the same
        // tag's attributes, one a line, each with a value kind or a bracketed choice list. dir is
        // an empty named QString.
        QString parm = QStringLiteral("<IMG\r\nSRC=\"pics/logo.gif\"\r\nALIGN=left\r\nBORDER=0\r\nSTYLE=\"color:navy\"\r\n>\r\n");
        QString def = QStringLiteral("<IMG\r\nSRC=url\r\nALT=text\r\nALIGN=[left,right,top,middle,bottom]\r\nWIDTH=pixels\r\n"
                                     "HEIGHT=pixels\r\nBORDER=pixels\r\n>");
        QString dir;
        auto *f = new frmTag;
        f->Display(parm, def, dir);
        return f;
    });

const scenes::Registrar prompt(
    QStringLiteral("dialogs-sqlpr"), QStringLiteral("The parameter prompt with four boxes, one still empty"), [] {
        quietSeam();
        auto *f = new frmSQLPr;
        // Each box is "label:=value" between '|' marks after a leading "||". The last box, Show
        // FileName, has no value: the empty one the description mentions.
        f->Display(QStringLiteral("||Seconds to wait:=5|Files extensions(*):=jpg|Full Screen (Y \\ N):=Y|"
                                  "Show FileName:=|"));
        return f;
    });

const scenes::Registrar about(
    QStringLiteral("dialogs-about"), QStringLiteral("The about window with an open connection"), [] {
        quietSeam();
        // The session globals are filled before the form is built. There is no Display call; the
        // form is returned as constructed.
        UserName = QStringLiteral("developer");
        CurServer = QStringLiteral("SAMPLE");
        CurDatabase = QStringLiteral("Sales");
        ProfileKind = QStringLiteral("MSSQL");
        ConnectString = QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=Sales;Data Source=SAMPLE");
        return new frmSplash;
    });

// The checker over the sample's lists with a rules page of its own.
frmCheck *checker(int action)
{
    quietSeam();
    CurServer = QStringLiteral("SAMPLE");
    CurDatabase = QStringLiteral("Sales");
    // The lists go in as CR LF terminated global texts, among them a lower-case sys name and a
    // name with a blank.
    TableListText = QStringLiteral("Categories\r\nCustomers\r\ntblOrders\r\nOrder Details\r\nsysdiagrams\r\n");
    ProcListText = QStringLiteral("spCustomerOrders\r\nspRestock\r\nGetOrderTotals\r\n");
    // RulesPagePath() is assigned the sample's own rules page under the program folder.
    frmCheck::RulesPagePath() = ProgramFolder::file(QStringLiteral("Wizards/SalesChk.nlg"));
    const QString log = ProgramFolder::file(QStringLiteral("Settings/Talvo.log"));
    // The log is written only when the file is missing, so an existing log is kept. Each line is
    // tab separated: name, server, database, a braced time and an action.
    if (!QFileInfo::exists(log))
        textfiles::PutFileText(log, QStringLiteral("spRestock\tSAMPLE\tSales\t{2026-12-14 09:41:07}\tsaved\r\n"
                                                   "Orders\tSAMPLE\tSales\t{2026-12-13 17:02:55}\tsaved\r\n"
                                                   "vwOpenOrders\tSAMPLE\tSales\t{2026-12-12 11:20:31}\tsaved\r\n"));
    auto *f = new frmCheck;
    f->Display(QStringLiteral("Help=Sales.nlg"), QStringLiteral("spRestock"), nullptr);
    // The form is shown before the combo box is changed. The click handler is then called by hand
    // for the new index, and action -1 leaves the opening view.
    f->show();
    if (action >= 0) {
        f->cmbActions->setCurrentIndex(action);
        f->cmbActions_Click();
    }
    return f;
}

// -1 chooses no action, so the checker stays on its log.
const scenes::Registrar checkLog(
    QStringLiteral("dialogs-check-log"), QStringLiteral("The naming checker opening on the log of the sample database"),
    [] { return checker(-1); });

// Index 2 of cmbActions is the view this scene's description calls the dictionary.
const scenes::Registrar checkDictionary(
    QStringLiteral("dialogs-check-dictionary"), QStringLiteral("The naming checker's dictionary of the sample's rules page"),
    [] { return checker(2); });

const scenes::Registrar updateDialog(
    QStringLiteral("dialogs-update"), QStringLiteral("The update dialog on a row of Orders with a remembered choice"), [] {
        quietSeam();
        auto *f = new frmUpdate;
        // The insert statement has Chr(2) on both sides of the value 5. The second argument is
        // three '|' separated names: the table, then two of its fields.
        f->Display(QStringLiteral("insert into Orders (OrderID, Qty, ShipCity) values (10") + QChar(2) + QStringLiteral("5") + QChar(2)
                       + QStringLiteral("'Lyon')"),
                   QStringLiteral("Orders|Qty|OrderID"));
        return f;
    });

const scenes::Registrar insertDialog(
    QStringLiteral("dialogs-insert"), QStringLiteral("The insert options dialog"), [] {
        quietSeam();
        auto *f = new frmInsert;
        f->Display();
        return f;
    });

const scenes::Registrar printDialog(
    QStringLiteral("dialogs-print"), QStringLiteral("The print options dialog for the clipboard"), [] {
        quietSeam();
        auto *f = new frmPrint;
        f->Display(1);
        return f;
    });

const scenes::Registrar saveDialog(
    QStringLiteral("dialogs-save"), QStringLiteral("The result-set history offer"), [] {
        quietSeam();
        auto *f = new frmSave;
        // The result set is tab separated with a header row and CR LF lines. The statement is the
        // run's full text, its RowCount lines included.
        f->Display(QStringLiteral("OrderID\tShipCity\r\n10248\tReims\r\n10249\tMünster\r\n"),
                   QStringLiteral("Set RowCount 1500\r\nselect OrderID, ShipCity from Orders\r\nSet RowCount 0"));
        return f;
    });

} // namespace
