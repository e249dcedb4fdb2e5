// Snapshot scenes of the help-page, queries and debugger panes on SAMPLE/Sales with the shipped pages.
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/explorer/ucDebug.h"
#include "workbench/explorer/ucNelgar.h"
#include "workbench/explorer/ucViewTxt.h"
#include "platform/system/Clipboard.h"
#include "controls/ucListBox.h"
#include <QCheckBox>
#include "workbench/shell/RURereza.h"

#include <QListWidget>

namespace {

// Every scene starts from the same reset connection. The scripted modal handler is static, so the
// registered pointer stays valid after this returns.
void sampleConnection()
{
    static modal::ScriptedModal script;
    modal::setHandler(&script);
    RURereza::ResetSharedState();
    RURereza::CurServer = QStringLiteral("SAMPLE");
    RURereza::CurDatabase = QStringLiteral("Sales");
    RURereza::ProfileKind = QStringLiteral("MSSQL");
    RURereza::ConnectString = QStringLiteral("Provider=SQLOLEDB;Initial Catalog=Sales;Data Source=SAMPLE;");
}

QWidget *pane(ucNelgar::Variant variant, const QString &pending)
{
    sampleConnection();
    // This is set after sampleConnection, so the reset there runs before it.
    RURereza::PendingParam = pending;
    auto *p = new ucNelgar(variant);
    // Start runs before show, while the pending parameter is in place.
    p->Start();
    p->show(); // the Show event picks the database's page
    return p;
}

// Each registrar is built at static initialization, and its lambda builds a new top-level widget
// each time the scene is made.
const scenes::Registrar help(QStringLiteral("panes-nelgar"), QStringLiteral("The help-page pane on Sales.nlg at the entry of Orders"),
                             [] { return pane(ucNelgar::Variant::Help, QStringLiteral("[Orders]")); });

const scenes::Registrar queries(QStringLiteral("panes-queries"), QStringLiteral("The application-queries pane on the Sales query file"),
                                [] { return pane(ucNelgar::Variant::Queries, QString()); });

const scenes::Registrar viewerPane(QStringLiteral("panes-nelgar-viewer"),
                                   QStringLiteral("The help viewer's build of the help pane on Sales.nlg for SAMPLE/Sales"), [] {
    sampleConnection();
    RURereza::ResetSharedState(); // the viewer's pane keeps out of the workbench's state
    auto *p = new ucNelgar(ucNelgar::Variant::Viewer);
    // The pending file holds the page file, server and database, separated by commas.
    p->PendingFile = QStringLiteral("Sales.nlg,SAMPLE,Sales");
    p->show(); // the Show event opens the page
    return static_cast<QWidget *>(p);
});

const scenes::Registrar debugger(QStringLiteral("panes-debug"), QStringLiteral("The empty debugger pane"), [] {
    sampleConnection();
    auto *d = new ucDebug;
    // The size is given in twips and converted to pixels.
    d->resize(forms::TwipsToPixels(7000), forms::TwipsToPixels(5000));
    return static_cast<QWidget *>(d);
});

const scenes::Registrar viewer(QStringLiteral("panes-viewtxt"), QStringLiteral("The text viewer with a project-settings text and a second pane on"), [] {
    sampleConnection();
    // Each set line ends in CR LF, because a set value counts only when a CR LF follows it within
    // its limit.
    sys::SetClipboardText(QStringLiteral("-- project settings\r\nset nelgar=Sales.nlg\r\nset dbquery=SalesQueries.sql\r\n"
                                         "set filedir=/srv/work\r\nselect * from Orders where OrderID = 1\r\n"));
    RURereza::PendingParam = QStringLiteral("UseClipBoard");
    auto *v = new ucViewTxt;
    v->resize(forms::TwipsToPixels(10140), forms::TwipsToPixels(6000));
    v->Start();
    // The second pane is switched on and given its text before show. Relayout runs after show, so
    // it works from the shown size.
    v->chk[1]->setChecked(true);
    v->chk[1]->setText(QStringLiteral("Off"));
    v->uc[1]->Text(QStringLiteral("create procedure dbo.spGetCustomer @id int\r\nas\r\nselect * from Customers where CustomerID = @id\r\n"));
    v->show();
    v->Relayout();
    return static_cast<QWidget *>(v);
});

} // namespace
