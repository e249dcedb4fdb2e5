// Snapshot scenes of Brindlet: the package list of the sample server with a package described, and the login.
#include "dtstool/Form1.h"
#include "dtstool/frmParams.h"
#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"

#include <QLineEdit>

namespace {

const scenes::Registrar list(QStringLiteral("brindlet"), QStringLiteral("DTS package tool: the sample server's packages, one described"), [] {
    modal::ScriptedModal script;
    script.onForm = [](QWidget *form) {
        if (auto *login = qobject_cast<brindlet::frmParams *>(form))
            login->cmdOk_Click();
        return 1;
    };
    modal::setHandler(&script);
    auto *w = new brindlet::Form1(QStringLiteral("SAMPLE"));
    w->resize(w->width(), 760);
    w->Form_Activate();
    int line = 2;
    w->ucMast->SetStrPos(line);
    w->ucMast_DblClick();
    modal::setHandler(nullptr);
    return w;
});

const scenes::Registrar login(QStringLiteral("brindlet-login"), QStringLiteral("DTS package tool: the login dialog"), [] {
    auto *dlg = new brindlet::frmParams;
    dlg->txtServer->setText(QStringLiteral("SAMPLE"));
    dlg->UpdateOk();
    return dlg;
});

} // namespace
