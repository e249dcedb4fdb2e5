// Snapshot scene of the show-script editor: the sample script with the side panel and a previewed picture.
#include "controls/ucEditor.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/System.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/authoring/ScriptSidePanel.h"
#include "viewer/authoring/frmEdit.h"

#include <QFile>

namespace viewer {

namespace {
const scenes::Registrar editor(QStringLiteral("NelgarScriptEditor"),
                               QStringLiteral("Nelgar: the show-script editor with its side panel"), [] {
    const QString show = ProgramFolder::path() + QStringLiteral("/ShowPold/Sample.q7m");
    QFile file(show);
    QString script;
    if (file.open(QIODevice::ReadOnly))
        script = QString::fromUtf8(file.readAll());
    auto *f = new frmEdit;
    f->PrepareDisplay(true, show, script, int(script.indexOf(QLatin1String("\\Hills.jpg"))) + 1);
    f->setWindowState(Qt::WindowNoState);
    f->resize(900, 560);
    f->show();
    forms::DoEvents();
    f->ucEdit_GoProc(QChar(1) + QStringLiteral("\\HARBOUR.JPG"));
    return f;
});
} // namespace

} // namespace viewer
