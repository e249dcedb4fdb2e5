// The save of a pane's text into the database: the route (file, Oracle, SQL Server), the compile-only check
// through the profile's analyzer program, and the execution inside a transaction. A failed save changes
// neither the pane's text nor its changed state, and says why; the save button is enabled again on every
// failure path.
#pragma once
#include "platform/data/Ado.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class ucEdit;

namespace objedit {

class DbSave {
public:
    explicit DbSave(ucEdit &pane) : p(pane) {}

    // The save button's handler.
    void Run();

    // True unless the object's text can be read from the pane's server and database.
    bool IsNewObject(const QString &name);

    // A new connection to server and database from the profile's "Connect" item; false and *error when it does
    // not open.
    static bool OpenProfileConnection(ado::Connection &conn, const QString &server, const QString &database,
                                      int timeoutSeconds, QString *error);

private:
    void fileFallback();
    void oracleRoute(const QString &text);
    void sqlServerRoute(QString text, const QString &targetVersion);
    // Runs the analyzer on the script; the output, or false and a reason in *why (shown to the user).
    bool runCheck(const QStringList &argv, const QByteArray &input, const QString &errFile, QString &output,
                     QString *why);
    bool collectGrants(const QString &name, bool useTarget, QString &grants);
    bool execute(ado::Connection &conn, const QString &drops, const QString &text, const QString &grants,
                 QString *error);
    void showError(const QString &text);
    void failBatchOrShow(const QString &text);
    bool inBatch() const;

    ucEdit &p;
};

// A new file of the per-launch private folder (0600) with a unique name ending in suffix; "" when none can be
// made.
QString PrivateTempFile(const QString &suffix);

} // namespace objedit
