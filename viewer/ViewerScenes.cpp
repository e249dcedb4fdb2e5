// Snapshot scenes of the viewer: pages of the sample show (plain, framed, on a gradient), its end screen, the effects
// show's karaoke text and zooming glass, and the parameters dialog.
#include "platform/forms/System.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/frmHelp.h"
#include "viewer/frmParam.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowPlayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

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
    for (int i = 0; i < 60 && !w->player().EndScreenShown(); ++i)
        w->player().NextPage();
    return w;
});
// The sample's second part started at its labels: a page in its gilt frame, a placed page on a gradient.
const scenes::Registrar framed(QStringLiteral("NelgarFramedPage"),
                               QStringLiteral("Nelgar: a page of the sample show in its gilt frame"), [] {
    return sampleAt({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3"), QStringLiteral("/lbl:frames")});
});

const scenes::Registrar gradientPage(QStringLiteral("NelgarGradientPage"),
                                     QStringLiteral("Nelgar: a placed page of the sample show on a gradient"), [] {
    return sampleAt({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3"), QStringLiteral("/lbl:placing")});
});

// The effects show played up to its karaoke, the glass walking its path on the way.
frmHelp *effectsAt(bool stopAtGlass)
{
    frmHelp *w = sampleAt({QStringLiteral("ShowPold/Effects.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = w->state();
    auto settle = [&] {
        for (int k = 0; k < 400 && (s.pic3.Visible || s.tmr2.Enabled()); ++k)
            s.tmr2.Tick();
    };
    for (int i = 0; i < 20; ++i) {
        if (s.pic5.Visible) {
            if (stopAtGlass)
                return w;
            s.tmr1.Tick();
            continue;
        }
        if (!s.KaraokeLine.isEmpty())
            return w;
        s.tmr.Tick();
        settle();
    }
    return w;
}

const scenes::Registrar karaoke(QStringLiteral("NelgarKaraoke"), QStringLiteral("Nelgar: karaoke text under a picture"),
                                [] { return effectsAt(false); });

const scenes::Registrar glass(QStringLiteral("NelgarGlass"), QStringLiteral("Nelgar: the zooming glass on a picture"),
                              [] { return effectsAt(true); });

const scenes::Registrar params(QStringLiteral("NelgarParameters"), QStringLiteral("Nelgar: the show parameters dialog"), [] {
    auto *d = new frmParam;
    d->chkMovie->setChecked(true);
    d->chkCmnt->setChecked(true);
    d->cmbFade->setCurrentIndex(1);
    d->cmbBgrnd->setCurrentIndex(7);
    d->show();
    forms::DoEvents();
    d->Pict->setPixmap(QPixmap::fromImage(frmParam::Gradient(d->Pict->width(), d->Pict->height())));
    return d;
});
} // namespace

} // namespace viewer
