// The objects a script reaches: libraries created by CREATEOBJECT( and called through the function name the
// script gave them, and the command library behind DBTASK(. Everything crosses as text; the host's IDE
// object and its lent connection are handed over by reference and taken back.
#include "wizard/core/ScriptInterpreter.h"

#include "platform/automation/Automation.h"
#include "platform/text/ScriptValues.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcScript)

namespace orvane {

using namespace script;

// Sends one command to an object's Command method, with HostIde as a second argument passed by
// reference. The second entry of the argument list is read back into HostIde afterwards, so the
// object may hand back a different IDE value. A failed call gives "Error:" followed by the reason
// instead of a result.
QString ScriptInterpreter::callCommand(QObject *object, QString command)
{
    QVariantList args{command, HostIde};
    QVariant result;
    const QString error = automation::CallByName(object, QStringLiteral("Command"), args, &result);
    if (!error.isEmpty())
        return QStringLiteral("Error:") + error;
    HostIde = args.value(1);
    return result.toString();
}

QString ScriptInterpreter::CreateScriptObject(const QString &argument)
{
    // The argument is the library name, character 2, then the function name. A missing separator
    // or an empty library name (k below 1) is a syntax error and yields object number "0".
    const qsizetype k = argument.indexOf(QChar(kChr2));
    if (k < 1) {
        ShowScriptError(QStringLiteral("Bad syntax. Use var=CreateObject(\"DllName\",\"FunctionName\")"));
        return QStringLiteral("0");
    }
    // A registry entry is character 1, the upper-cased function name and "(", the object number,
    // then character 1. Creating "Lib" with function "doIt" as the first object appends that entry
    // with number 1 and returns "1". A later CREATEOBJECT under the same function name reuses that
    // object and returns its number.
    const QString key = QChar(kChr1) + argument.mid(k + 1).trimmed().toUpper() + QLatin1Char('(');
    const QString progId = (argument.left(k) + QStringLiteral(".clsAction")).trimmed();
    if (!ObjectRegistry.contains(key)) {
        QString error;
        QObject *object = automation::CreateObject(progId, &error);
        if (!object) {
            qCInfo(lcScript) << "CREATEOBJECT failed:" << progId << error;
            ShowScriptError(QStringLiteral("Can not create object ") + progId);
            return QStringLiteral("0");
        }
        ObjectTable.emplace_back(object);
        ObjectRegistry += key + QString::number(ObjectTable.size()) + QChar(kChr1);
        // Only the command library is told where the wizard library lives.
        if (progId.toUpper().startsWith(QLatin1String("VIRMONT.")))
            callCommand(object, QStringLiteral("INIT:") + LibraryFolder());
    }
    // The number is read between the key and the next character 1, for a new entry and for a
    // reused one alike.
    const qsizetype start = ObjectRegistry.indexOf(key) + key.size();
    const qsizetype end = ObjectRegistry.indexOf(QChar(kChr1), start);
    return ObjectRegistry.mid(start, end - start);
}

bool ScriptInterpreter::CallObjectFunction(const QString &name, QString &argument, QString &value)
{
    const QString key = QChar(kChr1) + name.toUpper() + QLatin1Char('(');
    const qsizetype at = ObjectRegistry.indexOf(key);
    // False lets the caller go on to treat the name as a script FUNCTION. Every other outcome,
    // errors included, returns true.
    if (at < 0)
        return false;
    const qsizetype start = at + key.size();
    const qsizetype end = ObjectRegistry.indexOf(QChar(kChr1), start);
    if (end < 0) {
        ShowScriptError(QStringLiteral("Function calling Error."));
        value.clear();
        return true;
    }
    const int number = ObjectRegistry.mid(start, end - start).toInt();
    // The argument still carries the call's closing parenthesis. It is cut before the rest is
    // evaluated as the command text.
    const qsizetype close = argument.lastIndexOf(QLatin1Char(')'));
    if (close >= 0)
        argument.truncate(close);
    EvalExpr(argument);
    const QString command = ResultText();
    // Cleared first, so that an object number outside the table, or SETCONNECTION with no DBTask
    // object yet, gives the empty value.
    EvalResult = QString();
    if (number >= 1 && number <= int(ObjectTable.size()) && ObjectTable[number - 1]) {
        QObject *object = ObjectTable[number - 1].get();
        // SETCONNECTION, in any letter case, passes the command library's connection to the object
        // instead of sending a command.
        if (command.toUpper() != QLatin1String("SETCONNECTION"))
            EvalResult = callCommand(object, command);
        else if (DBTaskObject) {
            QVariantList args{automation::Invoke(DBTaskObject.get(), QStringLiteral("GetConnection"))};
            QVariant result;
            const QString error = automation::CallByName(object, QStringLiteral("SetConnection"), args, &result);
            EvalResult = error.isEmpty() ? result.toString() : QStringLiteral("Error:") + error;
        }
    }
    value = ResultText();
    return true;
}

QString ScriptInterpreter::RunDBTask(QString &command)
{
    QString result;
    // The command library is created on the first DBTASK( of a run and is told the library folder
    // at that point. StartRun drops it, so the next run creates it again.
    if (!DBTaskObject) {
        QString error;
        QObject *object = automation::CreateObject(QStringLiteral("Virmont.clsAction"), &error);
        if (!object)
            return QStringLiteral("Error:") + error;
        DBTaskObject.reset(object);
        result = callCommand(object, QStringLiteral("INIT:") + LibraryFolder());
    }
    // PASSCONNECT, matched trimmed and in any case, hands the host's connection over by reference
    // and takes back what the call leaves in the argument.
    if (command.trimmed().toUpper() == QLatin1String("PASSCONNECT")) {
        // The host's connection is lent: the command library uses it and never closes it.
        QVariantList args{HostConnection};
        QVariant answer;
        const QString error = automation::CallByName(DBTaskObject.get(), QStringLiteral("SetConnection"), args, &answer);
        if (!error.isEmpty())
            return QStringLiteral("Error:") + error;
        HostConnection = args.value(0);
        return answer.toString();
    }
    return callCommand(DBTaskObject.get(), command);
}

} // namespace orvane
