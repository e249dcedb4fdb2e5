// The SQL literal of one grid cell by the ADO type of its field, and the day/month adaptation of date texts
// for servers that read dates in another order than the user writes them.
#pragma once
#include <QLocale>
#include <QString>
#include <functional>

namespace grid {

enum class TypeClass { Numeric, DateTime, Text };

// The class of an ADO type code: exact codes only (adDecimal and adBigInt are text).
TypeClass ClassOfType(int typeCode);

// 1 when the locale's short date writes the day before the month, else 2.
int ClientDateOrder(const QLocale &locale = QLocale::system());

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
    int clientOrder = 0; // 0: read from the system locale when first needed
};

// The literal of value for a field of typeCode (-1: the field could not be read, the value comes back as it
// is). dateFlag 1 asks for the day/month adaptation.
QString ValueLiteral(const QString &value, int typeCode, int dateFlag, LiteralContext &context);

} // namespace grid
