// Conversions of script values. Every script value is text; numbers, Booleans and dates are read out of the
// text only where an operator or built-in needs them, with "." as the decimal point whatever the locale.
#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace orvane::script {

// Marker characters that texts of the interpreter carry.
inline constexpr char16_t kChr1 = 1;
inline constexpr char16_t kChr2 = 2;
inline constexpr char16_t kChr3 = 3;
inline constexpr char16_t kChr4 = 4;
inline constexpr char16_t kChr6 = 6;

// True when the text is a number: blanks around it, a sign, digits with one ".", an exponent (E or D),
// or "&H" hexadecimal and "&O" (or bare "&") octal.
bool IsNumeric(const QString &text);
// The number of a numeric text; ok is false (and 0 returned) otherwise.
double ToDouble(const QString &text, bool *ok = nullptr);
// A numeric text rounded to a whole number the way the system rounds (halves to even).
bool ToWhole(const QString &text, qint64 &value);
// "True"/"False" in any case, or a number (not 0 is True). Anything else fails.
bool ToBool(const QString &text, bool &value);

// The text of a value: Booleans as "True"/"False", numbers as the system writes them.
QString ValueText(const QVariant &value);
QString NumberText(double value);
inline QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Dates: parsed from the forms people write (ISO, numeric in the locale's day/month order, month names,
// times with or without AM/PM). Two-digit years 00-29 are 20xx, 30-99 are 19xx.
bool ParseDate(const QString &text, QDateTime &result);
// The text of a date and time in the locale's short date (four-digit year) and a time with seconds; a time of
// midnight is left out, and a date of the zero day (30 Dec 1899) shows the time only.
QString DateText(const QDateTime &dt);
// Day numbers as the system counts them: 0 is 30 Dec 1899, fractions are the time of day. Day numbers outside
// the calendar's range (beyond 31 Dec 9999 either way of the zero day) are no date: false, result untouched.
bool FromSerial(double serial, QDateTime &result);
double ToSerial(const QDateTime &dt);

} // namespace orvane::script
