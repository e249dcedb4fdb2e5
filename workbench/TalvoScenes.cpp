// Snapshot scenes of the main program's shell.
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/RURereza.h"

namespace {

// A scene must never wait for a dialog: messages of the start-up are answered and logged.
void answerDialogs()
{
    static modal::ScriptedModal script;
    modal::setHandler(&script);
}

const scenes::Registrar talvoMain(
    QStringLiteral("talvo-main"), QStringLiteral("Talvo's main window started on the sample database"), [] {
        answerDialogs();
        RURereza::ResetSharedState();
        auto *w = new frmMDI;
        w->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
        w->Form_Load();
        return w;
    });

} // namespace
