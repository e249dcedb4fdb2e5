// The members that the editor asks of its parent by name at run time ("GetColors", "GetUsedDir"): a parent serves
// one as a Q_INVOKABLE method without arguments that returns a QString.
#pragma once
#include <QString>

class QWidget;

namespace editor {

// The parent's answer to member; false (answer untouched) when the control has no parent or the parent has no
// such member.
bool AskParent(const QWidget *control, const char *member, QString &answer);

} // namespace editor
