// Finding a map box's links in the catalogue: foreign keys (SQL Server and Oracle) and calls between procedures.
// Window-free: the map hands in what it knows and receives boxes and links through callbacks. Every name reaches
// the catalogue SQL only as an escaped literal.
#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace virmont {

struct LinkDiscoveryContext {
    bool procedures = false; // a map of procedures: calls instead of keys
    bool isOracle = false;
    bool refreshing = false; // "Refresh links": no new boxes (callees of a procedure excepted)
    QString objectList;      // the map's objects, one per line; call rows must be one of them
    std::function<void(const QString &name)> addBox;
    // From the referenced side to the referencing side; endpoints are title + "." + item.
    std::function<void(const QString &from, const QString &to)> drawLink;
    // More than three tables take part in an Oracle table's keys: the user picks the ones to show; nullopt cancels.
    std::function<std::optional<QStringList>(const QStringList &tables)> chooseTables;
};

// The links of the box titled `title`. `field` is empty (all links), a field name ("All Relations"), or the
// character of code 1 and a field name ("Relations To": only that field's outgoing reference).
void DiscoverLinks(const QString &title, const QString &field, const LinkDiscoveryContext &ctx);

// The Oracle foreign keys of `table` ("OWNER.TABLE" or a bare name), optionally of one field (same forms as above).
void OracleLinks(const QString &table, const QString &field, const LinkDiscoveryContext &ctx);

// The catalogue statements, shown here so their quoting can be checked without a server.
QString ProcedureCalleesSql(const QString &name);
QString ProcedureCallersSql(const QString &name);
QString TableRefsSql(const QString &name);

} // namespace virmont
