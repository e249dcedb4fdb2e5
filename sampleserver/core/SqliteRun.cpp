/*
 * Runs one SQLite statement from prepare to finalize. It binds each value by position and steps
 * until SQLite stops returning rows, collecting them when asked. It returns SQLite's error text,
 * or an empty string on success.
 */
#include "sampleserver/core/SqliteRun.h"

#include <sqlite3.h>

namespace embedded {

QString Run(sqlite3 *db, const QString &sql, const QVariantList &binds, QList<QVariantList> *rows)
{
    sqlite3_stmt *st = nullptr;
    // Length -1 makes SQLite read the SQL up to its terminating NUL; only the first statement in
    // the text is compiled.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    // SQLite parameters are numbered from 1, so binds[0] fills ?1. SQLITE_TRANSIENT makes SQLite
    // copy the bytes, since t and b die at the end of their branch.
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant &v = binds[i];
        if (v.isNull()) {
            sqlite3_bind_null(st, i + 1);
        } else if (v.typeId() == QMetaType::QString) {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            // Every type not tested above is bound through toLongLong.
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Without a rows list the statement is still stepped to its end, so writes complete and
        // errors are still reported.
        if (!rows)
            continue;
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_INTEGER:
                row << QVariant(qlonglong(sqlite3_column_int64(st, c)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(st, c));
                break;
            // Text and blob cells both arrive here as QString, read as UTF-8 from
            // sqlite3_column_text.
            default:
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                         sqlite3_column_bytes(st, c));
            }
        }
        *rows << row;
    }
    // The loop left on anything but SQLITE_DONE means a failed step; the message is read before
    // the statement is finalized.
    const QString err = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return err;
}

} // namespace embedded
