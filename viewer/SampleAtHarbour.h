// The viewer on the shipped sample show, played to its harbour picture and held there: the page the snapshot
// scenes and window tests of the tools start from.
#pragma once
#include "viewer/ViewerState.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"

namespace viewer {

// Shows the window (800 x 600) unless the caller already did.
inline ViewerState &HoldSampleAtHarbour(frmHelp &w)
{
    if (!w.isVisible()) {
        w.resize(800, 600);
        w.show();
    }
    w.Form_Activate();
    ViewerState &s = w.state();
    for (int i = 0; i < 6 && !s.CurLine.contains(QStringLiteral("Harbour")); ++i)
        s.tmr.Tick();
    w.player().PauseShow();
    return s;
}

} // namespace viewer
