// The package store of a server (msdb's sysdtspackages) reached through the ADO stand-in, so the embedded
// sample server and a real SQL Server over ODBC are read by the same code; and the storage files.
#pragma once
#include "platform/data/Ado.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class QJsonObject;

namespace dts {

struct PackageInfo {
    QString Name, Description, Owner, PackageID, VersionID;
    QDateTime CreationDate;
    qint64 PackageSize = 0;
    int PackageType = 0;
};

// Records handed out one by one, as the model's collection does.
class PackageInfos {
public:
    bool EOF_() const { return m_pos >= m_items.size(); }
    // The next record; an empty one after the last.
    PackageInfo Next() { return EOF_() ? PackageInfo() : m_items.at(m_pos++); }
    qsizetype Count() const { return m_items.size(); }
    // Orders the records not yet handed out by creation date, then name.
    void SortByDateAndName();

private:
    friend class PackageSQLServer;
    QList<PackageInfo> m_items;
    qsizetype m_pos = 0;
};

// A run of a package as msdb's package log keeps it.
struct PackageLogRecord {
    QString Name, Description, ID, VersionID, LineageFull, Computer, Operator, ErrorDescription;
    int LineageShort = 0;
    QDateTime StartTime, FinishTime, LogDate;
    double ExecutionTime = 0;
    qint64 ErrorCode = 0;
};

// A step of a run, from the step log.
struct StepLogRecord {
    int StepExecutionID = 0;
    QString LineageFull, StepName, ErrorDescription;
    int StepExecutionStatus = 0, StepExecutionResult = 0, ProgressCount = 0;
    QDateTime StartTime, FinishTime;
    double ExecutionTime = 0;
    qint64 ErrorCode = 0;
};

class PackageSQLServer {
public:
    // Lists the packages: all names when name is empty, all packages when packageId is empty; only the newest
    // version of each package when returnLatest is set. Ordered by name, newest version first.
    PackageInfos EnumPackageInfos(const QString &name, bool returnLatest, const QString &packageId);
    // The runs logged for a package (every package when name is empty), a version or a lineage, newest first.
    QList<PackageLogRecord> EnumPackageLogRecords(const QString &name, const QString &versionId,
                                                  const QString &lineageFull);
    // The steps logged for a run, in the order they ran.
    QList<StepLogRecord> EnumStepLogRecords(const QString &lineageFull);
    // The error of the last call, "" when it succeeded.
    QString Error() const { return m_error; }
    ado::Connection &connection() { return m_conn; }

private:
    friend class Application;
    ado::Connection m_conn;
    QString m_error;
};

class Application {
public:
    // Opens the package store of a server; nullptr and *error when the server or the login is refused.
    std::shared_ptr<PackageSQLServer> GetPackageSQLServer(const QString &server, const QString &login,
                                                          const QString &password, int flags, QString *error);
};

// Opens the msdb of a server through the ADO stand-in; the password goes to the provider only, never into the
// connection text. An empty login or the trusted flag means a trusted connection.
bool OpenStore(ado::Connection &conn, const QString &server, const QString &login, const QString &password,
               int flags, QString *error);
// A Unicode literal for T-SQL text.
QString SqlLiteral(const QString &text);

// The packages of a storage file, in file order; "" or an error text (missing, unreadable, foreign or damaged).
QString ReadStorageFile(const QString &path, QList<QJsonObject> *packages);
// Writes the packages as the whole file, or leaves the old file as it was.
QString WriteStorageFile(const QString &path, const QList<QJsonObject> &packages);

} // namespace dts
