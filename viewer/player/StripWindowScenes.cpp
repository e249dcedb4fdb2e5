// Snapshot scene of the thumbnail strip in the viewer window: the sample show listed with F7, the third entry framed.
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/ViewerState.h"
#include "viewer/SceneWindows.h"
#include "viewer/frmHelp.h"
#include "viewer/player/StripWindow.h"

namespace viewer {

namespace {

const scenes::Registrar stripWindow(QStringLiteral("NelgarStripWindow"),
                                    QStringLiteral("Nelgar: the thumbnail strip of the sample show, entry 3 framed"), [] {
    frmHelp *w = NewSceneWindow({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:100")});
    w->state().tmr.setEnabled(false);
    int f7 = forms::vbKeyF7;
    emit w->picture()->KeyDown(f7, 0);
    if (auto *strip = w->findChild<StripWindow *>()) {
        strip->pic1_KeyDown(forms::vbKeyRight, 0);
        strip->pic1_KeyDown(forms::vbKeyRight, 0);
    }
    return w;
});

} // namespace

} // namespace viewer
