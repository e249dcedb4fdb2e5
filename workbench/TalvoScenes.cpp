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

// Every tool kind open on a 1280-pixel screen: the cascade of new windows and the task bands in two rows.
const scenes::Registrar talvoWindows(
    QStringLiteral("talvo-windows"), QStringLiteral("Talvo's main window at 1280 x 800 with all ten tool windows open"),
    [] {
        answerDialogs();
        RURereza::ResetSharedState();
        auto *w = new frmMDI;
        w->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
        w->resize(1280, 800);
        w->Form_Load();
        for (int kind = 1; kind <= 9; ++kind)
            w->OpenKind(kind);
        return w;
    });

} // namespace
