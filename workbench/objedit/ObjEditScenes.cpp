// Snapshot scenes of the object editor.
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "controls/ucEditor.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/objedit/ucDBEdit.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

namespace {

// Registers a snapshot scene by name; the lambda builds the editor window and returns it already
// shown.
const scenes::Registrar editorWindow(
    QStringLiteral("talvo-editor"), QStringLiteral("The editor window with a procedure of the sample database open"), [] {
        static modal::ScriptedModal script;
        // A static scripted handler takes the scene's message boxes and outlives the lambda.
        modal::setHandler(&script);
        using namespace RURereza;
        // Shared state is reset before the profile, server, database and version globals are set
        // for the scene.
        ResetSharedState();
        LoadProfile(QStringLiteral("MSSQL"));
        CurServer = QStringLiteral("SAMPLE");
        CurDatabase = QStringLiteral("Sales");
        ServerVersion = QStringLiteral("7");
        ProfileKind = QStringLiteral("MSSQL");
        // The profile's Connect item is read, with the sample connection text as fallback.
        ConnectString = GetProfileItem(QStringLiteral("Connect"),
                                       QStringLiteral("Initial Catalog=Sales;Data Source=SAMPLE;"));
        auto *w = new ucDBEdit;
        w->resize(900, 600);
        w->show();
        // The named procedure opens in the window as the editor's content.
        w->OpenText(QStringLiteral("dbo.spCustomerOrders"));
        return w;
    });

// A query sent from an editor pane lands in the window's grid tab and runs there on the grid's own connection.
const scenes::Registrar editorGrid(
    QStringLiteral("talvo-editor-grid"), QStringLiteral("Rows of a query run in the editor window's grid tab"), [] {
        static modal::ScriptedModal script;
        modal::setHandler(&script);
        using namespace RURereza;
        ResetSharedState();
        LoadProfile(QStringLiteral("MSSQL"));
        CurServer = QStringLiteral("SAMPLE");
        CurDatabase = QStringLiteral("Sales");
        ServerVersion = QStringLiteral("7");
        ProfileKind = QStringLiteral("MSSQL");
        // The "Grid" analyzer mode makes the run go to the grid tab.
        AnalyzerMode = QStringLiteral("Grid");
        ConnectString = GetProfileItem(QStringLiteral("Connect"),
                                       QStringLiteral("Initial Catalog=Sales;Data Source=SAMPLE;"));
        auto *w = new ucDBEdit;
        w->resize(900, 600);
        w->show();
        ucEdit *pane = w->Pane(1);
        pane->Text(QStringLiteral("Select * from Orders"));
        // The signal carries the query from the pane, and the grid then runs it itself.
        emit pane->ExecProc(QStringLiteral("Select * from Orders"));
        ucGrid *grid = w->GridPane();
        grid->RunQuery(QStringLiteral("Select * from Orders"), true);
        return w;
    });

} // namespace
