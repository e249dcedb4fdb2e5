// The text of the log window: the package log records of a version and the step log of the last of them.
#pragma once
#include <QList>
#include <QLocale>
#include <QString>

namespace dts {
struct PackageLogRecord;
struct StepLogRecord;
} // namespace dts

namespace brindlet {

// Seconds, "  (", minutes rounded to 2 places (halves to even), ")".
QString ExecutionTimeText(double seconds, const QLocale &locale = QLocale::system());
// TAB TAB "ErrorCode:" TAB decimal TAB "x" and eight-or-fewer hex digits of the 32-bit code.
QString ErrorCodeText(qint64 code);

QString PackageLogText(const QList<dts::PackageLogRecord> &records, const QList<dts::StepLogRecord> &steps,
                       const QLocale &locale = QLocale::system());
// The lineage whose steps are shown: the last record's; "" when there is none.
QString LastLineage(const QList<dts::PackageLogRecord> &records);

} // namespace brindlet
