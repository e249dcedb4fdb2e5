// Which pop-up menu items each build of the list control offers, and how the build prints.
#pragma once
#include "controls/ControlBuild.h"
#include "controls/listbox/ListPrint.h"

#include <QString>

namespace listbox {

// Whether the build's pop-up menus hold the item (by its name; "mnuNull" is the empty list's paste menu).
bool BuildHasItem(ControlBuild build, const QString &name);
// Whether Format, Comment and Uncomment run FormatLines (they do nothing in the workbench's build).
bool BuildFormats(ControlBuild build);
PrintLayout BuildPrintLayout(ControlBuild build);

} // namespace listbox
