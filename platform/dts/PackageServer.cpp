/*
 * Provides the msdb access shared by the package calls and the listing classes. SqlLiteral and
 * OpenStore build the escaped literals and the connection that every server query uses.
 * PackageSQLServer keeps one open connection for listing packages and reading the package and step
 * logs. Each listing call clears m_error first, builds an optional WHERE clause from name and GUID
 * conditions, and on an invalid identifier or a failed query returns an empty result with the
 * reason in m_error. The storage-file helpers wrap a list of package objects in a format-tagged
 * JSON document and read that list back.
 */
#include "platform/dts/PackageServer.h"
#include "platform/text/TextFiles.h"
#include "platform/data/ConnectionString.h"
#include "platform/dts/DtsPackage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <algorithm>

namespace dts {

namespace {
// The tag that ReadStorageFile requires in a file's format member.
const QString kStorageFormat = QStringLiteral("Brindlet.DTSStorageFile");
// ReadStorageFile rejects files with a higher version; lower or missing versions are read.
constexpr int kStorageVersion = 1;
} // namespace

// Doubles each single quote and wraps the text as a Unicode literal: it's becomes N'it''s'.
QString SqlLiteral(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("N'") + s + QLatin1Char('\'');
}

bool OpenStore(ado::Connection &conn, const QString &server, const QString &login, const QString &password,
               int flags, QString *error)
{
    if (server.trimmed().isEmpty()) {
        *error = QStringLiteral("No server name was given.");
        return false;
    }
    // The server name goes through QuoteConnectionValue, so characters such as ';' in it cannot
    // split the connection string. The catalog is always msdb.
    QString text = QStringLiteral("Provider=SQLOLEDB.1;Data Source=") + ado::QuoteConnectionValue(server.trimmed()) +
                   QStringLiteral(";Initial Catalog=msdb;");
    // No login name, or the trusted flag, means integrated security; in that case the login and
    // password are not passed to Open.
    const bool trusted = login.isEmpty() || (flags & DTSSQLStgFlag_UseTrustedConnection);
    if (trusted)
        text += QStringLiteral("Integrated Security=SSPI;");
    if (!conn.Open(text, trusted ? QString() : login, trusted ? QString() : password)) {
        *error = ado::MaskPasswords(conn.Errors());
        if (error->isEmpty())
            *error = QStringLiteral("Cannot connect to server %1.").arg(server);
        return false;
    }
    return true;
}

// Returns null with *error set when the connection cannot be opened. Otherwise the returned object
// holds the open connection for the later Enum calls.
std::shared_ptr<PackageSQLServer> Application::GetPackageSQLServer(const QString &server, const QString &login,
                                                                   const QString &password, int flags,
                                                                   QString *error)
{
    auto s = std::make_shared<PackageSQLServer>();
    if (!OpenStore(s->m_conn, server, login, password, flags, error))
        return nullptr;
    return s;
}

// An empty name or packageId drops that condition, so with both empty every version of every
// package is listed.
PackageInfos PackageSQLServer::EnumPackageInfos(const QString &name, bool returnLatest, const QString &packageId)
{
    m_error.clear();
    PackageInfos infos;
    QString sql = QStringLiteral("SELECT name, description, createdate, owner, DATALENGTH(packagedata) AS size, "
                                 "packagetype, id, versionid FROM msdb.dbo.sysdtspackages");
    QStringList where;
    if (!name.isEmpty())
        where << QStringLiteral("name = ") + SqlLiteral(name);
    if (!packageId.isEmpty()) {
        const QString id = NormalGuid(packageId);
        if (id.isEmpty()) {
            m_error = QStringLiteral("The package identifier is not valid: %1").arg(packageId);
            return infos;
        }
        where << QStringLiteral("id = '") + id.mid(1, id.size() - 2) + QLatin1Char('\'');
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The sort groups each package's versions together with the newest first, which the
    // returnLatest filter below relies on.
    sql += QStringLiteral(" ORDER BY name, id, createdate DESC");
    ado::Recordset rs = m_conn.Execute(sql);
    if (rs.State() != ado::adStateOpen) {
        m_error = m_conn.Errors();
        return infos;
    }
    QString lastId;
    while (!rs.EOF_()) {
        PackageInfo i;
        i.PackageID = NormalGuid(rs.Fields(6).Value().toString());
        // With returnLatest, a row is kept only when its id differs from the last kept one, so
        // only the first and newest version of each package is listed. For example, ids A, A, B
        // keep rows 1 and 3.
        if (!returnLatest || i.PackageID != lastId) {
            i.Name = rs.Fields(0).Value().toString();
            i.Description = rs.Fields(1).Value().toString();
            i.CreationDate = rs.Fields(2).Value().toDateTime();
            i.Owner = rs.Fields(3).Value().toString();
            i.PackageSize = rs.Fields(4).Value().toLongLong();
            i.PackageType = rs.Fields(5).Value().toInt();
            i.VersionID = NormalGuid(rs.Fields(7).Value().toString());
            lastId = i.PackageID;
            infos.m_items.append(std::move(i));
        }
        rs.MoveNext();
    }
    return infos;
}

namespace {

// "column = literal" conditions of the log queries; false with the error when an identifier is no GUID.
bool addGuidCondition(QStringList &where, const char *column, const QString &value, QString *error)
{
    // An empty value adds no condition and is not an error.
    if (value.isEmpty())
        return true;
    const QString id = NormalGuid(value);
    if (id.isEmpty()) {
        *error = QStringLiteral("The identifier is not valid: %1").arg(value);
        return false;
    }
    where << QString::fromLatin1(column) + QStringLiteral(" = '") + id.mid(1, id.size() - 2) + QLatin1Char('\'');
    return true;
}

} // namespace

QList<PackageLogRecord> PackageSQLServer::EnumPackageLogRecords(const QString &name, const QString &versionId,
                                                                const QString &lineageFull)
{
    m_error.clear();
    QList<PackageLogRecord> out;
    QStringList where;
    if (!name.isEmpty())
        where << QStringLiteral("name = ") + SqlLiteral(name);
    // The first invalid identifier stops the call with its reason in m_error, and no query runs.
    if (!addGuidCondition(where, "versionid", versionId, &m_error) ||
        !addGuidCondition(where, "lineagefull", lineageFull, &m_error))
        return out;
    QString sql = QStringLiteral("SELECT name, description, id, versionid, lineagefull, lineageshort, starttime, endtime, "
                                 "elapsedtime, computer, operator, logdate, errorcode, errordescription FROM "
                                 "msdb.dbo.sysdtspackagelog");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The most recent runs come first.
    ado::Recordset rs = m_conn.Execute(sql + QStringLiteral(" ORDER BY starttime DESC"));
    if (rs.State() != ado::adStateOpen) {
        m_error = m_conn.Errors();
        return out;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        PackageLogRecord r;
        r.Name = rs.Fields(0).Value().toString();
        r.Description = rs.Fields(1).Value().toString();
        r.ID = NormalGuid(rs.Fields(2).Value().toString());
        r.VersionID = NormalGuid(rs.Fields(3).Value().toString());
        r.LineageFull = NormalGuid(rs.Fields(4).Value().toString());
        r.LineageShort = rs.Fields(5).Value().toInt();
        r.StartTime = rs.Fields(6).Value().toDateTime();
        r.FinishTime = rs.Fields(7).Value().toDateTime();
        r.ExecutionTime = rs.Fields(8).Value().toDouble();
        r.Computer = rs.Fields(9).Value().toString();
        r.Operator = rs.Fields(10).Value().toString();
        r.LogDate = rs.Fields(11).Value().toDateTime();
        r.ErrorCode = rs.Fields(12).Value().toLongLong();
        r.ErrorDescription = rs.Fields(13).Value().toString();
        out.append(std::move(r));
    }
    return out;
}

QList<StepLogRecord> PackageSQLServer::EnumStepLogRecords(const QString &lineageFull)
{
    m_error.clear();
    QList<StepLogRecord> out;
    QStringList where;
    if (!addGuidCondition(where, "lineagefull", lineageFull, &m_error))
        return out;
    QString sql = QStringLiteral("SELECT stepexecutionid, lineagefull, stepname, stepexecstatus, stepexecresult, "
                                 "starttime, endtime, elapsedtime, errorcode, errordescription, progresscount FROM "
                                 "msdb.dbo.sysdtssteplog");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Step rows come back in ascending execution id.
    ado::Recordset rs = m_conn.Execute(sql + QStringLiteral(" ORDER BY stepexecutionid"));
    if (rs.State() != ado::adStateOpen) {
        m_error = m_conn.Errors();
        return out;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        StepLogRecord r;
        r.StepExecutionID = rs.Fields(0).Value().toInt();
        r.LineageFull = NormalGuid(rs.Fields(1).Value().toString());
        r.StepName = rs.Fields(2).Value().toString();
        r.StepExecutionStatus = rs.Fields(3).Value().toInt();
        r.StepExecutionResult = rs.Fields(4).Value().toInt();
        r.StartTime = rs.Fields(5).Value().toDateTime();
        r.FinishTime = rs.Fields(6).Value().toDateTime();
        r.ExecutionTime = rs.Fields(7).Value().toDouble();
        r.ErrorCode = rs.Fields(8).Value().toLongLong();
        r.ErrorDescription = rs.Fields(9).Value().toString();
        r.ProgressCount = rs.Fields(10).Value().toInt();
        out.append(std::move(r));
    }
    return out;
}

void PackageInfos::SortByDateAndName()
{
    // Sorts only the items from m_pos onward and leaves earlier ones in place. The order is by
    // creation date, then name, and the stable sort keeps rows with equal date and name in their
    // fetched order.
    std::stable_sort(m_items.begin() + m_pos, m_items.end(), [](const PackageInfo &a, const PackageInfo &b) {
        return a.CreationDate != b.CreationDate ? a.CreationDate < b.CreationDate : a.Name < b.Name;
    });
}

QString ReadStorageFile(const QString &path, QList<QJsonObject> *packages)
{
    QFile f(path);
    // *packages is cleared only after every check passes, so on error it keeps what the caller
    // passed in.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open the storage file %1: %2").arg(path, f.errorString());
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    // A document that is not an object yields an empty object, so it fails the format check
    // together with unparsable text.
    const QJsonObject o = doc.object();
    if (err.error != QJsonParseError::NoError || o.value(QStringLiteral("format")).toString() != kStorageFormat)
        return QStringLiteral("%1 is not a DTS storage file this program can read.").arg(path);
    if (o.value(QStringLiteral("version")).toInt() > kStorageVersion)
        return QStringLiteral("%1 is a storage file of a newer format version.").arg(path);
    packages->clear();
    for (const QJsonValue &v : o.value(QStringLiteral("packages")).toArray())
        packages->append(v.toObject());
    return QString();
}

QString WriteStorageFile(const QString &path, const QList<QJsonObject> &packages)
{
    QJsonArray list;
    for (const QJsonObject &p : packages)
        list.append(p);
    const QJsonObject o{{QStringLiteral("format"), kStorageFormat},
                        {QStringLiteral("version"), kStorageVersion},
                        {QStringLiteral("packages"), list}};
    // QSaveFile writes to a temporary file and replaces path only on commit, so a half-written
    // storage file never takes the old one's place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write the storage file %1: %2").arg(path, f.errorString());
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Indented);
    QString why;
    // A short write cancels the save, so the commit cannot replace the old file; the reason is
    // kept for the message.
    if (f.write(json) != json.size()) {
        why = f.errorString();
        f.cancelWriting();
    }
    // The commit is left to textfiles::CommitWhole, and its failure text in why goes into the
    // returned message.
    if (!why.isEmpty() || !textfiles::CommitWhole(f, &why))
        return QStringLiteral("Cannot write the storage file %1: %2").arg(path, why);
    return QString();
}

} // namespace dts
