/*
 * Switches picture comments on or off: pauses the show, tags the timer, flips the check mark and
 * ShowComments, then redraws and focuses when given callbacks.
 */
#include "viewer/player/CommentSwitch.h"

#include "viewer/ViewerState.h"
#include "viewer/player/ShowPlayer.h"

namespace viewer {

void mnuOnOff_Click(ViewerState &s, ShowPlayer &player, const std::function<void()> &redraw,
                    const std::function<void()> &focusPic)
{
    player.PauseShow();
    s.tmr.setTag(QStringLiteral("32"));
    // A checked item means comments are off, so unchecking it sets ShowComments to 1.
    if (s.mnuOnOf.Checked) {
        s.ShowComments = 1;
        s.mnuOnOf.Checked = false;
    } else {
        s.mnuOnOf.Checked = true;
        s.ShowComments = 0;
    }
    if (redraw)
        redraw();
    if (focusPic)
        focusPic();
}

} // namespace viewer
