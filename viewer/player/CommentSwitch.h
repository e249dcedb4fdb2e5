// "On\Off comments": picture comments drawn or not. The show pauses (Space then steps it on), the switch's check
// mark shows that comments are off, and the page is drawn again.
#pragma once
#include <functional>

namespace viewer {

struct ViewerState;
class ShowPlayer;

// redraw draws the page again (the authoring tools' refresh); focusPic gives the page box the focus.
void mnuOnOff_Click(ViewerState &s, ShowPlayer &player, const std::function<void()> &redraw,
                    const std::function<void()> &focusPic = {});

} // namespace viewer
