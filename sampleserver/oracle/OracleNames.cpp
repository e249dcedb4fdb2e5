/*
 * Converts names between their stored and shown forms, and guards statement preparation through a
 * SQLite authorizer. install() sets the callback; begin() arms it and collects every OWNER.NAME
 * pair the statement's tokens spell; SQLite then calls authorize() for each table access while
 * preparing; end() disarms it. Reads or writes of tables in attached databases pass only when
 * their pair was collected; otherwise refused() turns true.
 */
#include "sampleserver/oracle/OracleNames.h"
#include "sampleserver/oracle/OracleDdl.h"
#include "sampleserver/oracle/OracleTokens.h"

#include <sqlite3.h>

namespace oracle {

QString StoredName(const QString &name)
{
    // A name stored already keeps its marks.
    QString out;
    QChar before;
    for (const QChar c : name) {
        // The check against the character before keeps storing idempotent: "Emp" becomes E, mark,
        // m, mark, p, and storing that again changes nothing.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z') && before != QChar(kSmallLetterMark))
            out += QChar(kSmallLetterMark);
        out += c;
        before = c;
    }
    return out;
}

QString ShownName(QString stored) { return stored.remove(QChar(kSmallLetterMark)); }

// char(57344) is kSmallLetterMark, U+E000, in decimal.
QString ShownNameSql(const QString &column) { return QStringLiteral("replace(%1, char(57344), '')").arg(column); }

void NameGuard::install(sqlite3 *db) { sqlite3_set_authorizer(db, &NameGuard::authorize, this); }

void NameGuard::begin(const QString &statement)
{
    m_qualified.clear();
    m_refused = false;
    m_active = true;
    // Without a dot nothing is qualified, so any access to an attached owner's table will be
    // refused.
    if (!statement.contains(QLatin1Char('.')))
        return;
    const Tokens t(statement);
    auto isName = [&](qsizetype i) {
        return i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::QuotedName);
    };
    for (qsizetype i = 0; i + 2 < t.size(); ++i)
        if (isName(i) && t.isSymbol(i + 1, QLatin1StringView(".")) && isName(i + 2))
            m_qualified.insert(NameOf(t.text(i)).toUpper() + QLatin1Char('.') + NameOf(t.text(i + 2)).toUpper());
}

int NameGuard::authorize(void *self, int action, const char *a, const char *, const char *db, const char *inner)
{
    auto *g = static_cast<NameGuard *>(self);
    // Accesses made from inside a trigger or view (inner set) pass.
    if (!g->m_active || !db || inner || !a)
        return SQLITE_OK;
    if (action != SQLITE_READ && action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE)
        return SQLITE_OK;
    const QByteArray schema(db);
    if (schema == "main" || schema == "temp")
        return SQLITE_OK;
    const QString key = QString::fromUtf8(schema).toUpper() + QLatin1Char('.') + QString::fromUtf8(a).toUpper();
    if (g->m_qualified.contains(key))
        return SQLITE_OK;
    g->m_refused = true;
    return SQLITE_DENY;
}

} // namespace oracle
