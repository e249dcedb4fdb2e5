// The titles of the top-level windows the window manager lists, in its order: windows owned by another
// (dialogs) and windows without a title are left out. Empty without an X11 display.
#pragma once
#include <QStringList>

namespace sys {

QStringList TopLevelWindowTitles();

} // namespace sys
