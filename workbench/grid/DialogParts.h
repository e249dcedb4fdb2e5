// What the grid's small dialogs share: the OK / Cancel row and a column of named options.
#pragma once
#include <QStringList>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QRadioButton;

namespace grid {

// An OK and a "Cancel" button that accept and reject the dialog.
QDialogButtonBox *OkCancel(QDialog *dialog);
// One option button a caption, named opt1, opt2, ..., added to the layout; the first is checked.
void AddOptions(QDialog *dialog, QBoxLayout *layout, const QStringList &captions, QRadioButton **options);

} // namespace grid
