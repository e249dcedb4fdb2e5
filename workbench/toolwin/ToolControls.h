// Creating tool controls by their ProgIDs, and calling their members late, by name.
//
// A tool control is a QWidget whose protocol members are Q_INVOKABLE methods or Q_PROPERTYs ("Start",
// "Set_Focus", "gWdt", "ofWnd", "ofMenu", "Set_Tab", "ofText", "FindObject", "OpenGrid", "OpenText", "FindWord",
// "OpenDir"). Its library registers it under its ProgID (RegisterToolControl, or automation::registerClass); the
// shell never names the class. A kind whose control nobody has registered yet gets a stand-in that shows its kind
// and the requests it is handed.
#pragma once
#include "platform/automation/Automation.h"

#include <QLoggingCategory>
#include <QString>
#include <QVariant>

class QWidget;

Q_DECLARE_LOGGING_CATEGORY(lcToolWin)

namespace toolwin {

// Registers the class of a tool control (e.g. "Talvo.ucExplore").
void RegisterToolControl(const QString &progId, automation::Factory factory);
// The class the workbench itself offers for a ProgID, used when nobody registered one. Safe to call while
// libraries load (it takes no lock of the automation registry).
void RegisterDefaultToolControl(const QString &progId, automation::Factory factory);

// The control for a kind: an object of the kind's ProgID, or the stand-in when no class serves that ProgID and
// none was registered. nullptr with a readable reason in *error when the class exists but gives no window
// control.
QWidget *CreateToolControl(int kind, QString *error);

// Calls a protocol member by name; args are updated for by-reference parameters. A control that lacks the
// member, or fails in it, is tolerated: false comes back and nothing is shown.
bool CallMember(QObject *control, const QString &member, QVariantList &args, QVariant *result = nullptr);
bool CallMember(QObject *control, const QString &member);

// The container that hosts a control: the nearest parent that answers "mLngID". nullptr when none does.
QObject *HostOf(const QWidget *control);
// The kind of the container hosting the control, -1 when it is not hosted.
int HostKind(const QWidget *control);

} // namespace toolwin
