// Snapshot scenes of the database explorer.
#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/explorer/ucExplore.h"
#include "workbench/shell/RURereza.h"

namespace {

// The explorer on the sample database, showing the details of the table "Order Details".
const scenes::Registrar explorerSample(
    QStringLiteral("explorer-sample"), QStringLiteral("The database explorer on SAMPLE/Sales with a table's details"), [] {
        static modal::ScriptedModal script;
        modal::setHandler(&script);
        RURereza::ResetSharedState();
        auto *ex = new ucExplore;
        ex->resize(forms::TwipsToPixels(14000), forms::TwipsToPixels(10000));
        ex->Start();
        ex->ChangeConnection(QStringLiteral("SERVER=SAMPLE,DATABASE=Sales,PROFILE=MSSQL"));
        ex->show(); // the Show event connects
        ex->ToggleListHeight();
        for (int i = 1; i <= ex->ucTable->ListCount(); ++i)
            if (ex->ucTable->List(i) == QLatin1String("Order Details")) {
                ex->ucTable->SetStrPos(i);
                ex->ucTable_DblClick();
                break;
            }
        ex->ucProc->SetStrPos(3);
        return ex;
    });

// A search of the sample's object texts for ORDERS with a report: the matches with the text around them.
const scenes::Registrar explorerReport(
    QStringLiteral("explorer-search-report"), QStringLiteral("The explorer's search report for ORDERS on SAMPLE/Sales"), [] {
        static modal::ScriptedModal script;
        modal::setHandler(&script);
        RURereza::ResetSharedState();
        auto *ex = new ucExplore;
        ex->resize(forms::TwipsToPixels(14000), forms::TwipsToPixels(10000));
        ex->Start();
        ex->ChangeConnection(QStringLiteral("SERVER=SAMPLE,DATABASE=Sales,PROFILE=MSSQL"));
        ex->show();
        ex->ToggleListHeight(); // room for the report under the lists
        ex->SearchTexts(QString(QChar(1)) + QStringLiteral("ORDERS"), 10, true);
        return ex;
    });

} // namespace
