#include "sampleserver/oracle/OracleFunctions.h"

#include <QDateTime>
#include <sqlite3.h>

namespace oracle {

namespace {

bool isNull(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// Oracle keeps no empty strings: '' is NULL.
bool isOracleNull(sqlite3_value *v)
{
    return isNull(v) || (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

void nvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, isOracleNull(argv[0]) ? argv[1] : argv[0]);
}

void nvl2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, isOracleNull(argv[0]) ? argv[2] : argv[1]);
}

// DECODE(expr, search, result [, search, result]… [, default]): the first search equal to expr, where two
// NULLs are equal; else the default, else NULL.
void decode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 3) {
        sqlite3_result_error(ctx, "ORA-00938: not enough arguments for function", -1);
        return;
    }
    sqlite3_value *expr = argv[0];
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        sqlite3_value *search = argv[i];
        bool same = false;
        if (isOracleNull(expr) || isOracleNull(search)) {
            same = isOracleNull(expr) && isOracleNull(search);
        } else {
            const int te = sqlite3_value_numeric_type(expr);
            const int ts = sqlite3_value_numeric_type(search);
            if ((te == SQLITE_INTEGER || te == SQLITE_FLOAT) && (ts == SQLITE_INTEGER || ts == SQLITE_FLOAT))
                same = sqlite3_value_double(expr) == sqlite3_value_double(search);
            else
                same = QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(expr))) ==
                       QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(search)));
        }
        if (same) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

} // namespace

bool RegisterFunctions(sqlite3 *db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(db, "NVL", 2, flags, nullptr, nvl, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "NVL2", 3, flags, nullptr, nvl2, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "DECODE", -1, flags, nullptr, decode, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "SYSDATE", 0, SQLITE_UTF8, nullptr, sysdate, nullptr, nullptr) == SQLITE_OK;
}

} // namespace oracle
