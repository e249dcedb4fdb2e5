// The data dictionary of the Oracle-flavoured server: each owner's file keeps engine tables (TALVO$…) of what
// SQLite does not keep itself — constraints as declared, triggers' heads, arguments of stored units — and the
// connection reads them, with SQLite's own catalogue, through temporary ALL_ and USER_ views.
#pragma once
#include "sampleserver/oracle/OracleDdl.h"

#include <QString>
#include <QStringList>

struct sqlite3;

namespace oracle {

// Each owner's stored PL/SQL texts, line by line as ALL_SOURCE shows them.
inline constexpr char kSourceTable[] = "TALVO$SOURCE";

class Dictionary {
public:
    // owners[i] lives in schemas[i] ("main" for the login's own) on db.
    Dictionary(sqlite3 *db, const QStringList &owners, const QStringList &schemas, const QString &login);

    // The engine tables in every owner's file, and the views over them; "" or the error.
    QString setUp();

    // The schema of an owner ("" for the login's own); "" when there is no such owner.
    QString schemaOf(const QString &owner) const;
    QString ownerOf(const QString &owner) const { return owner.isEmpty() ? m_login : owner; }

    // Records the constraints of a table SQLite has just made (enforce false: SQLite enforces them), or adds them
    // to an existing one (ALTER TABLE … ADD), enforcing keys with unique indexes and checks with triggers.
    QString addConstraints(const QString &owner, const QString &table, QList<Constraint> constraints, bool enforce);
    QString dropConstraint(const QString &owner, const QString &table, const Constraint &which);
    // Before DROP TABLE: "" or the error when other tables' foreign keys refer to it and cascade is not given.
    QString checkTableDrop(const QString &owner, const QString &table, bool cascade);
    // After DROP TABLE: its constraints, the foreign keys that referred to it and its triggers go.
    QString forgetTable(const QString &owner, const QString &table);

    // A stored unit's text has been kept: its arguments or its trigger head follow it. type is PROCEDURE,
    // FUNCTION, PACKAGE, PACKAGE BODY, TRIGGER, TYPE or TYPE BODY; unit is the text from the kind on.
    QString recordUnit(const QString &owner, const QString &type, const QString &name, const QString &unit);
    // DROP of a unit: "" or ORA-04043 when there is none.
    QString dropUnit(const QString &owner, const QString &type, const QString &name);

    // A view's query as it was written, for ALL_VIEWS; forgetView when the view goes.
    QString recordView(const QString &owner, const QString &name, const QString &query);
    QString forgetView(const QString &owner, const QString &name);

    // For error messages: "OWNER.NAME" of the primary or unique key of a table on these columns, the owner of the
    // first table so named, and the owner of a constraint; "" when there is none.
    QString keyNamed(const QString &table, const QStringList &columns) const;
    QString ownerOfTable(const QString &table) const;
    QString ownerOfConstraint(const QString &name) const;

private:
    QString table(const QString &schema, const char *name) const;
    QString constraintName(const QString &schema, const Constraint &c);
    QString resolveReference(const QString &owner, Constraint *c, const QList<Constraint> &pending, QString *refName);
    QString enforce(const QString &schema, const QString &owner, const QString &table, const Constraint &c);
    QString checkTriggers(const QString &schema, const QString &table, const QString &name, const QString &condition,
                          const QString &message);
    QString anchoredType(const QString &owner, const QString &anchor);
    QStringList views() const;
    QString shownNames(const QString &body) const;

    sqlite3 *m_db;
    QStringList m_owners;
    QStringList m_schemas;
    QString m_login;
};

} // namespace oracle
