/*
 * Implements the library's automation object: Command takes "NAME:argument", and run clears the
 * result state and hands the upper-cased name to dispatch, which routes it to a handler. Handlers
 * set ResultText, set ErrorText for bad syntax and unknown names, or throw Failure through fail;
 * run turns the last two into an "Error: " answer. The object keeps its connection in Conn, with
 * ConnOwned telling one that CONNECT opened from one lent by SetConnection. Module() holds state
 * the forms share: the shared connection, profile text, owner filter and server kind, and handlers
 * that open database forms copy Conn into that shared slot first.
 */
#include <QFileInfo>
#include "cmdlib/clsAction.h"

#include "cmdlib/CatalogReaders.h"
#include "cmdlib/LibRoutines.h"
#include "cmdlib/ModuleState.h"
#include "platform/system/SavedLogins.h"
#include "cmdlib/SqlText.h"
#include "cmdlib/frmAddRc.h"
#include "cmdlib/frmCDLG.h"
#include "cmdlib/frmEdit.h"
#include "cmdlib/frmGrid.h"
#include "cmdlib/frmMap.h"
#include "cmdlib/frmListPicker.h"
#include "cmdlib/frmMenu.h"
#include "cmdlib/frmPassword.h"
#include "cmdlib/frmSravn.h"
#include "cmdlib/report/ExcelReport.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/data/ConnectionString.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QLoggingCategory>

#include <atomic>

Q_LOGGING_CATEGORY(lcVirmont, "talvo.virmont")

using namespace vb;

namespace virmont {

namespace {

// Number of objects alive, read by liveCount.
std::atomic<int> g_live{0};

const QString kNoConnection = QStringLiteral("Error: Connection is not established.\r\nCan not connect to DataBase.");
const QString kLoginTemplate = QStringLiteral(
    "Provider=SQLOLEDB.1;Password=%1;Persist Security Info=True;User ID=%2;Initial Catalog=%3;Data Source=%4;");

// Appends key=value to a connection text, with the ";" between them that the text may lack.
QString appendPair(QString text, const QString &key, const QString &value)
{
    // A ";" is added only when the text lacks one: "A=1" with Password gives "A=1;Password=", the
    // quoted value and ";".
    if (!text.isEmpty() && !text.trimmed().endsWith(QLatin1Char(';')))
        text = text.trimmed() + QStringLiteral(";");
    return text + key + QStringLiteral("=") + ado::QuoteConnectionValue(value) + QStringLiteral(";");
}

} // namespace

clsAction::clsAction(QObject *parent) : QObject(parent)
{
    ++g_live;
    ProfileFile = QStringLiteral("MSSQL.txt");
    EditorText.clear();
    // A new object resets the thread's profile and owner for every object of the thread.
    ModuleState &m = Module();
    m.ServerKind = QStringLiteral("7");
    m.OwnerFilter.clear();
    m.ProfileText.clear();
    m.EditorStyle.clear();
}

clsAction::~clsAction()
{
    --g_live;
    // A connection that CONNECT opened ends with the object; a lent one stays the caller's.
    if (Conn && ConnOwned) {
        ModuleState &m = Module();
        // The shared slot is emptied only when it still holds this connection, so it never keeps
        // one this object has closed.
        if (m.SharedConn && *m.SharedConn == *Conn)
            m.SharedConn.reset();
        Conn->Close();
    }
}

int clsAction::liveCount()
{
    return g_live;
}

void clsAction::fail(const QString &description)
{
    // run catches Failure and reports "Error: " followed by its description.
    throw Failure{description};
}

void clsAction::notAvailable(const QString &what)
{
    fail(what + QStringLiteral(" is not available in this build of the library."));
}

// ------------------------------------------------------------------------------------------------ public members

QString clsAction::Command(QString &cmdLine)
{
    return run(cmdLine);
}

QString clsAction::Command(QString &cmdLine, QVariant &)
{
    return run(cmdLine);
}

QString clsAction::run(const QString &cmdLine)
{
    ErrorText.clear();
    ResultText = QStringLiteral("OK");
    ListMode = false;
    QString description;
    try {
        // The name needs at least one character before the first colon: "RS:select 1" splits into
        // "RS" and "select 1", while ":x" or a text without a colon is a syntax error.
        const int colon = InStr(cmdLine, QStringLiteral(":"));
        if (colon <= 1) {
            ErrorText = QStringLiteral("Syntax Error. Use next syntax: Command_Name:Command_String") + vbCrLf;
        } else {
            const QString word = UCase(Left(cmdLine, colon - 1));
            const QString argument = Mid(cmdLine, colon + 1);
            dispatch(word, argument);
            // ResultText goes back unchanged even when a handler wrote an error text there, as
            // CheckConnection does; only ErrorText and failures get the prefix added here.
            if (ErrorText.isEmpty())
                return ResultText;
        }
    } catch (const Failure &f) {
        description = f.description;
    } catch (const std::exception &e) {
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        description = QStringLiteral("Unexpected failure.");
    }
    // ErrorText and a failure's description are joined; for an unknown name the description is
    // empty.
    return QStringLiteral("Error: ") + ErrorText + description;
}

void clsAction::dispatch(const QString &word, const QString &argument)
{
    ModuleState &m = Module();
    // Character 1 in front of an argument selects TREEVIEW's menu form and PROCPARAMS's
    // parameters-only text; character 0 selects ITEMS.
    const QString one = Chr(1);
    if (word == QLatin1String("SETOWNER")) {
        m.OwnerFilter = argument;
    } else if (word == QLatin1String("MAP")) {
        // Without a connection the map answers the connection error like every other database word.
        if (!CheckConnection())
            return;
        DoMap(argument);
    } else if (word == QLatin1String("EXCEL")) {
        // The report gets the connection, or a null pointer when there is none.
        ResultText = report::ExcelReport(argument, Conn ? &*Conn : nullptr);
    } else if (word == QLatin1String("PATH")) {
        ResultText = ProgramFolder::path();
    } else if (word == QLatin1String("SAVEPASSWORD")) {
        QString a = argument;
        ResultText = SvPsw(a);
    } else if (word == QLatin1String("GETWORDBYLINE")) {
        ResultText = WordByLine(argument, false);
    } else if (word == QLatin1String("GETLINEBYWORD")) {
        ResultText = WordByLine(argument, true);
    } else if (word == QLatin1String("DIFFERS")) {
        ResultText.clear();
        if (!argument.isEmpty()) {
            QString text = argument;
            bool ora = IsOracle;
            frmSravn form;
            ResultText = QString::number(form.Display(text, ora));
        }
    } else if (word == QLatin1String("REFINE")) {
        QString text = argument;
        ResultText = RefineSql(text, true);
    } else if (word == QLatin1String("COMPARE")) {
        ResultText = CompareTexts(argument);
    } else if (word == QLatin1String("ALIAS")) {
        ResultText = MakeAlias(argument);
    } else if (word == QLatin1String("MASTERDETAIL")) {
        // The master-detail form reads the database through the shared slot; an absent connection
        // is copied too.
        m.SharedConn = Conn;
        DoMasterDetail(argument);
    } else if (word == QLatin1String("INPUTBOX")) {
        DoInputBox(argument);
    } else if (word == QLatin1String("TEXTBOX")) {
        QString text = argument;
        frmAddRc form;
        ResultText = form.Display(text);
    } else if (word == QLatin1String("CTRIM")) {
        QString a = argument;
        ResultText = C_Trim(a);
    } else if (word == QLatin1String("CFIELDS")) {
        QString a = argument;
        ResultText = C_Pick(a);
    } else if (word == QLatin1String("COMMONDIALOG")) {
        ResultText.clear();
        const QString answer = frmCDLG().Display(argument);
        if (!answer.isEmpty())
            ResultText = answer;
    } else if (word == QLatin1String("GRID")) {
        if (!CheckConnection())
            return;
        // The panes' database button builds its connection from the profile.
        if (Len(m.ProfileText) < 2)
            ReadProfileFile();
        // The grid's forms use the shared connection and the current server and database names.
        m.SharedConn = Conn;
        m.CurServer = ServerName;
        m.CurDatabase = DatabaseName;
        QString statement = argument;
        bool ora = IsOracle;
        frmGrid form;
        form.sHist.clear();
        ResultText = form.Display(statement, ora);
    } else if (word == QLatin1String("LISTPICKER")) {
        ResultText.clear();
        if (!argument.isEmpty()) {
            frmListPicker form;
            ResultText = form.Display(argument + QStringLiteral("|"));
        }
    } else if (word == QLatin1String("TREEVIEW")) {
        DoMenu(one + argument);
    } else if (word == QLatin1String("ITEMS")) {
        DoMenu(Chr(0) + argument);
    } else if (word == QLatin1String("MENU")) {
        DoMenu(argument);
    } else if (word == QLatin1String("RS")) {
        DoRS(argument);
    } else if (word == QLatin1String("CONNECT")) {
        DoConnect(argument);
    } else if (word == QLatin1String("SETDB")) {
        SetDatabase(argument);
    } else if (word == QLatin1String("TABLE")) {
        DoTable(argument);
    } else if (word == QLatin1String("PROCEDURES")) {
        DoProcedures(argument);
    } else if (word == QLatin1String("PROCEDURE")) {
        DoProcedure(argument);
    } else if (word == QLatin1String("PROCPARAMS")) {
        ResultText = ProcParamsText(one + argument, true);
    } else if (word == QLatin1String("TABLES")) {
        DoTables(argument);
    } else if (word == QLatin1String("INIT")) {
        m.CallerFolder = argument;
    } else if (word == QLatin1String("EXECUTE")) {
        DoExecute(argument);
    } else if (word == QLatin1String("EDITOR")) {
        DoEditor(argument);
    } else {
        ErrorText = word + QStringLiteral(": Error. Unknown Command_Name") + vbCrLf;
    }
}

// The argument is "folder,login,server": the folder ends at the first comma and the server starts
// after the last, so a login may hold commas. ",db,srv" gives an empty folder, login "db" and
// server "srv".
QString clsAction::SvPsw(QString &strIn)
{
    const QString error = QStringLiteral("Error: ");
    const int comma = InStr(strIn, QStringLiteral(","));
    if (comma == 0)
        return error;
    const QString folder = Trim(Left(strIn, comma - 1));
    const QString rest = Mid(strIn, comma + 1);
    const int last = InStrRev(rest, QStringLiteral(","));
    // A last comma below position 2 leaves no login part.
    if (last < 2)
        return error;
    QString login = Trim(Left(rest, last - 1));
    const QString server = Trim(Mid(rest, last + 1));

    // The arrow cursor is forced while the form is shown and restored only after the form's scope
    // has ended.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    int confirmed = 0;
    {
        frmPassword form;
        confirmed = form.Display(folder, server, login);
    }
    QApplication::restoreOverrideCursor();
    if (!confirmed)
        return error;
    // With an empty folder the answer is the login variable as the form left it, which DoConnect
    // uses as an Oracle password; otherwise the answer is "OK".
    return folder.isEmpty() ? login : QStringLiteral("OK");
}

QString clsAction::C_Trim(QString &str)
{
    // With a "|" at position 2 or later, everything up to it and one trailing "|" go, so "3|a|b|"
    // becomes "a|b"; str itself is changed too.
    const int bar = InStr(str, QStringLiteral("|"));
    if (bar > 1) {
        str = Mid(str, bar + 1);
        if (Right(str, 1) == QLatin1String("|"))
            str.chop(1);
    }
    return str;
}

// The input is "count|name,type|...", optionally followed by character 1 and a prefix, and only
// the part before each comma is kept. "2|id,int|nm,char|" with prefix "t" gives "t.id|t.nm".
QString clsAction::C_Pick(QString &strIn)
{
    QString text = strIn;
    QString prefix;
    const int one = InStr(text, Chr(1));
    if (one > 0) {
        prefix = Mid(text, one + 1);
        text = Left(text, one - 1);
    }
    const int bar = InStr(text, QStringLiteral("|"));
    // A too short text, or one without a count before a "|", comes back unchanged, prefix part
    // included.
    if (Len(text) < 2 || bar <= 1)
        return strIn;
    const int count = int(Val(Left(text, bar - 1)));
    QString rest = Mid(text, bar + 1);
    QString result;
    // At most count items are taken, and the walk also stops when the text runs out.
    for (int i = 0; i < count && !rest.isEmpty(); ++i) {
        const int comma = InStr(rest, QStringLiteral(","));
        const int end = InStr(rest, QStringLiteral("|"));
        QString name = comma > 0 && (end == 0 || comma < end) ? Left(rest, comma - 1)
                       : end > 0                                ? Left(rest, end - 1)
                                                                : rest;
        if (!prefix.isEmpty())
            name = prefix + QStringLiteral(".") + name;
        result += name + QStringLiteral("|");
        rest = end > 0 ? Mid(rest, end + 1) : QString();
    }
    if (Right(result, 1) == QLatin1String("|"))
        result.chop(1);
    return result;
}

QVariant clsAction::GetConnection()
{
    if (!Conn)
        return QVariant();
    return QVariant::fromValue(*Conn);
}

QString clsAction::SetConnection(QVariant &cn)
{
    // Only a value whose type is exactly ado::Connection is taken.
    if (!cn.canConvert<ado::Connection>() || cn.metaType() != QMetaType::fromType<ado::Connection>())
        return QStringLiteral("Error:");
    ModuleState &m = Module();
    // An owned connection is closed before it is replaced; the new one is lent, so this object
    // never closes it.
    if (Conn && ConnOwned) {
        if (m.SharedConn && *m.SharedConn == *Conn)
            m.SharedConn.reset();
        Conn->Close();
    }
    Conn = cn.value<ado::Connection>();
    ConnOwned = false;
    m.CurConnectString = Conn->ConnectionString();
    return QStringLiteral("OK");
}

// ------------------------------------------------------------------------------------------------ handlers

bool clsAction::ReadProfileFile()
{
    // ProfileFile is set by the constructor and by SetDatabase.
    const QString path = ProgramFolder::file(QStringLiteral("\\Profiles\\") + ProfileFile);
    ModuleState &m = Module();
    // A missing or too short profile is reported through ResultText and false, not by failing;
    // only a read error fails. The text is stored even when it is then judged too short.
    if (!QFileInfo(path).isFile()) {
        ResultText = QStringLiteral("Error: File ") + path + vbCrLf + QStringLiteral("doesn't exists.");
        return false;
    }
    QString text;
    QString error;
    if (!textfiles::GetFileText(path, text, &error))
        fail(error);
    m.ProfileText = text;
    if (Len(text) < 2) {
        ResultText = QStringLiteral("Error: File ") + path + vbCrLf + QStringLiteral("has a wrong data.");
        return false;
    }
    return true;
}

bool clsAction::CheckConnection()
{
    if (!Conn) {
        // This text already starts with "Error:", so run passes it on as it is.
        ResultText = kNoConnection;
        return false;
    }
    return true;
}

void clsAction::SetDatabase(const QString &argument)
{
    ModuleState &m = Module();
    // Each call starts from the SQL Server defaults and clears the owner filter, so only a third
    // part "ORACLE", in any case, switches to the Oracle profile.
    IsOracle = false;
    ProfileFile = QStringLiteral("MSSQL.txt");
    m.ServerKind = QStringLiteral("7");
    m.OwnerFilter.clear();
    const int comma = InStr(argument, QStringLiteral(","));
    // Without a comma the server and database names stay as they were.
    if (comma > 0) {
        ServerName = Trim(Left(argument, comma - 1));
        const QString rest = Mid(argument, comma + 1);
        const int second = InStr(rest, QStringLiteral(","));
        if (second > 0) {
            DatabaseName = Trim(Left(rest, second - 1));
            if (UCase(Trim(Mid(rest, second + 1))) == QLatin1String("ORACLE")) {
                ProfileFile = QStringLiteral("ORACLE.txt");
                m.ServerKind = QStringLiteral("ORACLE");
                IsOracle = true;
            }
        } else {
            // "server,database" without a kind names the database too.
            DatabaseName = Trim(rest);
        }
    }
    ReadProfileFile();
}

QString clsAction::WordByLine(const QString &argument, bool byWord)
{
    // The argument is a list, character 2, then a line number or a word; nothing before character
    // 2 gives an empty answer.
    const int two = InStr(argument, Chr(2));
    if (two <= 1)
        return QString();
    const QString key = Mid(argument, two + 1);
    int n = 0;
    if (!byWord) {
        bool ok = false;
        n = Trim(key).toInt(&ok);
        if (!ok)
            return QString();
    }
    QString list = Left(argument, two - 1);
    // Lines are split at CR LF, or at "|" when there is none: "a|b|c" with key 2 gives "b", and
    // GETLINEBYWORD with key "c" gives "3".
    if (!list.contains(vbCrLf))
        list.replace(QLatin1Char('|'), vbCrLf);
    list += vbCrLf;
    QStringList lines = list.split(vbCrLf);
    lines.removeLast(); // the text after the last CR LF is not a line
    if (byWord) {
        // The word must equal a whole line in the same letter case, and the first match counts.
        const int at = int(lines.indexOf(key));
        return at < 0 ? QString() : QString::number(at + 1);
    }
    // A number below 1 means the first line; a number past the list gives "Error".
    if (n < 1)
        n = 1;
    if (lines.size() < n)
        return QStringLiteral("Error");
    return lines.at(n - 1);
}

void clsAction::DoInputBox(const QString &argument)
{
    // Arguments under 3 characters leave the result at "OK".
    if (Len(argument) < 3)
        return;
    frmSQLPr form(frmSQLPr::Variant::Library);
    ResultText = form.Display(QStringLiteral("|") + argument + QStringLiteral("|"));
}

void clsAction::DoMenu(const QString &argument)
{
    ResultText.clear();
    if (argument.isEmpty())
        return;
    frmMenu form;
    ResultText = form.Display(argument + QStringLiteral("|"));
}

void clsAction::DoMasterDetail(const QString &argument)
{
    QString text = argument;
    // Without character 2 the mode is 3 and the word "::"; with one the rest is the word and the
    // mode stays 3; with two the mode sits between them.
    long mode = 3;
    QString word = QStringLiteral("::");
    const int two = InStr(argument, Chr(2));
    if (two > 0) {
        text = Left(argument, two - 1);
        const QString rest = Mid(argument, two + 1);
        const int second = InStr(rest, Chr(2));
        if (second > 0) {
            mode = long(Val(Left(rest, second - 1)));
            word = Mid(rest, second + 1);
        } else {
            word = rest;
        }
    }
    frmMsDet form(nullptr, MsDetBuild::Library, MasterDetailReaders());
    ResultText = QString::number(form.Display(text, mode, word, IsOracle, 0));
}

void clsAction::DoEditor(const QString &argument)
{
    if (Len(Module().ProfileText) < 2)
        ReadProfileFile();
    ResultText = QStringLiteral("OK");
    // A short argument holding "STYLE=", in any case, only stores the style that follows and
    // answers "OK".
    if (Len(argument) < 40) {
        const int at = InStr(1, argument, QStringLiteral("STYLE="), vbTextCompare);
        if (at > 0) {
            Module().EditorStyle = Mid(argument, at + 6);
            return;
        }
    }
    frmEdit form;
    form.sSave.clear();
    QString text = argument;
    QString version = Module().ServerKind;
    // Text saved by an earlier editor call that ended with "BACK" is handed back to the form, and
    // the argument then goes in without line normalising.
    if (Len(EditorText) < 6)
        text = NormalizeCRLF(argument);
    else
        form.sSave = EditorText;
    EditorText.clear();
    Module().SharedConn = Conn;
    QString server = ServerName;
    QString database = DatabaseName;
    bool ora = IsOracle;
    const QString answer = form.Display(server, database, text, version, ora);
    // Only a "BACK" answer is returned, and its saved text is kept for the next call; any other
    // ending leaves "OK" and no saved text.
    if (answer.startsWith(QLatin1String("BACK"))) {
        EditorText = form.sSave;
        ResultText = answer;
    }
}

QString clsAction::ReadSavedLogin()
{
    // The saved password is looked up in Talvo.sav in the program folder by database and server
    // name.
    return savedlogins::ReadPassword(ProgramFolder::file(QStringLiteral("\\Talvo.sav")), DatabaseName, ServerName);
}

bool clsAction::OpenConnection(const QString &connectString, QString &error)
{
    // The new connection is opened first, so a failure leaves the current one in place; only
    // success closes an owned predecessor.
    ado::Connection conn;
    conn.setCommandTimeout(300);
    if (conn.Open(connectString)) {
        ModuleState &m = Module();
        if (Conn && ConnOwned) {
            if (m.SharedConn && *m.SharedConn == *Conn)
                m.SharedConn.reset();
            Conn->Close();
        }
        Conn = conn;
        ConnOwned = true;
        return true;
    }
    error = conn.Errors();
    // Only the server goes to the log: the connection text may hold a password, and a driver may quote it.
    qCInfo(lcVirmont) << "connection to" << ServerName << "failed:" << ado::MaskPasswords(error);
    return false;
}

void clsAction::DoConnect(const QString &argument)
{
    // Every CONNECT argument, CLOSE and STATE included, needs a readable profile.
    if (!ReadProfileFile())
        return;
    ModuleState &m = Module();
    const QString word = UCase(Trim(argument));
    if (word == QLatin1String("CLOSE")) {
        EditorText.clear();
        if (!Conn)
            fail(QStringLiteral("There is no connection to close."));
        // Only a connection that CONNECT opened is closed; a lent one stays open for its owner.
        if (ConnOwned)
            Conn->Close();
        // The shared slot is emptied whether or not the connection was owned, since this object
        // drops it either way.
        if (m.SharedConn && *m.SharedConn == *Conn)
            m.SharedConn.reset();
        Conn.reset();
        ConnOwned = false;
        return;
    }
    if (word == QLatin1String("STATE")) {
        if (!Conn)
            fail(QStringLiteral("There is no connection."));
        ResultText = QString::number(Conn->State());
        return;
    }

    // The profile's "Connect" item gives the connection text; the server and database names are
    // then taken from the module state.
    m.LibConnectString = GetProfileItem(QStringLiteral("Connect"), argument);
    ServerName = m.CurServer;
    DatabaseName = m.CurDatabase;
    QString cs = m.LibConnectString.trimmed();

    if (IsOracle) {
        QString password = ReadSavedLogin();
        if (password.isEmpty()) {
            QString ask = QStringLiteral(",") + DatabaseName + QStringLiteral(",") + ServerName;
            password = SvPsw(ask);
        }
        // Only a password of 2 or more characters that is no error text is added; "=NULL;" values
        // become empty quoted ones.
        if (Len(password) >= 2 && !password.startsWith(QLatin1String("Error")))
            cs = appendPair(cs, QStringLiteral("Password"), password);
        cs.replace(QStringLiteral("=NULL;"), QStringLiteral("=\"\";"));
    }

    QString override;
    QString fallback;
    QString error;
    bool opened = false;
    bool typed = false; // the override is what the user typed (login "|" password), never a connection text
    // SQL Server first asks for a login; an answer is tried first, with the profile's text kept as
    // a fallback.
    if (!IsOracle) {
        frmPassword form;
        override = form.Login(ServerName, DatabaseName, true).trimmed();
        if (Len(override) > 1)
            fallback = cs;
    }
    // Without a login answer the profile's text is tried; when it fails, Oracle ends with the
    // error, while SQL Server asks again with no fallback.
    if (Len(override) <= 1) {
        override.clear();
        if (OpenConnection(cs, error)) {
            opened = true;
        } else if (IsOracle) {
            Conn.reset();
            ConnOwned = false;
            ResultText = QStringLiteral("Error: ") + error;
            return;
        } else {
            frmPassword form;
            const QString ready = frmPassword::ProfileConnectText(ServerName, DatabaseName);
            override = form.Login(ServerName, DatabaseName, false);
            // The answer counts as typed login data when the profile gives no ready connection
            // text; it is then neither trimmed nor taken as a connection text.
            typed = ready.isEmpty();
            if (!typed)
                override = override.trimmed();
            fallback.clear();
        }
    }
    if (!opened) {
        if (Len(override) <= 2) {
            ResultText = QStringLiteral("Error: ") + error;
            return;
        }
        // An answer holding "=" is used as a connection text; "login|password" fills the template
        // together with the database and server names; anything else ends with the error.
        if (!typed && override.contains(QLatin1Char('='))) {
            cs = override;
        } else if (override.contains(QLatin1Char('|'))) {
            const int bar = InStr(override, QStringLiteral("|"));
            // Field by field, each value quoted, so no value can change another or add keywords.
            cs = kLoginTemplate.arg(ado::QuoteConnectionValue(Mid(override, bar + 1)),
                                    ado::QuoteConnectionValue(Left(override, bar - 1)),
                                    ado::QuoteConnectionValue(DatabaseName), ado::QuoteConnectionValue(ServerName));
        } else {
            ResultText = QStringLiteral("Error: ") + error;
            return;
        }
        // The connection text is tried, then the fallback once; clearing fallback ends the loop.
        for (;;) {
            if (OpenConnection(cs, error)) {
                opened = true;
                break;
            }
            if (Len(fallback) >= 3) {
                cs = fallback;
                fallback.clear();
                continue;
            }
            break;
        }
        if (!opened) {
            // A connection that did not open is not reported as made.
            if (Conn && ConnOwned)
                Conn->Close();
            // A failed reconnect drops the previous connection as well, although OpenConnection
            // had kept it.
            Conn.reset();
            ConnOwned = false;
            ResultText = QStringLiteral("Error: ") + error;
            return;
        }
    }

    m.CurConnectString = cs;
    // A server whose version text contains " 6." is marked kind "6"; otherwise the kind stays as
    // it was.
    ado::Recordset rs = Conn->Execute(QStringLiteral("select @@version"));
    if (rs.State() == ado::adStateOpen && !rs.EOF_() && rs.Fields().Count() > 0
        && ado::ValueText(rs.Fields(0).Value()).contains(QStringLiteral(" 6.")))
        m.ServerKind = QStringLiteral("6");
    rs.Close();
    // The answer is the connection text with its passwords masked.
    ResultText = ado::MaskPasswords(cs);
}

void clsAction::DoRS(const QString &argument)
{
    if (!CheckConnection())
        return;
    QString sql = argument;
    QString sep = QStringLiteral(",");
    bool colNames = false;
    bool noCount = ListMode;
    // Options are cut off in this order: "!CHR" makes character 1 the field separator and
    // "!COLNAMES" asks for column names, both ending the statement where they stand; "!NONUM" is
    // cut out alone and drops the count; " SKIP:" starts a list of values, one per line.
    int at = InStr(UCase(sql), QStringLiteral("!CHR"));
    if (at > 0) {
        sep = Chr(1);
        sql = Left(sql, at - 1);
    }
    at = InStr(UCase(sql), QStringLiteral("!COLNAMES"));
    if (at > 0) {
        colNames = true;
        sql = Left(sql, at - 1);
    }
    at = InStr(UCase(sql), QStringLiteral("!NONUM"));
    if (at > 0) {
        noCount = true;
        sql = Left(sql, at - 1) + Mid(sql, at + 6);
    }
    QString skip;
    at = InStr(UCase(sql), QStringLiteral(" SKIP:"));
    if (at > 0) {
        // Wrapping the list in CR LF lets a value match only a whole entry.
        skip = vbCrLf + Mid(sql, at + 6) + vbCrLf;
        sql = Left(sql, at - 1);
    }
    QString fields;
    QString filter;
    SplitFieldsAndFilter(sql, fields, filter);
    sql = Trim(sql);
    filter = Trim(filter);
    // The field list becomes ",A,B", upper-case without blanks around commas, the form FieldChosen
    // is given.
    fields = QStringLiteral(",") + UCase(Trim(fields));
    fields.replace(QStringLiteral(" ,"), QStringLiteral(","));
    fields.replace(QStringLiteral(", "), QStringLiteral(","));
    // This column list marks the Oracle object query, whose kind column becomes a prefix on the
    // name.
    const bool oracleMarks = sql.contains(QStringLiteral(" OBJECT_NAME,OBJECT_TYPE,STATUS"));

    ado::Recordset rs = Conn->Execute(sql);
    if (!Conn->Errors().isEmpty())
        fail(Conn->Errors());
    if (rs.State() != ado::adStateOpen)
        fail(QStringLiteral("The statement gave no record set."));
    if (!filter.isEmpty() && !rs.setFilter(filter))
        fail(rs.Error());

    QString rows;
    qint64 count = 0;
    const ado::Fields flds = rs.Fields();
    const int nf = flds.Count();
    if (colNames) {
        QString row;
        for (int i = 0; i < nf; ++i)
            row += flds.Item(i).Name() + QStringLiteral(",");
        row.chop(1);
        rows = row + QStringLiteral("|");
        count = 1;
    } else {
        QList<bool> chosen;
        for (int i = 0; i < nf; ++i)
            chosen << FieldChosen(fields, flds.Item(i).Name());
        for (; !rs.EOF_(); rs.MoveNext()) {
            QString row;
            bool skipped = false;
            bool first = true;
            for (int i = 0; i < nf; ++i) {
                if (!chosen.at(i))
                    continue;
                const QString value = ado::ValueText(flds.Item(i).Value());
                // A row with any chosen value equal to a skip entry is dropped and not counted.
                if (!skip.isEmpty() && skip.contains(vbCrLf + value + vbCrLf)) {
                    skipped = true;
                    break;
                }
                // In that query only the first chosen value is written; a package or type kind in
                // a later one puts its marker in front, so "PKG" with "PACKAGE" gives "p() PKG"
                // and the status is left out.
                if (oracleMarks && !first) {
                    if (value == QLatin1String("PACKAGE BODY"))
                        row = QStringLiteral("pb() ") + row;
                    else if (value == QLatin1String("PACKAGE"))
                        row = QStringLiteral("p() ") + row;
                    else if (value == QLatin1String("TYPE BODY"))
                        row = QStringLiteral("tb() ") + row;
                    else if (value == QLatin1String("TYPE"))
                        row = QStringLiteral("t() ") + row;
                } else {
                    row += value + sep;
                }
                first = false;
            }
            if (skipped)
                continue;
            if (!row.isEmpty())
                row.chop(1);
            ++count;
            rows += row + QStringLiteral("|");
        }
    }
    rs.Close();
    // Without options the answer is "count|row|row|", fields joined by the separator; list mode
    // and column names leave out the count.
    ResultText = (noCount || colNames ? QString() : QString::number(count) + QStringLiteral("|")) + rows;
}

void clsAction::DoTables(const QString &argument)
{
    if (!CheckConnection())
        return;
    // List mode keeps the count out of DoRS's answer.
    ListMode = true;
    ResultText.clear();
    QString sql = GetProfileItem(QStringLiteral("Tables"), QString());
    // Oracle owner names are upper-cased before they are added to the statement.
    sql = AddOwnerFilter(sql, IsOracle ? UCase(argument) : argument, IsOracle);
    const QString skip = GetProfileItem(QStringLiteral("SkipTables"), QString());
    // The skip list travels to DoRS as a " SKIP:" tail, which DoRS cuts off again.
    if (Len(skip) > 1)
        sql += QStringLiteral(" SKIP:") + skip;
    DoRS(sql);
}

void clsAction::DoProcedures(const QString &argument)
{
    if (!CheckConnection())
        return;
    ListMode = true;
    ResultText.clear();
    QString sql = GetProfileItem(QStringLiteral("Procedures"), QString());
    sql = AddOwnerFilter(sql, argument, IsOracle);
    const QString skip = GetProfileItem(QStringLiteral("SkipProcs"), QString());
    if (Len(skip) > 1)
        sql += QStringLiteral(" SKIP:") + skip;
    const QString kind = UCase(argument);
    // The kind list is swapped only where the profile statement holds that exact text.
    if (kind == QLatin1String("TYPES") || kind == QLatin1String("PACKAGES"))
        sql.replace(QStringLiteral("in ('PROCEDURE','FUNCTION')"),
                    QStringLiteral("in ('PACKAGE','PACKAGE BODY','TYPE','TYPE BODY')"));
    DoRS(sql);
}

void clsAction::DoProcedure(const QString &argument)
{
    if (!CheckConnection())
        return;
    ListMode = true;
    const CatalogRead r = ReadProcText(*Conn, ProcedureStatement(argument, IsOracle));
    if (!r.error.isEmpty())
        fail(r.error);
    // No record set gives an error text naming the statement instead of a failure.
    ResultText = r.hasRecordset ? r.text : QStringLiteral("Error: in statement ") + r.sql;
}

void clsAction::DoTable(const QString &argument)
{
    if (!CheckConnection())
        return;
    const CatalogRead r = ReadFieldLines(*Conn, TableStatement(argument, IsOracle), true, QStringLiteral("|"));
    if (!r.error.isEmpty())
        fail(r.error);
    if (!r.hasRecordset) {
        ResultText = QStringLiteral("Error: in statement ") + r.sql;
        return;
    }
    // The answer is the line count, "|", then the field lines.
    ResultText = QString::number(r.count) + QStringLiteral("|") + r.text;
}

void clsAction::DoExecute(const QString &argument)
{
    if (!CheckConnection())
        return;
    // Database errors fail; success leaves "OK".
    ado::Recordset rs = Conn->Execute(argument, nullptr, ado::adExecuteNoRecords);
    if (!Conn->Errors().isEmpty())
        fail(Conn->Errors());
}

} // namespace virmont

// ------------------------------------------------------------------------------------------------ entry points

TALVO_AUTOMATION_SERVER("Virmont.clsAction", virmont::clsAction)

namespace virmont {

void clsAction::DoMap(const QString &argument)
{
    QString arg = argument;
    QString file;
    // The last ",FILE=", in any case, splits off a file name for the map.
    if (const qsizetype f = arg.lastIndexOf(QLatin1String(",FILE="), -1, Qt::CaseInsensitive); f >= 0) {
        file = arg.mid(f + 6);
        arg = arg.left(f);
    }
    QString start;
    // The start is the text from "MAP{" on, or else whatever follows the last "=".
    if (const qsizetype d = arg.indexOf(QLatin1String("MAP{"), 0, Qt::CaseInsensitive); d >= 0)
        start = arg.mid(d);
    else if (const qsizetype e = arg.lastIndexOf(QLatin1Char('=')); e >= 0)
        start = arg.mid(e + 1);
    bool procs = arg.contains(QLatin1String("PROCEDURE"), Qt::CaseInsensitive);
    // procs goes to the window by reference; when the window switches between procedures and
    // tables, the list is rebuilt for the other kind and the map shown again with no start.
    for (;;) {
        QString list;
        if (procs) {
            DoProcedures(QStringLiteral("All"));
            list = ResultText;
        } else {
            // Tables and views are joined into one list; list mode keeps counts out of it.
            DoTables(QStringLiteral("TABLE"));
            list = ResultText;
            DoTables(QStringLiteral("VIEW"));
            list += ResultText;
        }
        ListMode = false;
        Module().SharedConn = Conn;
        const bool kind = procs;
        bool ora = IsOracle;
        list = FixDots(list);
        MapWindow().Display(list, start, procs, file, ora);
        if (procs == kind)
            break;
        start.clear();
    }
    // A start that the window left beginning with character 1 is the answer without that
    // character; otherwise the answer is "OK".
    ResultText = start.startsWith(QChar(1)) ? start.mid(1) : QStringLiteral("OK");
}

} // namespace virmont
