/*
 * Talks to the wizard library, an automation object kept in LangObj. Every call goes through
 * callMember, which turns a missing object or a failed call into text starting "Error:" and writes
 * back the context the library may change. InitLangObject must succeed before anything reaches the
 * library; until then commands answer with an error, ShowSchemaMap does nothing, and GetLvPath
 * falls back to the program folder. Scripts are built as CODE blocks and run with RUNSCRIPT:, and
 * their result is read afterwards with GetParams:. A ConnectionLoan lends a connection to the
 * library for the life of the loan object.
 */
#include "workbench/shell/WizardBridge.h"

#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/data/ConnectionString.h"
#include "platform/ide/IdeProject.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/clFunc.h"

#include <QDir>
#include <QScopeGuard>

using namespace vb;

namespace RURereza {

namespace {

QString callMember(const QString &member, const QString &text, QVariant &context)
{
    if (!LangObj)
        return QStringLiteral("Error: the wizard library is not loaded");
    QVariantList args{text, context};
    QVariant result;
    const QString failed = automation::CallByName(LangObj, member, args, &result);
    if (!failed.isEmpty())
        return failed.startsWith(QLatin1String("Error:")) ? failed : QStringLiteral("Error: ") + failed;
    // The library may replace its second argument, and copying it back lets LangCtx and a loaned
    // connection follow such changes.
    context = args.value(1);
    return result.toString();
}

QString runScript(const QString &script)
{
    return LangCommand(QStringLiteral("RUNSCRIPT:") + script);
}

// The GetParams: answer without the library's Chr(1) marks; a null string when the library could not answer.
QString scriptAnswer()
{
    const QString answer = LangCommand(QStringLiteral("GetParams:"));
    if (answer.startsWith(QLatin1String("Error:")))
        return QString();
    return QString(answer).remove(QChar(1));
}

QString codeBlock(const QStringList &statements)
{
    // For {"A","B"} the block is "CODE{", "<% A", "B", " %>" and "}", each on its own line ended
    // by CR LF.
    QString s = QStringLiteral("CODE{") + vbCrLf + QStringLiteral("<% ");
    s += statements.join(vbCrLf) + vbCrLf;
    return s + QStringLiteral(" %>") + vbCrLf + QStringLiteral("}") + vbCrLf;
}

// A multi-line text as a script expression: a [[ ]] literal, or joined quoted lines when the text holds "]]".
QString multiLineValue(const QString &text)
{
    // A "]]" inside would end a [[ ]] literal early, so such text becomes quoted lines with
    // doubled quotes: "a]]" and "b" become "a]]"+vbcrlf+"b".
    if (!text.contains(QLatin1String("]]")))
        return QStringLiteral("[[") + text + QStringLiteral("]]");
    QStringList parts;
    for (const QString &line : Split(NormalizeCRLF(text), vbCrLf))
        parts << QLatin1Char('"') + ScriptLiteral(line) + QLatin1Char('"');
    return parts.join(QStringLiteral("+vbcrlf+"));
}

} // namespace

QString ScriptTextValue(const QString &text)
{
    return multiLineValue(text);
}

QString InitLangObject()
{
    if (LangObj)
        return QString();
    QString error;
    QObject *lang = automation::CreateObject(QStringLiteral("Orvane.clsAction"), &error);
    if (!lang)
        return error.isEmpty() ? QStringLiteral("Error: cannot create Orvane.clsAction") : error;
    // LangObj is stored before the APPPATH command, because callMember refuses to call without it;
    // that command's answer is not checked.
    LangObj = lang;
    QVariant empty;
    callMember(QStringLiteral("Command"), QStringLiteral("APPPATH:") + ProgramFolder::path() + QLatin1Char('/'), empty);
    // The IDE project that wizard scripts work on, when the settings name one; it goes with every command.
    const QString folder = ReadSetting(QStringLiteral("IDE_PROJECT:")).trimmed();
    if (!folder.isEmpty()) {
        QString why;
        ide::IdeProject *project =
            ide::IdeProject::Open(QDir::isAbsolutePath(folder) ? folder : ProgramFolder::file(folder), &why);
        if (project) {
            // The project is owned by the library object, so it lives as long as LangObj; LangCtx
            // then carries it into every LangCommand.
            project->setParent(lang);
            LangCtx = QVariant::fromValue<QObject *>(project);
        } else {
            qCWarning(lcShell) << "IDE project not opened:" << why;
        }
    }
    return QString();
}

QString LangCommand(const QString &text)
{
    return callMember(QStringLiteral("Command"), text, LangCtx);
}

QString ScriptLiteral(const QString &text)
{
    return QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\""));
}

QString SchemaMapScript(const QString &what, const QString &database, const QString &server,
                        const QString &fileOption, bool oracle)
{
    QStringList st{QStringLiteral("Dim i,str")};
    if (oracle) {
        st << QStringLiteral("i = DBTask(\"PassConnect\")")
           << QStringLiteral("i = DBTask(\"SetDB:") + ScriptLiteral(server + QLatin1Char(',') + database)
                  + QStringLiteral(",ORACLE\")");
    } else {
        // Each value goes through QuoteConnectionValue and then ScriptLiteral, in that order,
        // because the script literal holds the finished connection string.
        st << QStringLiteral("i = DBTask(\"Connect:Initial Catalog=") + ScriptLiteral(ado::QuoteConnectionValue(database))
                  + QStringLiteral(";Data Source=") + ScriptLiteral(ado::QuoteConnectionValue(server))
                  + QStringLiteral(";\")");
    }
    const QString file = ScriptLiteral(fileOption);
    // A text with a line break cannot sit inside one quoted literal, so it is put into the
    // variable str first.
    if (what.contains(vbCr) || what.contains(vbLf)) {
        st << QStringLiteral("str=") + multiLineValue(what);
        st << QStringLiteral("i=DBTask(\"Map:\"+str+\"") + file + QStringLiteral("\")");
    } else {
        st << QStringLiteral("i=DBTask(\"Map:") + ScriptLiteral(what) + file + QStringLiteral("\")");
    }
    // PutParams hands DBTask's result back to where scriptAnswer's GetParams: reads it.
    st << QStringLiteral("PutParams(i)");
    if (!oracle)
        st << QStringLiteral("i=DBTask(\"Connect:Close\")");
    return codeBlock(st);
}

QString SchemaMapFileOption(const QString &database)
{
    const QString value = ReadSetting(QStringLiteral("NELGAR:DataBase=") + database + QLatin1Char(','));
    const int eq = InStr(value, QStringLiteral("="));
    if (Len(value) < 2 || eq == 0)
        return QString();
    QString name = Trim(Mid(value, eq + 1));
    const int dot = InStrRev(name, QStringLiteral("."));
    if (dot == 0)
        return QString();
    // "Map" goes before the last dot of the file name. A line
    // "NELGAR:DataBase=Sales,File=Sales.xml" gives value "File=Sales.xml", name "Sales.xml" and
    // dot 6, so the option is ",File=" followed by the program folder, "/Wizards/" and
    // "SalesMap.xml".
    name = Left(name, dot - 1) + QStringLiteral("Map") + Mid(name, dot);
    return QStringLiteral(",File=") + ProgramFolder::path() + QStringLiteral("/Wizards/") + name;
}

void ShowSchemaMap(const QString &what, const QString &database, const QString &server, QString &openName)
{
    openName.clear();
    if (!LangObj)
        return;
    const bool oracle = ProfileKind == QLatin1String("ORACLE");
    const QString script = SchemaMapScript(what, database, server, SchemaMapFileOption(database), oracle);
    if (oracle) {
        // The loan lasts only through runScript; its destructor resets the library's connection
        // before the answer is read.
        ConnectionLoan loan(DataEnv::ConOra);
        runScript(script);
    } else {
        runScript(script);
    }
    const QString answer = scriptAnswer();
    if (answer.startsWith(QLatin1String("Open:")))
        openName = Mid(answer, 6).remove(vbCrLf);
}

ConnectionLoan::ConnectionLoan(ado::Connection &connection)
    : m_connection(connection)
{
    call(QStringLiteral("Set:"));
}

// The library must never keep a connection its owner may close, whatever the run did.
ConnectionLoan::~ConnectionLoan()
{
    call(QStringLiteral("Reset:"));
}

void ConnectionLoan::call(const QString &word)
{
    if (!LangObj)
        return;
    // The connection goes in as the call's context, and a value the library leaves there that
    // converts to a connection replaces m_connection.
    QVariant lent = QVariant::fromValue(m_connection);
    callMember(QStringLiteral("Connect"), word, lent);
    if (lent.canConvert<ado::Connection>())
        m_connection = lent.value<ado::Connection>();
}

QString GetLvPath()
{
    if (Len(LvPathCache) >= 2)
        return LvPathCache;
    // Without the library the program folder is returned but not cached, so a later call made
    // after loading still asks.
    if (!LangObj)
        return ProgramFolder::path();
    const QString run = runScript(codeBlock({QStringLiteral("PutParams($LvPath)")}));
    const QString answer = run.startsWith(QLatin1String("Error:")) ? QString() : scriptAnswer();
    // A library that could not answer leaves the cache empty, so the question is asked again next time.
    if (Len(answer) < 2)
        return ProgramFolder::path();
    LvPathCache = answer;
    return answer;
}

void SetCurDir(const QString &folder)
{
    // An empty folder means the "UpDate" folder under the wizard library's folder; a failure to
    // change folder is only logged at debug level.
    const QString target = folder.isEmpty() ? GetLvPath() + QStringLiteral("/UpDate") : folder;
    if (!QDir::setCurrent(ProgramFolder::nativePath(target)))
        qCDebug(lcShell) << "current folder not changed:" << target;
}

void ShowWizList()
{
    QString text = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("Wizards/WizList.txt")));
    QString word = QStringLiteral("::");
    frmMsDet form;
    form.Display(text, 3, word, nullptr);
}

QString GetScript(int number)
{
    return clFunc().ofScript(number);
}

} // namespace RURereza
