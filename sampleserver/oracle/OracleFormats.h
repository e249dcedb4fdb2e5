// Oracle's format models for TO_CHAR and TO_DATE: dates (YYYY, RRRR, YY, RR, Q, MM, MON, MONTH, RM, WW, IW, DDD, DD,
// D, DAY, DY, HH24, HH12, HH, MI, SS, SSSSS, AM, PM, FM, punctuation and "quoted text"; the case of a name follows
// the element's: MONTH, Month, month) and numbers (9, 0, the point, the group comma, $, FM, S and MI).
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace embedded {
class Decimal;
}

namespace oracle {

// false with Oracle's error for a model it does not take.
bool FormatDate(const QDateTime &when, QStringView model, QString *out, QString *error);
// false with Oracle's error for text that does not fit the model or names no date.
bool ParseDate(QStringView text, QStringView model, QDateTime *out, QString *error);
// false with Oracle's error for a model it does not take; a number too wide for the model is all '#'.
bool FormatNumber(const embedded::Decimal &n, QStringView model, QString *out, QString *error);

} // namespace oracle
