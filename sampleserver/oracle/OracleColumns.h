// The column names whose values are always in SQLite's own number forms (or are no numbers): every column of that
// name in every table and view of the connection is text, a date, or a NUMBER too narrow to need a key (see
// OracleValues.h). Orderings and comparisons of such columns can stay SQLite's own, which reads them by an index.
#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace oracle {

class NarrowColumns {
public:
    // The names (as stored: bare names in capitals), read again only when a schema has changed.
    const QSet<QString> &names(sqlite3 *db, const QStringList &schemas);
    // The names every column of which is a number, as of the last names().
    const QSet<QString> &numberNames() const { return m_numbers; }

private:
    QSet<QString> m_names;
    QSet<QString> m_numbers;
    QList<qint64> m_versions;
};

} // namespace oracle
