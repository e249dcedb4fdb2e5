// Snapshot scenes of the viewer: pages of the sample show (plain, framed, on a gradient), its end screen, the effects
// show's karaoke text and zooming glass, the parameters dialog, a framed menu item and the Picture Show menu.
#include "platform/forms/System.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/frmHelp.h"
#include "viewer/SceneWindows.h"
#include "viewer/frmParam.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/MenuHandlers.h"
#include "viewer/player/ViewerMenus.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace viewer {

namespace {
frmHelp *sampleAt(const QStringList &args) { return NewSceneWindow(args); }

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
// A menu page's item framed under the pointer, on the held sample page.
const scenes::Registrar menuHighlight(QStringLiteral("NelgarMenuHighlight"),
                                      QStringLiteral("Nelgar: the item under the pointer framed on a menu page"), [] {
    frmHelp *w = sampleAt({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    ViewerState &s = w->state();
    s.tmr.setEnabled(false);
    s.MenuList = QStringLiteral("evening|1500|4000|300\r\nmorning|2700|4000|300\r\n");
    const double t = forms::TwipsPerPixel;
    const QPointF at(3000 / t, 2800 / t);
    QMouseEvent move(QEvent::MouseMove, at, w->picture()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->picture(), &move);
    forms::DoEvents();
    return w;
});

// The "Picture Show" menu of the viewer's menu tree, opened.
const scenes::Registrar showMenu(QStringLiteral("NelgarShowMenu"), QStringLiteral("Nelgar: the Picture Show menu"), [] {
    QMainWindow holder;
    ViewerMenus menus(holder.menuBar());
    QMenu *m = menus.menu(QStringLiteral("mnuPS"));
    m->setParent(nullptr, Qt::Popup); // it outlives the bar it was built in
    m->show();
    forms::DoEvents();
    return static_cast<QWidget *>(m);
});

// The sample show's window after a right click on the page: its Picture Show menu open, an item highlighted.
const scenes::Registrar menus(QStringLiteral("menus"), QStringLiteral("Nelgar: the menus a right click opens on a show"), [] {
    frmHelp *w = sampleAt({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    w->state().tmr.setEnabled(false);
    const QPoint at(200, 200);
    w->menus()->PopupBigMenu(w->picture()->mapToGlobal(at));
    QMenu *m = w->menus()->menu(QStringLiteral("mnuPS"));
    forms::DoEvents();
    m->setActiveAction(w->menus()->action(QStringLiteral("pshc")));
    forms::DoEvents();
    return static_cast<QWidget *>(m);
});
} // namespace

} // namespace viewer
