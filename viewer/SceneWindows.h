// New viewer windows for the snapshot scenes: 900 x 640, shown and started on a script.
#pragma once
#include "platform/forms/System.h"
#include "viewer/SampleAtHarbour.h"
#include "viewer/frmHelp.h"

#include <QStringList>

namespace viewer {

// A window on the arguments (a script and its options), shown and activated.
inline frmHelp *NewSceneWindow(const QStringList &args)
{
    auto *w = new frmHelp(args);
    w->resize(900, 640);
    w->show();
    forms::DoEvents();
    w->Form_Activate();
    return w;
}

// A window on the sample show held at its harbour picture, in design mode when design is set.
inline frmHelp *NewSceneAtHarbour(bool design)
{
    auto *w = new frmHelp({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")});
    w->resize(900, 640);
    w->show();
    forms::DoEvents();
    ViewerState &s = HoldSampleAtHarbour(*w);
    if (design)
        s.mnuDesign.Checked = true;
    return w;
}

} // namespace viewer
