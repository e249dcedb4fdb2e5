// The completion pop-up: every small pick menu of the main program (word completion, snippets, recent files,
// actions) goes through ShowPopupMenu and the shared menu dialog.
#pragma once
#include <QString>

class frmMenu;

namespace RURereza {

// The shared instance of the menu dialog, created on first use.
frmMenu *MenuForm();
// Closes the menu dialog; with release the shared instance is destroyed too.
void UnloadMenu(bool release);

// items anything but one blank: shows them and returns the dialog's answer unchanged ("" when none chosen);
// mode goes to the dialog.
// items " ": the snippet menu of profile item ShiftSpace, with the user's first "?" note line on top (mode
// False), or only its " select" lines (mode True); returns the chosen line, "" when none was chosen.
QString ShowPopupMenu(const QString &items, bool mode);

} // namespace RURereza
