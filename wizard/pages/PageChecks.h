// Check boxes ("Check"), option buttons ("Radio", "Option"), labels ("Label") and links ("Href") of a page.
// Each stands at the running position and moves it down one row of 300 twips. Check boxes and option buttons
// are entered in the page's control list; with WITHEVENTS=T they take the next element of the window's
// "achk" or "arbtn" array (numbers run on over the pages of a run) and a click raises the page event of their
// name. A link is always the next element of "lblRef": its DEFAULT= is a target the desktop opens, else a
// click raises the page event of its name. Labels and links use up a number of the "Lbl" names.
// Option buttons group by container: those left in the page area form one group, those moved into a frame
// (FRAME=) one group per frame.
#pragma once
#include "wizard/pages/PageBuilder.h"

namespace orvane::pages {

void BuildCheckBox(PageLine &line);
void BuildOptionButton(PageLine &line);
void BuildLabel(PageLine &line);
void BuildLink(PageLine &line);

// Selects an option button of the page and clears the others of its container.
void SelectOption(BuiltPage &page, qsizetype index);

} // namespace orvane::pages
