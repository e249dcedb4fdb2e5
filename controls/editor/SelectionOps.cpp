#include "controls/editor/SelectionOps.h"

#include "controls/ucEditor.h"

namespace editor {

SelectionOps::SelectionOps(ucEditor &e)
    : ed(e)
{
}

void SelectionOps::ExtendSelectionByChar(int &) {}
void SelectionOps::SelectByUnit(int &) {}
void SelectionOps::CancelSelection(bool) {}

} // namespace editor
