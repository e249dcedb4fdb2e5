// Snapshot scenes of the viewer: a page of the sample show and its end screen.
#include "platform/forms/System.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"

namespace viewer {

namespace {
frmHelp *sampleAt(const QStringList &args)
{
    auto *w = new frmHelp(args);
    w->resize(900, 640);
    w->show();
    forms::DoEvents();
    w->Form_Activate();
    return w;
}

const scenes::Registrar page(QStringLiteral("NelgarPage"), QStringLiteral("Nelgar: a page of the sample show"), [] {
    return sampleAt({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3"), QStringLiteral("/lbl:evening")});
});

const scenes::Registrar endScreen(QStringLiteral("NelgarEndScreen"), QStringLiteral("Nelgar: the end screen of the sample show"), [] {
    frmHelp *w = sampleAt({QStringLiteral("ShowPold/Sample.q7m")});
    for (int i = 0; i < 20 && !w->player().EndScreenShown(); ++i)
        w->player().NextPage();
    return w;
});
} // namespace

} // namespace viewer
