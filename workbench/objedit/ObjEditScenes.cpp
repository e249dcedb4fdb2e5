// Snapshot scenes of the object editor.
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/objedit/ucDBEdit.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

namespace {

const scenes::Registrar editorWindow(
    QStringLiteral("talvo-editor"), QStringLiteral("The editor window with a procedure of the sample database open"), [] {
        static modal::ScriptedModal script;
        modal::setHandler(&script);
        using namespace RURereza;
        ResetSharedState();
        LoadProfile(QStringLiteral("MSSQL"));
        CurServer = QStringLiteral("SAMPLE");
        CurDatabase = QStringLiteral("Sales");
        ServerVersion = QStringLiteral("7");
        ProfileKind = QStringLiteral("MSSQL");
        ConnectString = GetProfileItem(QStringLiteral("Connect"),
                                       QStringLiteral("Initial Catalog=Sales;Data Source=SAMPLE;"));
        auto *w = new ucDBEdit;
        w->resize(900, 600);
        w->show();
        w->OpenText(QStringLiteral("dbo.spCustomerOrders"));
        return w;
    });

} // namespace
