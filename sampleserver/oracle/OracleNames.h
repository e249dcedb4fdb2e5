// Name resolution as Oracle's: an unqualified name reaches only the login's own objects. SQLite would look for it
// in every attached owner's database too; the guard refuses, while a statement is prepared, any direct use of
// another owner's table that the statement does not name with its owner.
#pragma once
#include <QSet>
#include <QString>

struct sqlite3;

namespace oracle {

// SQLite compares names without case, Oracle a quoted name exactly. A name with small letters is stored with a
// mark before each of them, so that "emp", "Emp" and EMP are three names to SQLite; names in capitals, all bare
// names among them, are stored as written.
inline constexpr char16_t kSmallLetterMark = u'\uE000';
QString StoredName(const QString &name);
// The name as written, for whatever the client sees (fields, the dictionary, errors).
QString ShownName(QString stored);
// The SQL expression of the name as written for a stored name held in column.
QString ShownNameSql(const QString &column);

class NameGuard {
public:
    void install(sqlite3 *db);
    // Guards the preparing of statement (as SQLite gets it) until end().
    void begin(const QString &statement);
    void end() { m_active = false; }
    // Whether the guard refused a name since begin().
    bool refused() const { return m_refused; }

private:
    static int authorize(void *self, int action, const char *a, const char *b, const char *db, const char *inner);
    QSet<QString> m_qualified;  // "OWNER.NAME" the statement names, in capitals
    bool m_active = false;
    bool m_refused = false;
};

} // namespace oracle
