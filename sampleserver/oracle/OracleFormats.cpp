/*
 * Writes dates and numbers through Oracle format models and reads dates back through them.
 * FormatDate and ParseDate walk the model from left to right with the same steps: quoted text is
 * copied or matched, elementAt recognises the longest element at the position, and any other
 * punctuation passes. ParseDate gathers the fields first and checks their ranges only once the
 * whole model is read. FormatNumber removes the FM, S, $ and MI markers, splits the rest at the
 * point into an integer mask and a fraction mask, and fills the masks from the decimal's digits.
 */
#include "sampleserver/oracle/OracleFormats.h"
#include "platform/data/Decimal.h"

#include <QLocale>

using embedded::Decimal;

namespace oracle {

namespace {

// Longest first, so that HH24 is not read as HH then 24, nor DDD as DD then D.
constexpr const char *kElements[] = {"SSSSS", "SYYYY", "YYYY", "RRRR", "MONTH", "HH24", "HH12", "A.M.", "P.M.", "YYY",
                                     "MON",   "DAY",   "DDD",  "YY",   "RR",    "MM",   "DD",   "DY",   "HH",   "MI",
                                     "SS",    "AM",    "PM",   "RM",   "WW",    "IW",   "FM",   "Q",    "D",    "Y",
                                     "J"};

// Elements are matched without regard to case, so "mm" is read as MM. Because the list is longest
// first, the first hit is the longest one. An empty view means that no element starts at i.
QLatin1StringView elementAt(QStringView model, qsizetype i)
{
    for (const char *e : kElements) {
        const QLatin1StringView name(e);
        if (model.sliced(i).startsWith(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

// A double quote never counts as punctuation, so it can only open quoted text in a model and never
// matches model punctuation in parsed text.
bool isPunctuation(QChar c) { return !c.isLetterOrNumber() && c != QLatin1Char('"'); }

// A name in the case the model writes its element: MONTH → MAY, Month → May, month → may.
QString inCase(const QString &name, QStringView written)
{
    // The case comes from the first two letters of the element: "Mon" gives "May", "MON" gives
    // "MAY" and "mon" gives "may".
    if (written.isEmpty() || written[0].isLower())
        return name.toLower();
    if (written.size() > 1 && written[1].isLower())
        return name.left(1).toUpper() + name.mid(1).toLower();
    return name.toUpper();
}

QString roman(int month)
{
    static const char *const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    // month must lie between 1 and 12, because it indexes the table at month - 1.
    return QLatin1String(numerals[month - 1]);
}

// number(7, 2, true) gives "07", while with fill false it gives "7".
QString number(qint64 v, int width, bool fill) { return fill ? QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')) : QString::number(v); }

} // namespace

bool FormatDate(const QDateTime &when, QStringView model, QString *out, QString *error)
{
    // The C locale gives English month and day names whatever the system locale is.
    const QLocale c = QLocale::c();
    const QDate d = when.date();
    const QTime t = when.time();
    // Each FM flips the setting, so a second FM turns the padding back on.
    bool fill = true;  // FM switches off the padding of names and numbers
    for (qsizetype i = 0; i < model.size();) {
        // A quote with no closing quote takes the rest of the model as literal text.
        if (model[i] == QLatin1Char('"')) {
            const qsizetype end = model.indexOf(QLatin1Char('"'), i + 1);
            *out += model.sliced(i + 1, (end < 0 ? model.size() : end) - i - 1);
            i = end < 0 ? model.size() : end + 1;
            continue;
        }
        const QLatin1StringView e = elementAt(model, i);
        if (e.isEmpty()) {
            // A letter or digit that starts no element makes the model invalid.
            if (!isPunctuation(model[i])) {
                *error = QStringLiteral("ORA-01821: date format not recognized");
                return false;
            }
            *out += model[i++];
            continue;
        }
        // The element as written in the model is kept so that inCase can follow its case.
        const QStringView written = model.sliced(i, e.size());
        i += e.size();
        const int year = d.year();
        // A worked example for year 2024: YYY gives "024" and YY gives "24". HH and HH12 turn hour
        // 0 into 12 and hour 13 into 01. With fill on, MONTH and DAY are padded to 9 characters
        // and RM to 4.
        if (e == "FM")
            fill = !fill;
        else if (e == "YYYY" || e == "SYYYY" || e == "RRRR")
            *out += number(year, 4, fill);
        else if (e == "YYY")
            *out += number(year % 1000, 3, fill);
        else if (e == "YY" || e == "RR")
            *out += number(year % 100, 2, fill);
        else if (e == "Y")
            *out += QString::number(year % 10);
        else if (e == "Q")
            *out += QString::number((d.month() + 2) / 3);
        else if (e == "MM")
            *out += number(d.month(), 2, fill);
        else if (e == "RM")
            *out += inCase(fill ? roman(d.month()).leftJustified(4) : roman(d.month()), written);
        else if (e == "MON")
            *out += inCase(c.monthName(d.month(), QLocale::ShortFormat), written);
        else if (e == "MONTH")
            *out += inCase(fill ? c.monthName(d.month()).leftJustified(9) : c.monthName(d.month()), written);
        else if (e == "WW")
            *out += number((d.dayOfYear() - 1) / 7 + 1, 2, fill);
        else if (e == "IW")
            *out += number(d.weekNumber(), 2, fill);
        else if (e == "DDD")
            *out += number(d.dayOfYear(), 3, fill);
        else if (e == "DD")
            *out += number(d.day(), 2, fill);
        else if (e == "D")
            *out += QString::number(d.dayOfWeek() % 7 + 1);  // Sunday is the first day
        else if (e == "DAY")
            *out += inCase(fill ? c.dayName(d.dayOfWeek()).leftJustified(9) : c.dayName(d.dayOfWeek()), written);
        else if (e == "DY")
            *out += inCase(c.dayName(d.dayOfWeek(), QLocale::ShortFormat), written);
        else if (e == "J")
            *out += QString::number(d.toJulianDay());
        else if (e == "HH24")
            *out += number(t.hour(), 2, fill);
        else if (e == "HH" || e == "HH12")
            *out += number(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2, fill);
        else if (e == "MI")
            *out += number(t.minute(), 2, fill);
        else if (e == "SS")
            *out += number(t.second(), 2, fill);
        else if (e == "SSSSS")
            *out += number(t.msecsSinceStartOfDay() / 1000, 5, fill);
        else if (e == "AM" || e == "PM")
            *out += inCase(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), written);
        else  // A.M., P.M.
            *out += inCase(t.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."), written);
    }
    return true;
}

bool ParseDate(QStringView text, QStringView model, QDateTime *out, QString *error)
{
    // Fields the model never sets keep these defaults: the current year and month, day 1, and
    // midnight.
    const QDate today = QDate::currentDate();
    int year = today.year(), month = today.month(), day = 1, hour = 0, minute = 0, second = 0;
    // secondsOfDay stays at -1 unless SSSSS is read, and julian and dayOfYear stay at 0 unless J
    // or DDD is read.
    int dayOfYear = 0, julian = 0, secondsOfDay = -1;
    int twelve = 0;  // 1 with HH/HH12, 2 once PM is read
    bool pm = false;
    qsizetype p = 0;
    auto fail = [&](const char *message) {
        *error = QLatin1String(message);
        return false;
    };
    // Gives the run of letters starting at p without moving p; the caller advances p by the length
    // of the word it accepts.
    auto letters = [&]() {
        qsizetype q = p;
        while (q < text.size() && text[q].isLetter())
            ++q;
        return text.sliced(p, q - p);
    };
    for (qsizetype i = 0; i < model.size();) {
        if (model[i] == QLatin1Char('"')) {
            const qsizetype end = model.indexOf(QLatin1Char('"'), i + 1);
            const QStringView quoted = model.sliced(i + 1, (end < 0 ? model.size() : end) - i - 1);
            // Quoted text in the model must appear in the input at p, compared without regard to
            // case.
            if (!text.sliced(p).startsWith(quoted, Qt::CaseInsensitive))
                return fail("ORA-01861: literal does not match format string");
            p += quoted.size();
            i = end < 0 ? model.size() : end + 1;
            continue;
        }
        const QLatin1StringView e = elementAt(model, i);
        // Model punctuation consumes one punctuation character of the input. When the input has
        // already ended, nothing is consumed, so trailing punctuation in the model is optional.
        if (e.isEmpty()) {
            if (!isPunctuation(model[i]))
                return fail("ORA-01821: date format not recognized");
            // Punctuation matches any punctuation, as Oracle reads dates.
            if (p < text.size() && isPunctuation(text[p]))
                ++p;
            else if (p < text.size())
                return fail("ORA-01861: literal does not match format string");
            ++i;
            continue;
        }
        i += e.size();
        // FM changes only output, so in input it is skipped.
        if (e == "FM")
            continue;
        // Each element other than FM needs some input left.
        if (p >= text.size())
            return fail("ORA-01840: input value not long enough for date format");
        if (e == "MON" || e == "MONTH" || e == "RM") {
            const QStringView word = letters();
            // month is reset so that a word naming no month is caught. MON and MONTH both accept
            // the short and the full name, and RM accepts roman numerals.
            month = 0;
            for (int m = 1; m <= 12; ++m) {
                const QLocale c = QLocale::c();
                if (e == "RM" ? word.compare(roman(m), Qt::CaseInsensitive) == 0
                              : word.compare(c.monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0 ||
                                    word.compare(c.monthName(m), Qt::CaseInsensitive) == 0)
                    month = m;
            }
            if (month == 0)
                return fail("ORA-01843: not a valid month");
            p += word.size();
            continue;
        }
        // A weekday name is only checked to be valid; it does not change the date that is built.
        if (e == "DAY" || e == "DY") {
            const QStringView word = letters();
            bool known = false;
            for (int k = 1; k <= 7; ++k)
                known = known || word.compare(QLocale::c().dayName(k, QLocale::ShortFormat), Qt::CaseInsensitive) == 0 ||
                        word.compare(QLocale::c().dayName(k), Qt::CaseInsensitive) == 0;
            if (!known)
                return fail("ORA-01846: not a valid day of the week");
            p += word.size();
            continue;
        }
        if (e == "AM" || e == "PM" || e == "A.M." || e == "P.M.") {
            const QStringView rest = text.sliced(p);
            // The dotted forms have 4 characters. AM and PM texts are equally long, so advancing
            // by amText's size fits either one.
            const bool dotted = e.size() == 4;
            const QString amText = dotted ? QStringLiteral("A.M.") : QStringLiteral("AM");
            const QString pmText = dotted ? QStringLiteral("P.M.") : QStringLiteral("PM");
            if (rest.startsWith(amText, Qt::CaseInsensitive))
                pm = false;
            else if (rest.startsWith(pmText, Qt::CaseInsensitive))
                pm = true;
            else
                return fail("ORA-01855: AM/A.M. or PM/P.M. required");
            p += amText.size();
            continue;
        }
        // These elements only make sense in output, so they are refused here.
        if (e == "Q" || e == "WW" || e == "IW" || e == "D")
            return fail("ORA-01820: format code cannot appear in date input format");
        // This is the most digits an element reads: J reads 7, SSSSS 5, the four-digit years and
        // RR 4, YYY and DDD 3, Y 1 and the rest 2. Reading stops at a non-digit, so with DD the
        // input "5-JAN" gives day 5.
        const int width = e == "SSSSS" || e == "J" ? (e == "J" ? 7 : 5)
                        : e == "YYYY" || e == "SYYYY" || e == "RRRR" || e == "RR" ? 4
                        : e == "YYY" || e == "DDD" ? 3 : e == "Y" ? 1 : 2;
        qsizetype q = p;
        while (q < text.size() && q - p < width && text[q].isDigit())
            ++q;
        if (q == p)
            return fail("ORA-01858: a non-numeric character was found where a numeric was expected");
        const int v = text.sliced(p, q - p).toInt();
        const qsizetype digits = q - p;
        p = q;
        // YY puts its two digits into the current century. RR maps 0–49 to 2000–2049 and 50–99 to
        // 1950–1999, while three or four digits are taken as written. RRRR behaves like RR only
        // when it reads two digits or fewer.
        const int century = today.year() / 100 * 100;
        if (e == "YYYY" || e == "SYYYY" || e == "RRRR")
            year = digits <= 2 && e == "RRRR" ? (v < 50 ? 2000 + v : 1900 + v) : v;
        else if (e == "RR")
            year = digits > 2 ? v : v < 50 ? 2000 + v : 1900 + v;
        else if (e == "YYY")
            year = today.year() / 1000 * 1000 + v;
        else if (e == "YY")
            year = century + v;
        else if (e == "Y")
            year = today.year() / 10 * 10 + v;
        else if (e == "MM")
            month = v;
        else if (e == "DD")
            day = v;
        else if (e == "DDD")
            dayOfYear = v;
        else if (e == "J")
            julian = v;
        else if (e == "HH24")
            hour = v;
        else if (e == "HH" || e == "HH12") {
            // Marks the hour as a 12-hour value, so that it is checked against 1–12 and combined
            // with AM or PM later.
            hour = v;
            twelve = 1;
        } else if (e == "MI")
            minute = v;
        else if (e == "SS")
            second = v;
        else
            secondsOfDay = v;
    }
    // Input left over after the whole model has been used is an error.
    if (p < text.size())
        return fail("ORA-01830: date format picture ends before converting entire input string");
    // A YYYY of "0000" leads here.
    if (year == 0)
        return fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    if (month < 1 || month > 12)
        return fail("ORA-01843: not a valid month");
    // At this point the day is checked only against 31; at 444 it is checked against the length of
    // its month, so 31 in April fails with ORA-01839.
    if (day < 1 || day > 31)
        return fail("ORA-01847: day of month must be between 1 and last day of month");
    if (twelve && (hour < 1 || hour > 12))
        return fail("ORA-01849: hour must be between 1 and 12");
    if (!twelve && hour > 23)
        return fail("ORA-01850: hour must be between 0 and 23");
    if (minute > 59)
        return fail("ORA-01851: minutes must be between 0 and 59");
    if (second > 59)
        return fail("ORA-01852: seconds must be between 0 and 59");
    if (secondsOfDay > 86399)
        return fail("ORA-01853: seconds in day must be between 0 and 86399");
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    if (twelve)
        hour = hour % 12 + (pm ? 12 : 0);
    // The first of the month is built only to ask how many days the month has.
    QDate date(year, month, 1);
    if (day > date.daysInMonth())
        return fail("ORA-01839: date not valid for month specified");
    date = QDate(year, month, day);
    // DDD replaces the day and month that were read, so day 60 of a non-leap year is March 1. A J
    // read after that replaces the whole date.
    if (dayOfYear > 0) {
        if (dayOfYear > QDate(year, 12, 31).dayOfYear())
            return fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
        date = QDate(year, 1, 1).addDays(dayOfYear - 1);
    }
    if (julian > 0)
        date = QDate::fromJulianDay(julian);
    // SSSSS replaces any HH, MI and SS that were read: 3661 gives 01:01:01.
    const QTime time = secondsOfDay >= 0 ? QTime(0, 0).addSecs(secondsOfDay) : QTime(hour, minute, second);
    *out = QDateTime(date, time, Qt::UTC);
    return true;
}

bool FormatNumber(const Decimal &n, QStringView modelIn, QString *out, QString *error)
{
    // The model is upper-cased, so lower-case elements are taken too. The markers are then removed
    // in a fixed order, FM, S, $ at the front and MI at the end, so "FMS$9,999MI" strips S and MI
    // both.
    QString model = modelIn.toString().toUpper();
    bool fill = true, dollar = false, leadSign = false, trailSign = false;
    if (model.startsWith(QLatin1String("FM"))) {
        fill = false;
        model.remove(0, 2);
    }
    if (model.startsWith(QLatin1Char('S'))) {
        leadSign = true;
        model.remove(0, 1);
    }
    if (model.endsWith(QLatin1String("MI"))) {
        trailSign = true;
        model.chop(2);
    }
    if (model.startsWith(QLatin1Char('$'))) {
        dollar = true;
        model.remove(0, 1);
    }
    // D and G become the point and the comma, so the rest of the code needs to handle only those
    // two.
    model.replace(QLatin1Char('D'), QLatin1Char('.')).replace(QLatin1Char('G'), QLatin1Char(','));
    const qsizetype point = model.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? model : model.left(point);
    const QString fraction = point < 0 ? QString() : model.mid(point + 1);
    // The integer mask may hold only 9, 0 and comma, and the fraction mask only 9 and 0.
    for (QChar c : whole)
        if (c != QLatin1Char('9') && c != QLatin1Char('0') && c != QLatin1Char(','))
            return *error = QStringLiteral("ORA-01481: invalid number format model"), false;
    for (QChar c : fraction)
        if (c != QLatin1Char('9') && c != QLatin1Char('0'))
            return *error = QStringLiteral("ORA-01481: invalid number format model"), false;
    Decimal v = n;
    // The value is given as many decimal places as the fraction mask has; when Decimal cannot do
    // so, the result is ORA-01426.
    if (!v.rescale(int(fraction.size())))
        return *error = QStringLiteral("ORA-01426: numeric overflow"), false;
    QString digits = v.toString();
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    QString intDigits = dot < 0 ? digits : digits.left(dot);
    const QString fracDigits = dot < 0 ? QString() : digits.mid(dot + 1);
    // places counts the digit positions of the integer mask, not counting commas.
    qsizetype places = 0;
    for (QChar c : whole)
        places += c != QLatin1Char(',');
    if (intDigits == QLatin1String("0") && (places == 0 || !fracDigits.isEmpty()))
        intDigits.clear();  // .5, not 0.5, unless the model asks for a zero
    // The '#' run is one longer than the model for the sign, and one more for $: 1234 with "999"
    // gives "####".
    if (intDigits.size() > places) {
        *out = QString(model.size() + 1 + (dollar ? 1 : 0), QLatin1Char('#'));
        return true;
    }
    // The integer part from the right; zeros from the model's first 0 on, blanks before the first digit.
    const qsizetype firstZero = whole.indexOf(QLatin1Char('0'));
    QString left;
    qsizetype k = intDigits.size() - 1;
    bool anyDigit = false;
    // The mask is filled from right to left. A comma prints only when digits or forced zeros lie
    // on its left, otherwise it is a blank: 1234 with "9,999" gives "1,234", 5 gives "    5", and
    // 5 with "0,009" gives "0,005".
    for (qsizetype m = whole.size() - 1; m >= 0; --m) {
        if (whole[m] == QLatin1Char(',')) {
            left.prepend(k >= 0 || (firstZero >= 0 && m > firstZero) ? QLatin1Char(',') : QLatin1Char(' '));
            continue;
        }
        if (k >= 0) {
            left.prepend(intDigits[k--]);
            anyDigit = true;
        } else if (firstZero >= 0 && m >= firstZero) {
            left.prepend(QLatin1Char('0'));
            anyDigit = true;
        } else {
            left.prepend(QLatin1Char(' '));
        }
    }
    if (!anyDigit && fraction.isEmpty())
        left[left.size() - 1] = QLatin1Char('0');
    QString right = fracDigits;
    // With FM, a trailing zero is dropped only where the fraction mask has 9 at that place: 1.50
    // with "FM9.99" gives "1.5", but with "FM9.90" it stays "1.50".
    if (!fill)
        while (right.endsWith(QLatin1Char('0')) && fraction.size() - right.size() < fraction.size() &&
               fraction[right.size() - 1] == QLatin1Char('9'))
            right.chop(1);
    // The sign goes just before the first digit (or the dollar).
    qsizetype lead = 0;
    // lead counts the blanks in front of the first digit; with fill on they are put back in front
    // of the sign at the end.
    while (lead < left.size() && left[lead] == QLatin1Char(' '))
        ++lead;
    QString body = left.mid(lead);
    if (dollar)
        body.prepend(QLatin1Char('$'));
    // A NUL QChar marks "no character here" and is removed at 546, so with FM a positive value
    // gets no sign blank.
    if (leadSign)
        body.prepend(negative ? QLatin1Char('-') : QLatin1Char('+'));
    else if (!trailSign)
        body.prepend(negative ? QLatin1Char('-') : fill ? QLatin1Char(' ') : QChar());
    body.remove(QChar());
    // The point and the fraction are written only when the model has a point.
    if (point >= 0)
        body += QLatin1Char('.') + right;
    if (trailSign)
        body += negative ? QLatin1Char('-') : fill ? QLatin1Char(' ') : QChar();
    // A worked example: -12.5 with "999.99" becomes left " 12" and body "-12.50", which gives "
    // -12.50", and with FM it gives "-12.50".
    body.remove(QChar());
    *out = fill ? QString(lead, QLatin1Char(' ')) + body : body;
    return true;
}

} // namespace oracle
