/*
 * Saves a pane's text into its database or falls back to a file save. Run picks a route. The
 * Oracle route writes the extracted source into a temporary script and runs the profile's
 * analyzer, which counts as saved when its output says "No errors". The SQL Server route
 * recognises the object and prepares drop and grant text. Unless the server was excused earlier,
 * it checks a script through the analyzer, then runs drops, text and grants in one transaction.
 * Throughout, the pane p supplies the server, database, connections and flags, and a batch save
 * (SaveTarget of 2 or more characters) reports into SaveReport instead of showing errors.
 */
#include "workbench/objedit/DbSave.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "workbench/objedit/SaveScripts.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/LaunchFolders.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace objedit {

using namespace vb;

namespace {

// The hourglass for the length of a scope, put back on every way out.
class BusyCursor {
public:
    // The cursor is restored in the destructor, so early returns inside a scope also restore it.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Example: server "S1" and database "D" give "Initial Catalog=D;Data Source=S1;". This is handed
// as substitutions to the profile's "Connect" item.
QString connectSubstitutions(const QString &server, const QString &database)
{
    return QStringLiteral("Initial Catalog=") + database + QStringLiteral(";Data Source=") + server
           + QStringLiteral(";");
}

bool readWhole(const QString &path, QString &text)
{
    QFile f(path);
    // The open only tests that the file exists and is readable; the text itself is read by
    // GetFileText.
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    f.close();
    RURereza::GetFileText(path, text);
    return true;
}

} // namespace

QString PrivateTempFile(const QString &suffix)
{
    // The folder is TempDir when set, otherwise the launch folder below the system temp path. When
    // neither is available, the result is "".
    QString folder = RURereza::TempDir;
    if (folder.isEmpty())
        folder = launchfolders::LaunchFolderIn(QDir::tempPath());
    if (folder.isEmpty())
        return QString();
    QTemporaryFile f(QDir(folder).filePath(QStringLiteral("tmpXXXXXX") + suffix));
    // Auto-removal is off, so the file outlives the QTemporaryFile object and callers remove it
    // themselves.
    f.setAutoRemove(false);
    if (!f.open())
        return QString();
    return f.fileName();
}

bool DbSave::OpenProfileConnection(ado::Connection &conn, const QString &server, const QString &database,
                                   int timeoutSeconds, QString *error)
{
    const QString cs = RURereza::GetProfileItem(QStringLiteral("Connect"), connectSubstitutions(server, database));
    conn.setCommandTimeout(timeoutSeconds);
    // The password is passed separately only when one is set; otherwise the connection string
    // alone is used.
    const bool ok = RURereza::ConnPassword.isEmpty() ? conn.Open(cs)
                                                      : conn.Open(cs, QString(), RURereza::ConnPassword);
    // When the connection reports no error text, a message naming the server is used instead.
    if (!ok && error)
        *error = conn.Errors().isEmpty() ? QStringLiteral("The connection to %1 cannot be opened.").arg(server)
                                         : conn.Errors();
    return ok;
}

bool DbSave::inBatch() const
{
    return p.SaveTarget.size() >= 2;
}

bool DbSave::IsNewObject(const QString &name)
{
    ado::Connection conn;
    // A connection that cannot be opened makes the object count as new.
    if (!OpenProfileConnection(conn, p.uServer, p.uDB, 90, nullptr))
        return true;
    // The name is prefixed with Chr(1), and the answer is read from the shared CatalogResult
    // rather than a return value.
    RURereza::GetProcText(Chr(1) + name, conn, QString());
    conn.Close();
    const QString &r = RURereza::CatalogResult;
    // The object exists only when the result has at least 3 characters and does not start with
    // "Error:".
    return !(r.size() >= 3 && !r.startsWith(QStringLiteral("Error:")));
}

void DbSave::Run()
{
    // TargetVersion is read and cleared at once, so it applies to this save only, whatever route
    // follows.
    const QString targetVersion = p.TargetVersion;
    p.TargetVersion.clear();
    const QString text = p.txtEdit()->Text();
    // With no server, or when the text is a wizard script, the text goes to the file save.
    if (p.uServer.isEmpty() || IsWizardScriptForSave(text)) {
        fileFallback();
        return;
    }
    p.ucCode()->Text(QString());
    // The Chr(150) warning only informs the user; the save continues.
    if (text.contains(QChar(150)))
        modal::MsgBox(QStringLiteral("There is symbol Chr$(150)=A0 in the text."), modal::vbOKOnly);
    switch (ChooseSaveRoute(text, p.uServer, p.us_Ver)) {
    case SaveRoute::Oracle:
        oracleRoute(text);
        break;
    case SaveRoute::SqlServer:
        sqlServerRoute(text, targetVersion);
        break;
    case SaveRoute::File:
        fileFallback();
        break;
    }
}

void DbSave::fileFallback()
{
    // Inside a save into several databases the file save would start that save again for the same target.
    if (inBatch()) {
        // A batch appends a failure to the report instead of starting a file save.
        p.SaveReport += QStringLiteral("failed.\r\nThe text is not an object that can be saved into a database.\r\n\r\n");
        return;
    }
    p.RunAction(6);
    p.DbAndFile = false;
}

void DbSave::showError(const QString &text)
{
    p.ShowMessageText(text);
    p.ErrorListShown = true;
    p.ShowMessageList();
    p.ucCode()->setFocus();
    // Each error shown this way also re-enables the save button.
    p.SetSaveEnabled(true);
}

void DbSave::failBatchOrShow(const QString &text)
{
    if (inBatch()) {
        p.SaveReport += QStringLiteral("failed.\r\n") + text + QStringLiteral("\r\n\r\n");
        p.SetSaveEnabled(true);
        return;
    }
    showError(text);
}

bool DbSave::runCheck(const QStringList &argv, const QByteArray &input, const QString &errFile,
                         QString &output, QString *why)
{
    const ShellyResult r = Shelly::Run(argv, input);
    // Three failures are told apart: the program did not start, it was still running when Shelly
    // stopped waiting after WaitMs, or its output file could not be read.
    if (!r.started) {
        *why = QStringLiteral("The check program \"%1\" cannot be started; nothing was saved.")
                   .arg(argv.value(0));
        return false;
    }
    if (!r.finished) {
        *why = QStringLiteral("The check program was still running after %1 seconds; nothing was saved.")
                   .arg(Shelly::WaitMs / 1000);
        return false;
    }
    // The check's output is taken from errFile, not from the program's standard output.
    if (!readWhole(errFile, output)) {
        *why = QStringLiteral("The output of the check program cannot be read; nothing was saved.");
        return false;
    }
    return true;
}

void DbSave::oracleRoute(const QString &text)
{
    QString source = text;
    // When extraction changes the text, the declaration's kind and name are logged, and only the
    // extracted source is checked.
    if (OracleSourceText(text) != text) {
        QString kind, name;
        OracleDeclaration(text, kind, name);
        if (!kind.isEmpty() && !name.isEmpty())
            RURereza::WriteLog(kind + name, p.us_Ver, p.uDB);
        source = OracleSourceText(text);
    }
    const QString sqlFile = PrivateTempFile(QStringLiteral(".sql"));
    const QString errFile = PrivateTempFile(QStringLiteral(".err"));
    if (sqlFile.isEmpty() || errFile.isEmpty()) {
        showError(QStringLiteral("No temporary file can be made; nothing was saved."));
        return;
    }
    // The file is removed right after being made, so a readable errFile afterwards can only have
    // been written by the check program.
    QFile::remove(errFile);
    AnalyzerArgs a;
    a.input = sqlFile;
    // A server of "NULL" is passed to the analyzer as no server.
    a.server = p.uServer == QLatin1String("NULL") ? QString() : p.uServer;
    a.database = p.uDB;
    a.output = errFile; // for a check program that writes where it is told rather than where the script spools
    bool passwordOnStdin = false;
    QStringList argv = AnalyzerCommand(RURereza::GetProfileItem(QStringLiteral("Editor")), a, &passwordOnStdin);
    // The command line tool asks for the password; it is never put on the command line.
    const QByteArray input = RURereza::ConnPassword.isEmpty() ? QByteArray()
                                                              : (RURereza::ConnPassword + QLatin1Char('\n')).toUtf8();
    QString output, why;
    bool ok;
    {
        // The busy cursor covers both writing the script and running the check.
        BusyCursor busy;
        RURereza::PutFileText(sqlFile, OracleScript(errFile, source));
        ok = runCheck(argv, input, errFile, output, &why);
    }
    // Both temporary files are removed whether the check succeeded or not.
    QFile::remove(errFile);
    QFile::remove(sqlFile);
    if (!ok) {
        showError(why);
        return;
    }
    // Success is recognised only by "No errors" in the output. The pane is then marked saved and
    // the save button stays disabled.
    if (output.contains(QStringLiteral("No errors"))) {
        p.HideMessageList();
        p.SetSaveEnabled(false, true);
        p.MarkSaved();
        p.txtEdit()->setFocus();
        return;
    }
    showError(output.isEmpty() ? QStringLiteral("No reply from Oracle.") : output);
}

bool DbSave::collectGrants(const QString &name, bool useTarget, QString &grants)
{
    ado::Connection own;
    // With useTarget the batch's TargetConn is used. Otherwise a fresh profile connection with a
    // 90-second timeout is opened and closed afterwards.
    ado::Connection *conn = &p.TargetConn;
    if (!useTarget) {
        if (!OpenProfileConnection(own, p.uServer, p.uDB, 90, nullptr))
            return false;
        conn = &own;
    }
    ado::Recordset rs = conn->Execute(GrantQuery(name));
    QList<QPair<int, QString>> rows;
    // A recordset that is not open yields no rows, and GrantText still builds the grants from the
    // empty list.
    if (rs.State() != 0) {
        while (!rs.EOF_()) {
            rows.append({rs.Fields().Item(0).Value().toInt(), rs.Fields().Item(QStringLiteral("UserName")).Value().toString()});
            rs.MoveNext();
        }
        rs.Close();
    }
    if (!useTarget)
        own.Close();
    grants = GrantText(rows, name);
    return true;
}

bool DbSave::execute(ado::Connection &conn, const QString &drops, const QString &text, const QString &grants,
                     QString *error)
{
    // Failure is detected only through the connection's error text after each statement.
    auto run = [&](const QString &sql) {
        conn.Execute(sql);
        const QString e = conn.Errors();
        if (!e.isEmpty()) {
            *error = e;
            return false;
        }
        return true;
    };
    if (!run(QStringLiteral("BEGIN TRANSACTION")))
        return false;
    // The && chain stops at the first failure. The steps run in this order: drops,
    // QUOTED_IDENTIFIER OFF, the text, grants, commit. Empty drops or grants are skipped, and each
    // comma expression runs processEvents and always yields true.
    const bool done = (drops.trimmed().isEmpty() || run(drops)) && run(QStringLiteral("SET QUOTED_IDENTIFIER OFF"))
                      && run(text) && (QCoreApplication::processEvents(), true)
                      && (grants.trimmed().isEmpty() || run(grants)) && (QCoreApplication::processEvents(), true)
                      && run(QStringLiteral("COMMIT TRANSACTION"));
    // The rollback is sent only while the connection is still open.
    if (!done && conn.State() != 0)
        conn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    return done;
}

void DbSave::sqlServerRoute(QString text, const QString &targetVersion)
{
    const SqlObject obj = RecogniseSqlObject(text);
    // Text that is not a recognised object goes to the file save.
    if (!obj.found()) {
        fileFallback();
        return;
    }
    if (obj.name.isEmpty()) {
        if (inBatch())
            p.SaveReport += QStringLiteral("failed.\r\nThe object has no name.\r\n\r\n");
        return;
    }
    // A target version means a batch-style save over p.TargetConn instead of a profile connection.
    const bool useTarget = !targetVersion.isEmpty();
    const bool newer = NewerThanVersion6(p.us_Ver, targetVersion);
    QString drops, grants;
    // PrepareObjectSave is told whether the object already exists and gets a callback that
    // collects the current grants. When it returns false, the save stops here.
    if (!PrepareObjectSave(text, obj, !IsNewObject(obj.name), newer, drops, grants,
                           [&](QString &g) { return collectGrants(obj.name, useTarget, g); }))
        return;
    // For kind code 1, a trailing GO is added before the check script is built. The executed text
    // then has its GO lines removed, so only the check script keeps them.
    if (obj.kind->code == 1)
        text += QStringLiteral("\r\nGO\r\n");

    // The save button is disabled from here on; each failure path re-enables it.
    p.SetSaveEnabled(false, true);
    const QString check = CheckScript(drops, text, grants);
    if (obj.kind->code == 1)
        text = WithoutGoLines(text);

    // A server recorded in NoCheckServer skips the analyzer check.
    if (p.uServer != p.NoCheckServer) {
        const QString sqlFile = PrivateTempFile(QStringLiteral(".sql"));
        const QString errFile = PrivateTempFile(QStringLiteral(".err"));
        if (sqlFile.isEmpty() || errFile.isEmpty()) {
            failBatchOrShow(QStringLiteral("No temporary file can be made; nothing was saved."));
            return;
        }
        AnalyzerArgs a;
        a.input = sqlFile;
        a.server = p.uServer;
        a.database = p.uDB;
        a.output = errFile;
        a.newerThan6 = newer;
        bool passwordOnStdin = false;
        const QStringList argv =
            AnalyzerCommand(RURereza::GetProfileItem(QStringLiteral("Editor")), a, &passwordOnStdin);
        const QByteArray input = passwordOnStdin ? (RURereza::ConnPassword + QLatin1Char('\n')).toUtf8() : QByteArray();
        QString output, why;
        bool ok;
        {
            BusyCursor busy;
            RURereza::PutFileText(sqlFile, check);
            QFile::remove(errFile);
            ok = runCheck(argv, input, errFile, output, &why);
        }
        QFile::remove(errFile);
        QFile::remove(sqlFile);
        if (!ok) {
            failBatchOrShow(why);
            return;
        }
        // Only the output from the error mark onwards is shown or reported.
        const int mark = FindErrorMark(output);
        if (mark >= 0) {
            const QString cut = output.mid(mark);
            // A batch never asks; it records the failure and moves on.
            if (inBatch()) {
                failBatchOrShow(cut);
                return;
            }
            bool goOn = false;
            // For the two listed messages the user may save anyway. Saying OK stores the server in
            // NoCheckServer, so later saves to it skip the check. goOn keeps the question from
            // being asked twice.
            for (const QString &known :
                 {QStringLiteral("Heterogeneous queries require"), QStringLiteral("Net-Library error")}) {
                if (!goOn && output.contains(known)
                    && modal::MsgBox(cut + vbCrLf + QStringLiteral("Do you want to save code?"), modal::vbOKCancel)
                           == modal::vbOK) {
                    p.NoCheckServer = p.uServer;
                    goOn = true;
                }
            }
            if (!goOn) {
                showError(cut);
                return;
            }
        }
    }

    // The object is logged before execution, so failed saves appear in the log too.
    RURereza::WriteLog(obj.logText(), p.us_Ver, p.uDB);

    ado::Connection own;
    ado::Connection *conn = &p.TargetConn;
    QString error;
    bool ok = true;
    {
        BusyCursor busy;
        if (!useTarget) {
            ok = OpenProfileConnection(own, p.uServer, p.uDB, 90, &error);
            conn = &own;
        }
        if (ok)
            ok = execute(*conn, WithoutGoLines(drops), text, WithoutGoLines(grants), &error);
    }
    if (!useTarget)
        own.Close();
    if (!ok) {
        qCInfo(lcObjEdit) << "save failed:" << obj.logText();
        failBatchOrShow(error);
        return;
    }
    // Only a save over a profile connection marks the pane saved; a target save only appends to
    // the batch report.
    if (!useTarget) {
        p.HideMessageList();
        p.MarkSaved();
        p.txtEdit()->setFocus();
    } else if (inBatch()) {
        p.SaveReport += QStringLiteral("is saved.\r\n");
    }
}

} // namespace objedit
