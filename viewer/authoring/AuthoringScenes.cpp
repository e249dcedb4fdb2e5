// Snapshot scenes of show authoring: the decorate-picture panel, the new-show form and the text editor.
#include "platform/ProgramFolder.h"
#include "platform/forms/System.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/ViewerState.h"
#include "viewer/SceneWindows.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/frmDoFirst.h"
#include "viewer/authoring/frmEdit.h"
#include "viewer/frmHelp.h"

#include <QFrame>

namespace viewer {

namespace {
// Registers a named snapshot scene; the lambda builds the window that is captured.
const scenes::Registrar frameTools(QStringLiteral("NelgarFrameTools"),
                                   QStringLiteral("Nelgar: the decorate-picture panel in design mode"), [] {
    // Design mode is turned on before the frame tool list is clicked, so the panel shown is the
    // decorate-picture panel.
    frmHelp *w = NewSceneWindow({QStringLiteral("ShowPold/Sample.q7m")});
    w->authoring().mnuDesign_Click();
    w->authoring().lvBagetTools_Click();
    return w;
});

const scenes::Registrar doFirst(QStringLiteral("NelgarDoFirst"), QStringLiteral("Nelgar: Create initial Show Script"), [] {
    // The form is shown and events are processed before Prepare gets the album script path and its
    // folder under the program folder.
    auto *f = new frmDoFirst;
    f->show();
    forms::DoEvents();
    f->Prepare(ProgramFolder::path() + QStringLiteral("/ShowPold/album.q7m"),
               ProgramFolder::path() + QStringLiteral("/ShowPold"));
    return f;
});

const scenes::Registrar edit(QStringLiteral("NelgarEdit"), QStringLiteral("Nelgar: the text editor with a comment"), [] {
    auto *f = new frmEdit;
    // Opens the editor on a two-line caption text that holds comment marks.
    f->Prepare(true, QStringLiteral("Harbour at dawn\r\n/+\\Boats/-\\ leaving the quay"), true);
    // The state is set to normal first, so the window takes the 800 by 400 size given next.
    f->setWindowState(Qt::WindowNoState);
    f->resize(800, 400);
    f->show();
    // Pending show and paint events are processed before the window is returned.
    forms::DoEvents();
    return f;
});
} // namespace

} // namespace viewer
