// Snapshot scenes of the sample show's later pages, each started at its label: the menu of seven items, the long
// log title stepped into its panel, the movie page over its poster, the harbour's pointer stages and the wide coast
// panned to the lighthouse; and the strip of the whole show.
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/forms/Timer.h"
#include "platform/snapshot/Scenes.h"
#include "viewer/ViewerState.h"
#include "viewer/SceneWindows.h"
#include "viewer/frmHelp.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace viewer {

namespace {

frmHelp *sampleAtLabel(const QString &label)
{
    return NewSceneWindow({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3"), QStringLiteral("/lbl:") + label});
}

void pressKey(frmHelp *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(w->picture(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(w->picture(), &release);
}

// The scene holds the page: the show's timers wait while the picture is taken.
frmHelp *held(frmHelp *w)
{
    w->state().tmr.setEnabled(false);
    w->state().tmr2.setEnabled(false);
    forms::DoEvents();
    return w;
}

const scenes::Registrar menu(QStringLiteral("NelgarSampleMenu"),
                             QStringLiteral("Nelgar: the sample show's menu page of seven items with its scroll bar"),
                             [] { return held(sampleAtLabel(QStringLiteral("menu"))); });

const scenes::Registrar log(QStringLiteral("NelgarSampleLog"),
                            QStringLiteral("Nelgar: the sample show's long title under a picture, stepped into its panel"), [] {
    frmHelp *w = sampleAtLabel(QStringLiteral("titles"));
    ViewerState &s = w->state();
    for (int i = 0; i < 5 && !s.PictComment.startsWith(QLatin1String("The log")); ++i)
        s.tmr.Tick();
    pressKey(w, Qt::Key_Down);
    pressKey(w, Qt::Key_Down);
    return held(w);
});

const scenes::Registrar movie(QStringLiteral("NelgarSampleMovie"),
                              QStringLiteral("Nelgar: the sample show's movie page, its caption in a panel over the poster"),
                              [] { return held(sampleAtLabel(QStringLiteral("movie"))); });

const scenes::Registrar pointers(QStringLiteral("NelgarSampleBoats"),
                                 QStringLiteral("Nelgar: the harbour page with its three pointer stages: shape, fly-ins, tiles"), [] {
    frmHelp *w = sampleAtLabel(QStringLiteral("pointers"));
    w->state().tmr.Tick();
    w->state().tmr.Tick();
    return held(w);
});

const scenes::Registrar coast(QStringLiteral("NelgarSampleCoast"),
                              QStringLiteral("Nelgar: the sample show's wide coast panned by Alt+Right to the lighthouse"), [] {
    frmHelp *w = sampleAtLabel(QStringLiteral("coast"));
    ViewerState &s = w->state();
    pressKey(w, Qt::Key_Right, Qt::AltModifier);
    for (int i = 0; i < 200 && s.tmr2.Enabled(); ++i)
        s.tmr2.Tick();
    return held(w);
});

// The strip of the whole show as F7 fills it: its picture pages, its titles, its movie and its book.
const scenes::Registrar strip(QStringLiteral("NelgarSampleStrip"),
                              QStringLiteral("Nelgar: the thumbnail strip of the whole sample show"), [] {
    frmHelp *w = NewSceneWindow({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:100")});
    pressKey(w, Qt::Key_F7);
    return held(w);
});

} // namespace

} // namespace viewer
