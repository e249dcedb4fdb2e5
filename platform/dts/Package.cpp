/*
 * Implements the Package calls against msdb's sysdtspackages table and against storage files. Each
 * server call opens its own connection through OpenStore, builds its WHERE or INSERT text from
 * escaped literals, and returns the provider's error text when something fails. The storage-file
 * calls read and write whole files through ReadStorageFile and WriteStorageFile. A package's state
 * is m_data plus m_loaded. The load calls replace both only on success, the save calls refuse to
 * run until a load has succeeded, and UnInitialize clears both.
 */
#include "platform/dts/DtsPackage.h"
#include "platform/dts/PackageServer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>

namespace dts {

namespace {

// Turns an identifier into a quoted GUID literal without braces, e.g. "{1A2B...}" becomes
// '1A2B...'. On invalid text it records the reason in *error but still returns a literal, so
// callers must check error before using the result.
QString guidLiteral(const QString &text, QString *error)
{
    const QString id = NormalGuid(text);
    if (id.isEmpty())
        *error = QStringLiteral("The identifier is not valid: %1").arg(text);
    return QLatin1Char('\'') + id.mid(1, id.size() - 2) + QLatin1Char('\'');
}

// Writes the bytes as a binary literal with two hex digits per byte: bytes 7B 22 give 0x7b22. This
// lets the package document reach the packagedata column without any quoting.
QString hexLiteral(const QByteArray &bytes)
{
    return QStringLiteral("0x") + QString::fromLatin1(bytes.toHex());
}

} // namespace

Package::~Package() = default;

// Clearing m_loaded makes both save calls refuse this package until another load succeeds.
void Package::UnInitialize()
{
    m_data = PackageData();
    m_loaded = false;
}

namespace {

// The WHERE terms that pick a package by name, id and version (escaped literals); the reason when none can be made.
QString packageCondition(const QString &name, const QString &packageId, const QString &versionId, QStringList &where)
{
    QString error;
    if (!name.isEmpty())
        where << QStringLiteral("name = ") + SqlLiteral(name);
    if (!packageId.isEmpty())
        where << QStringLiteral("id = ") + guidLiteral(packageId, &error);
    if (!versionId.isEmpty())
        where << QStringLiteral("versionid = ") + guidLiteral(versionId, &error);
    // The error is checked only after all three terms are built, so one bad identifier fails the
    // whole condition, even when a valid name was given.
    if (!error.isEmpty())
        return error;
    // An empty list is refused so neither the SELECT nor the DELETE ever runs without a WHERE
    // clause, which for the DELETE would remove every package.
    if (where.isEmpty())
        return QStringLiteral("No package name or identifier was given.");
    return QString();
}

} // namespace

QString Package::LoadFromSQLServer(const QString &server, const QString &login, const QString &password, int flags,
                                   const QString &, const QString &packageId, const QString &versionId,
                                   const QString &name)
{
    ado::Connection conn;
    QString error;
    if (!OpenStore(conn, server, login, password, flags, &error))
        return error;
    QStringList where;
    if (const QString why = packageCondition(name, packageId, versionId, where); !why.isEmpty())
        return why;
    // Rows come newest first. With only a name or a package id, the first row is therefore the
    // latest version; with a version id, at most that one version matches.
    ado::Recordset rs = conn.Execute(QStringLiteral("SELECT packagedata, name, id, versionid, createdate, owner, "
                                                    "description FROM msdb.dbo.sysdtspackages WHERE ") +
                                     where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY createdate DESC"));
    // A recordset that did not open means the query failed, and the connection's error text is
    // returned as is.
    if (rs.State() != ado::adStateOpen)
        return conn.Errors();
    if (rs.EOF_())
        return QStringLiteral("The specified package does not exist on the server.");
    PackageData p;
    error = ParsePackageDocument(rs.Fields(0).Value().toByteArray(), &p);
    if (!error.isEmpty())
        return error;
    // The row is what the server knows of this version, whatever the document says.
    p.Properties.set(QStringLiteral("Name"), rs.Fields(1).Value().toString());
    p.Properties.set(QStringLiteral("PackageID"), NormalGuid(rs.Fields(2).Value().toString()));
    p.Properties.set(QStringLiteral("VersionID"), NormalGuid(rs.Fields(3).Value().toString()));
    // m_data is replaced only here, so any earlier failure leaves the previously loaded package
    // intact.
    m_data = std::move(p);
    m_loaded = true;
    return QString();
}

// Entries are tried in file order, and the first whose given criteria all match wins. Empty
// criteria match anything, so with none given the first entry is loaded.
QString Package::LoadFromStorageFile(const QString &path, const QString &, const QString &packageId,
                                     const QString &versionId, const QString &name)
{
    QList<QJsonObject> packages;
    QString error = ReadStorageFile(path, &packages);
    if (!error.isEmpty())
        return error;
    for (const QJsonObject &o : packages) {
        PackageData p;
        // A damaged or foreign-format entry aborts the search with its error, even if a later
        // entry would have matched.
        error = packageFromObject(o, &p);
        if (!error.isEmpty())
            return error;
        const auto prop = [&p](const char *n) { return p.Properties.Value(QString::fromLatin1(n)).toString(); };
        // Identifiers are compared after normalizing, so braces and letter case do not matter;
        // names compare case-sensitively.
        if ((!packageId.isEmpty() && NormalGuid(prop("PackageID")) != NormalGuid(packageId)) ||
            (!versionId.isEmpty() && NormalGuid(prop("VersionID")) != NormalGuid(versionId)) ||
            (!name.isEmpty() && prop("Name") != name))
            continue;
        m_data = std::move(p);
        m_loaded = true;
        return QString();
    }
    // Tells an empty file apart from one in which nothing matched.
    return packages.isEmpty() ? QStringLiteral("The storage file %1 holds no package.").arg(path)
                              : QStringLiteral("The storage file %1 holds no such package.").arg(path);
}

QString Package::SaveToSQLServerAs(const QString &newName, const QString &server, const QString &login,
                                   const QString &password, int flags, const QString &, const QString &,
                                   const QString &, bool)
{
    if (!m_loaded)
        return QStringLiteral("The package is not loaded.");
    if (newName.trimmed().isEmpty())
        return QStringLiteral("A package needs a name.");
    ado::Connection conn;
    QString error;
    if (!OpenStore(conn, server, login, password, flags, &error))
        return error;
    // Works on a copy, so a failed INSERT leaves m_data with its old name and identifiers.
    PackageData p = m_data;
    const QString id = NewGuid(), version = NewGuid();
    const QDateTime now = QDateTime::currentDateTime();
    p.Properties.set(QStringLiteral("Name"), newName);
    p.Properties.set(QStringLiteral("PackageID"), id);
    p.Properties.set(QStringLiteral("VersionID"), version);
    // The CreationDate property drops milliseconds, e.g. 14:03:27.512 becomes 14:03:27, while the
    // createdate column written below keeps them.
    p.Properties.set(QStringLiteral("CreationDate"), QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(),
                                                                                now.time().second())));
    // A trusted connection has no login name, so the owner is taken from the USER environment
    // variable, or is dbo when that is unset.
    const QString owner = login.isEmpty() || (flags & DTSSQLStgFlag_UseTrustedConnection)
                              ? qEnvironmentVariable("USER", QStringLiteral("dbo"))
                              : login;
    const QString sql =
        QStringLiteral("INSERT INTO msdb.dbo.sysdtspackages (name, id, versionid, description, categoryid, createdate, "
                       "owner, packagedata, packagetype) VALUES (%1, '%2', '%3', %4, "
                       "'{B8C30002-A282-11D1-B7D9-00C04FB6EFD5}', '%5', %6, %7, 0)")
            .arg(SqlLiteral(newName), id, version,
                 SqlLiteral(p.Properties.Value(QStringLiteral("Description")).toString()),
                 now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), SqlLiteral(owner),
                 hexLiteral(PackageDocument(p)));
    qint64 affected = -1;
    conn.Execute(sql, &affected);
    // Success is judged only by the connection's error text.
    if (!conn.Errors().isEmpty())
        return conn.Errors();
    m_data = std::move(p);
    return QString();
}

QString Package::SaveToStorageFile(const QString &path, const QString &, const QString &, bool)
{
    if (!m_loaded)
        return QStringLiteral("The package is not loaded.");
    QList<QJsonObject> packages;
    // A missing file starts an empty list. An existing file that cannot be read stops the save, so
    // it is never overwritten with only this package.
    if (QFileInfo::exists(path)) {
        const QString error = ReadStorageFile(path, &packages);
        if (!error.isEmpty())
            return error + QStringLiteral(" It was left unchanged.");
    }
    // The package is appended, not matched against existing entries. Saving twice leaves two
    // entries with the same identifiers, and LoadFromStorageFile then finds the earlier one first.
    packages.append(packageObject(m_data));
    return WriteStorageFile(path, packages);
}

QString Package::RemoveFromSQLServer(const QString &server, const QString &login, const QString &password, int flags,
                                     const QString &packageId, const QString &versionId, const QString &name)
{
    ado::Connection conn;
    QString error;
    if (!OpenStore(conn, server, login, password, flags, &error))
        return error;
    QStringList where;
    if (const QString why = packageCondition(name, packageId, versionId, where); !why.isEmpty())
        return why;
    qint64 affected = -1;
    conn.Execute(QStringLiteral("DELETE FROM msdb.dbo.sysdtspackages WHERE ") + where.join(QStringLiteral(" AND ")),
                 &affected);
    if (!conn.Errors().isEmpty())
        return conn.Errors();
    // A DELETE that matched no row is reported as a missing package rather than as success.
    if (affected == 0)
        return QStringLiteral("The specified package does not exist on the server.");
    return QString();
}

} // namespace dts
