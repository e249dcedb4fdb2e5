/*
 * Saves the text of the command library's editor pane. For Oracle, Run executes the source on a
 * connection. For SQL Server, it optionally recognises the object after CREATE and lets
 * PrepareObjectSave build drops and grants, using exists and collectGrants, each of which opens
 * its own connection unless the target connection applies. It then runs the check script and the
 * real script through analyze. showError and saved leave the pane either ready to save again or
 * marked as saved.
 */
#include "workbench/objedit/LibSave.h"

#include "controls/ucListBox.h"
#include "platform/data/Ado.h"
#include "platform/modal/Modal.h"
#include "workbench/grid/GridVariant.h"
#include "workbench/objedit/DbSave.h"
#include "workbench/objedit/SaveScripts.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/RURereza.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

namespace objedit {

namespace {

// The wait cursor is set in the constructor and restored when the object leaves scope.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The batch separator that keeps the grants apart from the object's own text.
const QString kGo = QStringLiteral("\r\nGO\r\n");

} // namespace

// The error is shown in the message list, and the save is enabled again so the user can retry.
void LibSave::showError(const QString &text)
{
    p.ShowMessageText(text);
    p.ErrorListShown = true;
    p.ShowMessageList();
    p.ucCode()->setFocus();
    p.SetSaveEnabled(true);
}

void LibSave::saved()
{
    p.HideMessageList();
    p.SetSaveEnabled(false, true);
    p.MarkSaved();
    p.txtPlain()->setFocus();
}

bool LibSave::openOwn(ado::Connection &conn, QString *error)
{
    // The own connection allows 90 seconds per command.
    conn.setCommandTimeout(90);
    const QString cs = h.ConnectionText(p.uServer, p.uDB);
    const QString password = h.Password();
    // The password is passed separately only when the host has one.
    const bool ok = password.isEmpty() ? conn.Open(cs) : conn.Open(cs, QString(), password);
    // When the connection reports no error text, a message naming the server is used instead.
    if (!ok && error)
        *error = conn.Errors().isEmpty() ? QStringLiteral("The connection to %1 cannot be opened.").arg(p.uServer)
                                         : conn.Errors();
    return ok;
}

bool LibSave::exists(const QString &name)
{
    ado::Connection conn;
    // A connection that cannot be opened counts as "object does not exist".
    if (!openOwn(conn, nullptr))
        return false;
    const bool found = h.ObjectExists(conn, name);
    conn.Close();
    return found;
}

bool LibSave::collectGrants(const QString &name, bool useTarget, QString &grants)
{
    ado::Connection own;
    // The target connection is used as it is and never closed here; only the own connection is
    // opened and closed.
    ado::Connection *conn = &p.TargetConn;
    if (!useTarget) {
        if (!openOwn(own, nullptr))
            return false;
        conn = &own;
    }
    ado::Recordset rs = conn->Execute(GrantQuery(name));
    QList<QPair<int, QString>> rows;
    // A recordset state of 0 means it is closed, and the grant text is then built from no rows.
    if (rs.State() != 0) {
        for (; !rs.EOF_(); rs.MoveNext())
            rows.append({rs.Fields().Item(0).Value().toInt(),
                         rs.Fields().Item(QStringLiteral("UserName")).Value().toString()});
        rs.Close();
    }
    if (!useTarget)
        own.Close();
    grants = GrantText(rows, name);
    return true;
}

bool LibSave::analyze(const QString &script, bool newer)
{
    // The scripts go to private files of their own, never to a fixed name in a shared folder.
    const QString sqlFile = PrivateTempFile(QStringLiteral(".sql"));
    const QString errFile = PrivateTempFile(QStringLiteral(".err"));
    // A file that was created is removed before giving up.
    if (sqlFile.isEmpty() || errFile.isEmpty()) {
        QFile::remove(sqlFile);
        QFile::remove(errFile);
        showError(QStringLiteral("No temporary file can be made; nothing was saved."));
        return false;
    }
    AnalyzerArgs a;
    a.input = sqlFile;
    a.server = p.uServer;
    a.database = p.uDB;
    a.output = errFile;
    a.newerThan6 = newer;
    bool passwordOnStdin = false;
    // The command comes from the profile's "Editor" item; passwordOnStdin tells whether the
    // password is fed on the process's input.
    const QStringList argv = AnalyzerCommand(h.ProfileItem(QStringLiteral("Editor")), a, &passwordOnStdin);
    const QByteArray input = passwordOnStdin ? (h.Password() + QLatin1Char('\n')).toUtf8() : QByteArray();
    ShellyResult r;
    QString output;
    bool read = false;
    {
        BusyCursor busy;
        RURereza::PutFileText(sqlFile, script);
        // Removing any old error file first ensures the output read below comes from this run.
        QFile::remove(errFile);
        r = Shelly::Run(argv, input, WaitMs);
        QFile f(errFile);
        // The error file counts as read only when the process finished and the file can be opened.
        if (r.finished && f.open(QIODevice::ReadOnly)) {
            f.close();
            RURereza::GetFileText(errFile, output);
            read = true;
        }
    }
    QFile::remove(errFile);
    QFile::remove(sqlFile);
    if (!read) {
        p.SetSaveEnabled(true);
        // A program that started but left no readable file gets the timeout message, with 9000 ms
        // shown as 9 seconds.
        modal::MsgBox(!r.started ? QStringLiteral("The check program \"%1\" cannot be started; nothing was saved.")
                                       .arg(argv.value(0))
                                 : QStringLiteral("The check program gave no answer within %1 seconds; nothing was "
                                                  "saved.")
                                       .arg(WaitMs / 1000));
        return false;
    }
    // Output without an error mark means success; otherwise the message list shows the text from
    // the mark on.
    const int mark = FindErrorMark(output);
    if (mark >= 0) {
        showError(output.mid(mark));
        return false;
    }
    return true;
}

void LibSave::oracle(const QString &text, bool useTarget)
{
    // SharedConnection may give no connection, which is reported as an error without executing
    // anything.
    std::optional<ado::Connection> conn = useTarget ? std::optional<ado::Connection>(p.TargetConn)
                                                    : h.SharedConnection();
    if (!conn) {
        showError(QStringLiteral("Connection is not established."));
        return;
    }
    {
        BusyCursor busy;
        conn->Execute(OracleSourceText(text));
    }
    const QString error = conn->Errors();
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    saved();
}

void LibSave::Run(bool recognise)
{
    // The target version is read and cleared at once, so it applies to this save only.
    const QString targetVersion = p.TargetVersion;
    p.TargetVersion.clear();
    const bool useTarget = !targetVersion.isEmpty();
    QString text = p.Text();
    p.ucCode()->Text(QString());
    if (p.bOra) {
        oracle(text, useTarget);
        return;
    }
    const bool newer = NewerThanVersion6(p.us_Ver, targetVersion);
    QString drops, grants;
    if (recognise) {
        const SqlObject obj = RecogniseSqlObject(text);
        // This build knows views, triggers and procedures only.
        if (!obj.found() || obj.kind->word == QLatin1String("FUNCTION") || obj.kind->word == QLatin1String("PROC ")) {
            modal::MsgBox(QStringLiteral("Can not find CREATE <Object> words."));
            return;
        }
        if (obj.name.isEmpty()) {
            modal::MsgBox(QStringLiteral("Can not find ") + obj.kind->name + QStringLiteral("'s name."));
            return;
        }
        // PrepareObjectSave may stop the save; grants are collected through the lambda only when
        // it asks for them.
        if (!PrepareObjectSave(text, obj, exists(obj.name), newer, drops, grants,
                               [&](QString &g) { return collectGrants(obj.name, useTarget, g); }))
            return;
    }
    // Save stays disabled while the analyzer runs, and showError enables it again after a failure.
    p.SetSaveEnabled(false, true);
    // The real script runs only after the check script reports no error.
    if (!analyze(CheckScript(drops, text, grants), newer))
        return;
    if (!analyze(drops + text + kGo + grants, newer))
        return;
    saved();
}

} // namespace objedit
