// The SQL literal of one grid cell by the ADO type of its field, and the day/month adaptation of date texts
// for servers that read dates in another order than the user writes them.
#pragma once
#include <QLocale>
#include <QString>
#include <QVariant>
#include <functional>

namespace grid {

enum class TypeClass { Numeric, DateTime, Text };

// The class of an ADO type code: exact codes only (adDecimal and adBigInt are text).
TypeClass ClassOfType(int typeCode);

// 1 when the locale's short date writes the day before the month, else 2.
int ClientDateOrder(const QLocale &locale = QLocale());

// Runs "select convert(datetime,'25.08.02')" on the server; true when the server raised an error.
using DateProbe = std::function<bool()>;

// The date text in the server's day/month order. state is the pane's date state: 0 unknown (the probe runs
// and sets it to 1 or 2), 1 the server reads day first, 2 it does not.
QString FitDateOrder(const QString &value, qint32 &state, const DateProbe &probe, int clientOrder);

// Everything a literal needs beyond the value: the type of the field, the date state and how to probe.
struct LiteralContext {
    bool oracle = false;     // the pane's profile kind is "ORACLE": no date adaptation
    bool anyProfile = false; // the command library's pane adapts dates whatever the profile
    qint32 *dateState = nullptr;
    DateProbe probe;
    int clientOrder = 0; // 0: read from the locale when first needed
};

// The literal of a value text for a field of typeCode (-1: the field could not be read, the value comes back as
// it is). dateFlag 1 asks for the day/month adaptation. The search matches cells against these texts.
QString ValueLiteral(const QString &value, int typeCode, int dateFlag, LiteralContext &context);

// The literal of a cell's typed value (not NULL) for the statements made from rows: the same text on every
// locale, stored back as the same value. Dates and times are written 'yyyy-MM-ddTHH:mm:ss.zzz' (Oracle: TO_DATE
// with its format), bytes as 0x... (Oracle: HEXTORAW), bits as 0/1, Unicode text with the N prefix; other values
// follow the text rule above.
QString ValueLiteral(const QVariant &value, int typeCode, int dateFlag, LiteralContext &context);

// True for the literals written without quotes (numbers, bits, binary constants).
bool IsBareLiteral(int typeCode);

} // namespace grid
