/*
 * Turns one column of the current row of a stepped SQLite statement into what a client receives
 * for the column's SQL Server type. ColumnOutputCell tries a direct path for each declared type
 * whose SQLite storage class matches it, and fills an ado::Cell from the row. Anything that does
 * not fit such a path goes to generalValue, which builds a QVariant and hands it to
 * Interpreter::outputValue. ColumnOutputValue is that cell turned into a QVariant. Int, smallint
 * and tinyint values are range-checked on both paths.
 */
#include "sampleserver/tsql/ColumnValues.h"
#include "platform/data/Decimal.h"
#include "sampleserver/tsql/Interpreter.h"
#include "sampleserver/core/SqliteUtil.h"
#include "sampleserver/core/StoredDates.h"

#include <sqlite3.h>

namespace embedded {

// Only int, smallint and tinyint are checked; every other type returns at once. Tinyint is
// unsigned, so -1 and 256 both throw, while smallint accepts -32768 to 32767, so 32768 throws.
void CheckIntegerRange(qint64 value, const TType &type)
{
    const TBase b = type.base;
    if (b != TBase::Int && b != TBase::SmallInt && b != TBase::TinyInt)
        return;
    const qint64 lo = b == TBase::Int ? -2147483648LL : b == TBase::SmallInt ? -32768 : 0;
    const qint64 hi = b == TBase::Int ? 2147483647LL : b == TBase::SmallInt ? 32767 : 255;
    if (value < lo || value > hi)
        throw SqlError{QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
                           .arg(type.typeName()), 0};
}

namespace {

// Everything the typed ways do not take (exact numbers in other forms, stored text of other types): the general
// conversion.
QVariant generalValue(sqlite3_stmt *stmt, int col, const TType &type, int storage)
{
    // Only called after the NULL check in ColumnOutputCell, so the default branch here covers blob
    // storage.
    QVariant raw;
    switch (storage) {
    case SQLITE_INTEGER: raw = QVariant(qint64(sqlite3_column_int64(stmt, col))); break;
    case SQLITE_FLOAT: raw = QVariant(sqlite3_column_double(stmt, col)); break;
    case SQLITE_TEXT:
        raw = QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                                         sqlite3_column_bytes(stmt, col)));
        break;
    default:
        raw = QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
                                  sqlite3_column_bytes(stmt, col)));
        break;
    }
    // Integer storage in a column of another path, such as an int column kept as text, still gets
    // the range check here when the raw value counts as an integer.
    if (isIntegerValue(raw))
        CheckIntegerRange(raw.toLongLong(), type);
    return Interpreter::outputValue(raw, type);
}

} // namespace

QVariant ColumnOutputValue(sqlite3_stmt *stmt, int col, const TType &type)
{
    ado::Cell cell;
    ColumnOutputCell(stmt, col, type, &cell);
    return cell.toVariant();
}

void ColumnOutputCell(sqlite3_stmt *stmt, int col, const TType &type, ado::Cell *cell)
{
    const int storage = sqlite3_column_type(stmt, col);
    // A NULL is NULL whatever the declared type, so it never reaches the type switch.
    if (storage == SQLITE_NULL) {
        cell->kind = ado::Cell::Null;
        return;
    }
    switch (type.base) {
    case TBase::TinyInt: case TBase::SmallInt: case TBase::Int:
        // Any other storage, such as an int column holding text or a float, leaves the switch and
        // takes the general conversion below.
        if (storage == SQLITE_INTEGER) {
            cell->number = sqlite3_column_int64(stmt, col);
            CheckIntegerRange(cell->number, type);
            cell->kind = ado::Cell::Int;
            return;
        }
        break;
    case TBase::BigInt:
        if (storage == SQLITE_INTEGER) {
            cell->number = sqlite3_column_int64(stmt, col);
            cell->kind = ado::Cell::BigInt;
            return;
        }
        break;
    case TBase::Bit:
        if (storage == SQLITE_INTEGER) {
            // Any nonzero integer becomes true, so a stored 5 reads as 1.
            cell->number = sqlite3_column_int64(stmt, col) != 0;
            cell->kind = ado::Cell::Bool;
            return;
        }
        break;
    case TBase::Float: case TBase::Real:
        // Integer storage is accepted because sqlite3_column_double converts it, so a stored 3
        // reads as 3.0.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
            cell->real = sqlite3_column_double(stmt, col);
            cell->kind = ado::Cell::Double;
            return;
        }
        break;
    case TBase::DateTime: case TBase::SmallDateTime:
        // Date text that StoredDateTimeCell rejects falls through to the general conversion.
        if (storage == SQLITE_TEXT &&
            StoredDateTimeCell(sqlite3_column_text(stmt, col), sqlite3_column_bytes(stmt, col), cell))
            return;
        break;
    case TBase::Char: case TBase::VarChar: case TBase::Text: case TBase::NChar: case TBase::NVarChar:
    case TBase::NText:
        if (storage == SQLITE_TEXT) {
            cell->data = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
            cell->size = sqlite3_column_bytes(stmt, col);
            // Exact numbers are kept in a marked text form; those go the long way, and so does text that starts
            // with a byte order mark, which QString drops.
            if (!Decimal::isKey(cell->bytes()) && !ado::StartsWithByteOrderMark(cell->bytes())) {
                cell->kind = ado::Cell::Text;
                return;
            }
        }
        break;
    case TBase::Decimal: case TBase::Numeric: case TBase::Money: case TBase::SmallMoney:
        if (storage == SQLITE_TEXT) {
            cell->data = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
            cell->size = sqlite3_column_bytes(stmt, col);
            if (Decimal::isKey(cell->bytes())) {
                // The scale for the key: money and smallmoney always use 4 places, decimal and
                // numeric use the declared scale. Text that is not in key form takes the general
                // path.
                cell->extra = type.base == TBase::Money || type.base == TBase::SmallMoney ? 4 : type.scale;
                cell->kind = ado::Cell::Decimal;
                return;
            }
        }
        break;
    case TBase::Binary: case TBase::VarBinary: case TBase::Image: case TBase::Timestamp:
        // Only blob storage is passed through as bytes; text in a binary column is converted by
        // the general path.
        if (storage == SQLITE_BLOB) {
            cell->data = static_cast<const char *>(sqlite3_column_blob(stmt, col));
            cell->size = sqlite3_column_bytes(stmt, col);
            cell->kind = ado::Cell::Bytes;
            return;
        }
        break;
    default:
        break;
    }
    // Text branches may already have set data and size; the Variant kind makes readers use value
    // instead.
    cell->value = generalValue(stmt, col, type, storage);
    cell->kind = ado::Cell::Variant;
}

} // namespace embedded
