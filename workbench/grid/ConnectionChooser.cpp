/*
 * Lets the user pick a server and database through the wizard library object. EnsureLangObject
 * creates the shared RURereza::LangObj once, and LangCommand sends each command together with
 * RURereza::LangCtx. RunChooser sends three commands in a fixed order, and PickConnection turns
 * the answer into a server, a database and the profile's "Connect" text. Each step returns an
 * empty string when the library is absent or a call fails, so a caller sees nothing chosen rather
 * than an error.
 */
#include "workbench/grid/ConnectionChooser.h"

#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChooser, "talvo.grid.chooser")

namespace grid {

bool EnsureLangObject()
{
    using RURereza::LangObj;
    if (LangObj)
        return true;
    QString why;
    LangObj = automation::CreateObject(QStringLiteral("Orvane.clsAction"), &why);
    if (!LangObj) {
        qCWarning(lcChooser) << "wizard library not available:" << why;
        return false;
    }
    // The program folder is sent right after the object is created, before any chooser command
    // reaches it.
    LangCommand(QStringLiteral("APPPATH:") + ProgramFolder::path());
    return true;
}

QString LangCommand(const QString &command)
{
    if (!RURereza::LangObj)
        return QString();
    QVariantList args{command, RURereza::LangCtx};
    QVariant result;
    const QString err = automation::CallByName(RURereza::LangObj, QStringLiteral("Command"), args, &result);
    if (!err.isEmpty()) {
        qCWarning(lcChooser) << "wizard command failed:" << err;
        return QString();
    }
    return result.toString();
}

QString RunChooser()
{
    if (!EnsureLangObject())
        return QString();
    // The order matters: the parameters are put, the script is run, and only then is its answer
    // read back by GetParams.
    LangCommand(QStringLiteral("PutParams:ChangeBase"));
    LangCommand(QStringLiteral("RUN:abc{POPUPINI}!"));
    return LangCommand(QStringLiteral("GetParams:"));
}

QString ConnectText(const QString &server, const QString &database)
{
    return RURereza::GetProfileItem(QStringLiteral("Connect"), QStringLiteral("Initial Catalog=") + database +
                                                                   QStringLiteral(";Data Source=") + server +
                                                                   QStringLiteral(";"));
}

std::optional<PickedConnection> PickConnection()
{
    const QString answer = RunChooser();
    if (answer.size() <= 2)
        return std::nullopt;
    PickedConnection picked;
    // SetConnectParams fills server and database from the answer's lines; if either is left empty,
    // the whole pick is rejected.
    RURereza::SetConnectParams(answer, picked.server, picked.database);
    if (picked.server.isEmpty() || picked.database.isEmpty())
        return std::nullopt;
    picked.connText = ConnectText(picked.server, picked.database);
    return picked;
}

} // namespace grid
