// Virmont's public class: database commands given as one line of text, "Command_Name:Command_String".
// Every command answers "OK", data text, or a text that begins with "Error:"; nothing is thrown across the
// library boundary. Objects of one thread share the thread's module state (ModuleState.h).
#pragma once
#include "platform/data/Ado.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace virmont {

class clsAction : public QObject {
    Q_OBJECT
public:
    explicit clsAction(QObject *parent = nullptr);
    ~clsAction() override;

    // Asks for a password ("folder,login,server"); with a folder it is saved in the saved-login store.
    Q_INVOKABLE QString SvPsw(QString &strIn);
    // A "|" list without its leading count part and trailing "|"; also left in the argument.
    Q_INVOKABLE QString C_Trim(QString &str);
    // The first n names of a TABLE answer, optionally with a prefix (after character 1) and ".".
    Q_INVOKABLE QString C_Pick(QString &strIn);
    // The object's connection (a QObject), or an empty value when there is none.
    Q_INVOKABLE QVariant GetConnection();
    // Borrows the caller's open connection; the caller keeps ownership.
    Q_INVOKABLE QString SetConnection(QVariant &cn);
    Q_INVOKABLE QString Command(QString &cmdLine);
    // The second argument is accepted and never used.
    Q_INVOKABLE QString Command(QString &cmdLine, QVariant &oo);

    static int liveCount();

    // What this object holds, for the library's own windows.
    const std::optional<ado::Connection> &connection() const { return Conn; }

private:
    struct Failure {
        QString description;
    };
    [[noreturn]] static void fail(const QString &description);
    [[noreturn]] void notAvailable(const QString &what);

    QString run(const QString &cmdLine);
    void dispatch(const QString &word, const QString &argument);

    // Handlers
    bool ReadProfileFile();
    bool CheckConnection();
    void SetDatabase(const QString &argument);
    QString WordByLine(const QString &argument, bool byWord);
    void DoInputBox(const QString &argument);
    void DoMenu(const QString &argument);
    void DoEditor(const QString &argument);
    void DoMasterDetail(const QString &argument);
    void DoConnect(const QString &argument);
    void DoRS(const QString &argument);
    void DoTables(const QString &argument);
    void DoMap(const QString &argument);
    void DoProcedures(const QString &argument);
    void DoProcedure(const QString &argument);
    void DoTable(const QString &argument);
    void DoExecute(const QString &argument);
    QString ReadSavedLogin();
    bool OpenConnection(const QString &connectString, QString &error);

    // Object state
    QString ErrorText;
    QString ResultText;
    bool ListMode = false;
    QString ProfileFile;
    QString ServerName;
    QString DatabaseName;
    QString EditorText;
    std::optional<ado::Connection> Conn;
    bool ConnOwned = false; // opened by CONNECT (closed by CLOSE), not lent by the caller
    bool IsOracle = false;
};

} // namespace virmont
