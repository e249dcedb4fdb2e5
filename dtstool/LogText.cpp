/*
 * Formats the log window's text from package and step log records. Each record becomes labelled
 * lines built by field, with times passed through ExecutionTimeText and codes through
 * ErrorCodeText. The step section follows only when LastLineage of the records is nonempty.
 */
#include "dtstool/LogText.h"
#include "dtstool/PackageList.h"
#include "platform/dts/PackageServer.h"

#include <cmath>

namespace brindlet {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString field(const char *label, const QString &value)
{
    // The label sits between OPEN and CLOSE marks, followed by a TAB, the value and CRLF.
    return QStringLiteral("/+\\") + QLatin1String(label) + QStringLiteral("/-\\\t") + value + CRLF;
}

QString number(double v, const QLocale &locale)
{
    // Six decimals in the locale's format, then trailing zeros and a bare decimal point are
    // removed. 12.5 gives "12.500000", then "12.5"; 60 gives "60". Zeros are stripped only when
    // the decimal point is present.
    QString s = locale.toString(v, 'f', 6);
    if (s.contains(locale.decimalPoint())) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(locale.decimalPoint()))
            s.chop(locale.decimalPoint().size());
    }
    return s;
}

} // namespace

QString ExecutionTimeText(double seconds, const QLocale &locale)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double minutes = std::nearbyint(seconds / 60.00 * 100.0) / 100.0;
    // 90 seconds gives 1.5 minutes, so the text is "90  (1.5)".
    return number(seconds, locale) + QStringLiteral("  (") + number(minutes, locale) + QLatin1Char(')');
}

QString ErrorCodeText(qint64 code)
{
    // Only the low 32 bits are kept, read as signed. Codes -1 and 4294967295 both give "-1" and
    // "xFFFFFFFF", and the hex digits have no leading zeros.
    const auto low = qint32(quint32(quint64(code)));
    return QStringLiteral("\t\tErrorCode:\t") + QString::number(low) + QStringLiteral("\tx") +
           QString::number(quint32(low), 16).toUpper();
}

QString LastLineage(const QList<dts::PackageLogRecord> &records)
{
    return records.isEmpty() ? QString() : records.last().LineageFull;
}

QString PackageLogText(const QList<dts::PackageLogRecord> &records, const QList<dts::StepLogRecord> &steps,
                       const QLocale &locale)
{
    QString t = QStringLiteral("<HREF=abc>   DTS Package Log Records:") + CRLF + CRLF;
    for (const dts::PackageLogRecord &r : records) {
        t += CRLF;
        t += field("Name:", r.Name);
        t += field("Description:", r.Description);
        t += field("Computer:", r.Computer);
        t += field("Logged:", DateText(r.LogDate, locale));
        t += field("Start:", DateText(r.StartTime, locale));
        t += field("Finish:", DateText(r.FinishTime, locale));
        t += field("ExecutionTime:", ExecutionTimeText(r.ExecutionTime, locale));
        t += field("Operator:", r.Operator);
        // Error lines appear when the code is nonzero or a description exists, so a description
        // with code 0 still shows ErrorCode 0.
        if (r.ErrorCode != 0 || !r.ErrorDescription.isEmpty())
            t += ErrorCodeText(r.ErrorCode) + CRLF + QStringLiteral("\t\tErrorDesc:\t") + r.ErrorDescription + CRLF;
    }
    // With no records, or a last record with an empty lineage, the text ends after the package
    // records.
    if (LastLineage(records).isEmpty())
        return t;
    t += CRLF + QStringLiteral("<HREF=abc>   DTS Package Steps Log:") + CRLF + CRLF;
    for (const dts::StepLogRecord &s : steps) {
        t += CRLF;
        t += field("Name:", s.StepName);
        t += field("Start:", DateText(s.StartTime, locale));
        t += field("Finish:", DateText(s.FinishTime, locale));
        t += field("ExecutionTime:", ExecutionTimeText(s.ExecutionTime, locale));
        t += field("ProgressCount:", QString::number(s.ProgressCount));
        t += field("ExecResult:", QString::number(s.StepExecutionResult));
        t += field("ExecStatus:", QString::number(s.StepExecutionStatus));
        if (s.ErrorCode != 0 || !s.ErrorDescription.isEmpty())
            t += ErrorCodeText(s.ErrorCode) + CRLF + QStringLiteral("\t\tErrorDescr:\t") + s.ErrorDescription + CRLF;
    }
    return t;
}

} // namespace brindlet
