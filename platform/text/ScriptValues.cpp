#include "platform/text/ScriptValues.h"

#include "platform/text/TextHelpers.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace orvane::script {

namespace {

const QRegularExpression &decimalRx()
{
    static const QRegularExpression rx(QStringLiteral("^[ \\t]*([+-]?)(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?[ \\t]*$"));
    return rx;
}

const QRegularExpression &hexRx()
{
    // At most 16 digits, the full width of a qulonglong, so toULongLong cannot overflow here.
    static const QRegularExpression rx(QStringLiteral("^[ \\t]*&[Hh]([0-9A-Fa-f]{1,16})[ \\t]*$"));
    return rx;
}

const QRegularExpression &octRx()
{
    // With the letter optional, "&17" reads as octal 15; 21 octal digits cover 63 bits.
    static const QRegularExpression rx(QStringLiteral("^[ \\t]*&[Oo]?([0-7]{1,21})[ \\t]*$"));
    return rx;
}

} // namespace

bool IsNumeric(const QString &text)
{
    bool ok = false;
    ToDouble(text, &ok);
    return ok;
}

double ToDouble(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    // Longer text is never numeric, which bounds the regex work.
    if (text.isEmpty() || text.size() > 400)
        return 0;
    auto m = decimalRx().match(text);
    if (m.hasMatch()) {
        QString n = m.captured(1) + m.captured(2) + m.captured(3);
        n.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
        bool good = false;
        const double v = n.toDouble(&good);
        // An overflowing exponent such as "1E400" gives infinity, and the text then counts as not
        // numeric.
        if (!good || !std::isfinite(v))
            return 0;
        if (ok)
            *ok = true;
        return v;
    }
    m = hexRx().match(text);
    if (m.hasMatch()) {
        bool good = false;
        const qulonglong v = m.captured(1).toULongLong(&good, 16);
        if (ok)
            *ok = good;
        // Hexadecimal is unsigned, so it never yields a negative number, and values above 2^53
        // round to the nearest double.
        return good ? double(v) : 0;
    }
    m = octRx().match(text);
    if (m.hasMatch()) {
        bool good = false;
        const qulonglong v = m.captured(1).toULongLong(&good, 8);
        if (ok)
            *ok = good;
        return good ? double(v) : 0;
    }
    return 0;
}

bool ToWhole(const QString &text, qint64 &value)
{
    bool ok = false;
    const double d = ToDouble(text, &ok);
    if (!ok)
        return false;
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const double r = std::nearbyint(d);
    // 9.2e18 sits below the qint64 maximum, so the cast cannot overflow, while the lower bound
    // -2^63 is exactly representable.
    if (r < double(std::numeric_limits<qint64>::min()) || r > 9.2e18)
        return false;
    value = qint64(r);
    return true;
}

bool ToBool(const QString &text, bool &value)
{
    const QString t = vb::Trim(text);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool ok = false;
    // The trimmed text is read as a number: "2" is True, while "0.0" and "&H0" are False.
    const double d = ToDouble(t, &ok);
    if (!ok)
        return false;
    value = d != 0;
    return true;
}

QString NumberText(double value)
{
    // Any "e" exponent marker that NumStr writes is shown as "E".
    QString s = vb::NumStr(value);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

QString ValueText(const QVariant &value)
{
    // Float is widened to double before formatting, the listed integer types go through
    // toLongLong, an invalid QVariant gives an empty string, and anything else, strings included,
    // uses toString.
    switch (value.typeId()) {
    case QMetaType::Bool: return BoolText(value.toBool());
    case QMetaType::Double: return NumberText(value.toDouble());
    case QMetaType::Float: return NumberText(value.toFloat());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    case QMetaType::QDateTime: return DateText(value.toDateTime());
    case QMetaType::UnknownType: return QString();
    default: return value.toString();
    }
}

// ---- dates

namespace {

// Day 0 of serial day numbers, and the date that ParseDate gives a text holding only a time.
const QDate kZeroDay(1899, 12, 30);

// English names are tried before the system locale's, months 1 to 12, and the first hit wins; a
// prefix of three or more letters matches, so "sept" is September and "mar" is March, not May.
int monthOfName(const QString &word)
{
    const QString w = word.toLower();
    if (w.size() < 3)
        return 0;
    const QLocale locales[] = {QLocale(QLocale::English), QLocale::system()};
    for (const QLocale &l : locales)
        for (int m = 1; m <= 12; ++m) {
            const QString full = l.monthName(m, QLocale::LongFormat).toLower();
            const QString shrt = l.monthName(m, QLocale::ShortFormat).toLower();
            if (w == full || w == shrt || (full.startsWith(w) && w.size() >= 3))
                return m;
        }
    return 0;
}

// digits is how many digits were written: "05" is 2005, "45" is 1945, and "0005" stays year 5.
int fullYear(int y, int digits)
{
    if (digits <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// "dd.MM.yyyy" gives true and "M/d/yy" gives false; a format lacking either letter counts as month
// first.
bool dayFirst()
{
    const QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
    const int d = int(f.indexOf(QLatin1Char('d')));
    const int m = int(f.indexOf(QLatin1Char('M')));
    return d >= 0 && m >= 0 && d < m;
}

// out is written only on success, so a failed attempt leaves it for the next try.
bool makeDate(int y, int m, int d, QDate &out)
{
    if (!QDate::isValid(y, m, d))
        return false;
    out = QDate(y, m, d);
    return true;
}

bool parseTime(const QString &text, QTime &out)
{
    static const QRegularExpression rx(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm]?)?$"));
    // A bare hour with AM/PM, such as "7pm".
    static const QRegularExpression rxAmPm(QStringLiteral("^(\\d{1,2})\\s*([AaPp][Mm]?)$"));
    auto m = rx.match(text);
    int h = 0, mi = 0, s = 0;
    QString ap;
    if (m.hasMatch()) {
        h = m.captured(1).toInt();
        mi = m.captured(2).toInt();
        s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        ap = m.captured(4).toUpper();
    } else {
        m = rxAmPm.match(text);
        if (!m.hasMatch())
            return false;
        h = m.captured(1).toInt();
        ap = m.captured(2).toUpper();
    }
    // With AM/PM the hour must be 1 to 12: "12 AM" is 0, "12 PM" stays 12 and "3 PM" is 15;
    // without it, QTime::isValid rejects "25:00".
    if (!ap.isEmpty()) {
        if (h < 1 || h > 12)
            return false;
        if (ap.startsWith(QLatin1Char('P')) && h < 12)
            h += 12;
        else if (ap.startsWith(QLatin1Char('A')) && h == 12)
            h = 0;
    }
    if (!QTime::isValid(h, mi, s))
        return false;
    out = QTime(h, mi, s);
    return true;
}

bool parseDatePart(const QString &text, QDate &out)
{
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    static const QRegularExpression three(QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{2}|\\d{4})$"));
    static const QRegularExpression two(QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})$"));
    static const QRegularExpression dMonY(
        QStringLiteral("^(\\d{1,2})[-/. ]+([^\\d\\s,./-]{3,})[-/.,\\s]+(\\d{2}|\\d{4})$"));
    static const QRegularExpression monDY(
        QStringLiteral("^([^\\d\\s,./-]{3,})[-/.\\s]+(\\d{1,2})(?:,\\s*|[-/.\\s]+)(\\d{2}|\\d{4})$"));
    static const QRegularExpression yMonD(
        QStringLiteral("^(\\d{4})[-/. ]+([^\\d\\s,./-]{3,})[-/. ]+(\\d{1,2})$"));

    // The first pattern that matches decides, even when its date is invalid: "2023-02-30" fails
    // without trying the rest.
    if (auto m = ymd.match(text); m.hasMatch())
        return makeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), out);
    if (auto m = three.match(text); m.hasMatch()) {
        const int a = m.captured(1).toInt(), b = m.captured(2).toInt();
        // "3/4/05" in a day-first locale is 3 April 2005; "13/4/2005" in a month-first locale
        // fails as month 13, then reads as 13 April.
        const int y = fullYear(m.captured(3).toInt(), int(m.captured(3).size()));
        // The locale's order first, the other order when that is no date.
        if (dayFirst())
            return makeDate(y, b, a, out) || makeDate(y, a, b, out);
        return makeDate(y, a, b, out) || makeDate(y, b, a, out);
    }
    if (auto m = two.match(text); m.hasMatch()) {
        const int a = m.captured(1).toInt(), b = m.captured(2).toInt();
        // The current year is used, so "2/29" succeeds only in a leap year, since neither order
        // makes a valid date otherwise.
        const int y = QDate::currentDate().year();
        if (dayFirst())
            return makeDate(y, b, a, out) || makeDate(y, a, b, out);
        return makeDate(y, a, b, out) || makeDate(y, b, a, out);
    }
    if (auto m = dMonY.match(text); m.hasMatch()) {
        const int mo = monthOfName(m.captured(2));
        // "5 March 2024" or "5-Mar-24"; an unknown month word makes mo 0 and the match fails.
        return mo && makeDate(fullYear(m.captured(3).toInt(), int(m.captured(3).size())), mo, m.captured(1).toInt(), out);
    }
    if (auto m = monDY.match(text); m.hasMatch()) {
        const int mo = monthOfName(m.captured(1));
        // "March 5, 2024" or "Mar-5-24".
        return mo && makeDate(fullYear(m.captured(3).toInt(), int(m.captured(3).size())), mo, m.captured(2).toInt(), out);
    }
    if (auto m = yMonD.match(text); m.hasMatch()) {
        const int mo = monthOfName(m.captured(2));
        // "2024 Mar 5".
        return mo && makeDate(m.captured(1).toInt(), mo, m.captured(3).toInt(), out);
    }
    return false;
}

} // namespace

bool ParseDate(const QString &textIn, QDateTime &result)
{
    // simplified trims the text and collapses runs of whitespace to one space, so every pattern
    // needs only single blanks.
    QString text = textIn.simplified();
    if (text.isEmpty() || text.size() > 64)
        return false;
    // A time part is the last word holding ":" (with an AM/PM word after it), or a lone time.
    static const QRegularExpression timeTail(
        QStringLiteral("(?:^|[\\sT])(\\d{1,2}:\\d{1,2}(?::\\d{1,2})?(?:\\s*[AaPp][Mm]?)?)$"));
    QTime time(0, 0);
    QString datePart = text;
    // "2024-03-05T14:30" gives 14:30 and "2024-03-05"; "March 5, 2024, 3:00 PM" leaves "March 5,
    // 2024," and the comma is chopped.
    if (auto m = timeTail.match(text); m.hasMatch()) {
        // A tail shaped like a time but out of range fails the whole text, rather than being read
        // as part of the date.
        if (!parseTime(m.captured(1), time))
            return false;
        datePart = text.left(m.capturedStart(0)).trimmed();
        if (datePart.endsWith(QLatin1Char(',')))
            datePart.chop(1);
    }
    QDate date = kZeroDay;
    if (!datePart.isEmpty() && !parseDatePart(datePart, date))
        return false;
    result = QDateTime(date, time);
    return true;
}

QString DateText(const QDateTime &dt)
{
    const QLocale loc = QLocale::system();
    QString df = loc.dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!df.contains(QLatin1String("yyyy")))
        df.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QString lt = loc.timeFormat(QLocale::LongFormat);
    // The AM/PM choice follows the locale's long time format, but the time is written in the C
    // locale.
    const bool ampm = lt.contains(QLatin1String("AP"), Qt::CaseInsensitive);
    const QString tf = ampm ? QStringLiteral("h:mm:ss AP") : QStringLiteral("HH:mm:ss");
    // A zero-day midnight has no time to show, so the date branch writes 30 Dec 1899.
    const bool noTime = dt.time() == QTime(0, 0);
    const bool noDate = dt.date() == kZeroDay;
    if (noDate && !noTime)
        return QLocale::c().toString(dt.time(), tf);
    if (noTime)
        return loc.toString(dt.date(), df);
    return loc.toString(dt.date(), df) + QLatin1Char(' ') + QLocale::c().toString(dt.time(), tf);
}

bool FromSerial(double serial, QDateTime &result)
{
    // Checked before any conversion to a whole number of days: a larger double does not fit one.
    constexpr double kLastDay = 2958465; // 31 Dec 9999
    // Written as a negation so that NaN fails too.
    if (!(std::fabs(serial) <= kLastDay))
        return false;
    const double days = std::trunc(serial);
    // The fraction is taken without its sign: -1.25 gives day -1 plus 6 hours, that is 29 Dec 1899
    // 06:00, matching ToSerial.
    const double frac = std::fabs(serial - days);
    qint64 secs = qint64(std::llround(frac * 86400.0));
    QDate d = kZeroDay.addDays(qint64(days));
    // Rounding can reach a whole day: 0.9999999 gives 86400 seconds, which becomes midnight of the
    // next day.
    if (secs >= 86400) {
        d = d.addDays(1);
        secs -= 86400;
    }
    result = QDateTime(d, QTime(0, 0).addSecs(int(secs)));
    return true;
}

double ToSerial(const QDateTime &dt)
{
    const double days = double(kZeroDay.daysTo(dt.date()));
    const double frac = QTime(0, 0).secsTo(dt.time()) / 86400.0;
    // Before the zero day the time is subtracted, so 29 Dec 1899 06:00 gives -1.25, which
    // FromSerial turns back into the same date and time.
    return days >= 0 ? days + frac : days - frac;
}

} // namespace orvane::script
