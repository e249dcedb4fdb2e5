#include "platform/text/VbFormat.h"

#include "platform/text/ScriptValues.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace orvane::script {

namespace {

// Splits a format at ";" outside quotes and escapes.
QStringList sections(const QString &f)
{
    // "#,##0;(#,##0);\"none\"" gives three sections; a ";" inside quotes or after "\" does not
    // split, and quotes and escape pairs stay in the section text for the formatter that reads it.
    QStringList out;
    QString cur;
    bool q = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"'))
            q = !q;
        else if (!q && c == QLatin1Char('\\') && i + 1 < f.size()) {
            cur += c;
            cur += f.at(++i);
            continue;
        } else if (!q && c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

struct Tok {
    // Zero and Hash are the "0" and "#" digit placeholders, Point the first ".", Exp an "E+" or
    // "E-" of either case whose text keeps both characters.
    enum Kind { Zero, Hash, Point, Comma, Percent, Exp, Literal } kind;
    QString text; // literal text, or the sign character of Exp
};

// ---- numbers

QList<Tok> numberTokens(const QString &f)
{
    QList<Tok> t;
    bool seenPoint = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"')) {
            // An unclosed quote makes the rest of the format literal.
            const qsizetype e = f.indexOf(QLatin1Char('"'), i + 1);
            const QString lit = e < 0 ? f.mid(i + 1) : f.mid(i + 1, e - i - 1);
            t.append(Tok{Tok::Literal, lit});
            i = e < 0 ? f.size() : e;
        } else if (c == QLatin1Char('\\') && i + 1 < f.size())
            t.append(Tok{Tok::Literal, QString(f.at(++i))});
        else if (c == QLatin1Char('0'))
            t.append(Tok{Tok::Zero, {}});
        else if (c == QLatin1Char('#'))
            t.append(Tok{Tok::Hash, {}});
        else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            t.append(Tok{Tok::Point, {}});
        } else if (c == QLatin1Char(','))
            t.append(Tok{Tok::Comma, {}});
        else if (c == QLatin1Char('%'))
            t.append(Tok{Tok::Percent, {}});
        else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < f.size() &&
                 (f.at(i + 1) == QLatin1Char('+') || f.at(i + 1) == QLatin1Char('-'))) {
            t.append(Tok{Tok::Exp, QString(c) + f.at(i + 1)});
            ++i;
        } else
            t.append(Tok{Tok::Literal, QString(c)});
    }
    return t;
}

bool isDigitTok(const Tok &t)
{
    return t.kind == Tok::Zero || t.kind == Tok::Hash;
}

// Rounds half away from zero at the given number of decimals, as the system's formatting does.
QString fixed(double v, int decimals)
{
    const double p = std::pow(10.0, decimals);
    // Beyond 1e15, or when v * p overflows, QString::number gets the value unrounded. fixed(2.5,
    // 0) gives "3"; fixed(-0.125, 2) rounds -12.5 to -13 and gives "-0.13".
    if (std::fabs(v) < 1e15 && std::isfinite(v * p)) {
        const double r = std::round(v * p) / p;
        return QString::number(r, 'f', decimals);
    }
    return QString::number(v, 'f', decimals);
}

// A comma every three digits from the right: "1234567" gives "1,234,567".
QString group(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += digits.at(i);
        const qsizetype left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += QLatin1Char(',');
    }
    return out;
}

QString formatNumberSection(double v, const QString &sec)
{
    QList<Tok> toks = numberTokens(sec);
    int pointAt = -1, expAt = -1;
    for (int i = 0; i < toks.size(); ++i) {
        // The point counts only before the exponent.
        if (toks[i].kind == Tok::Point && pointAt < 0 && expAt < 0)
            pointAt = i;
        if (toks[i].kind == Tok::Exp && expAt < 0)
            expAt = i;
    }
    // Without a point the integer part runs to the exponent or to the end.
    const int intEnd = pointAt >= 0 ? pointAt : (expAt >= 0 ? expAt : int(toks.size()));
    const int fracEnd = expAt >= 0 ? expAt : int(toks.size());

    // Commas of the integer part: between placeholders they group, right of the last one they scale by 1000.
    bool grouping = false;
    int scale = 0;
    int firstDigit = -1, lastDigit = -1;
    for (int i = 0; i < intEnd; ++i)
        if (isDigitTok(toks[i])) {
            if (firstDigit < 0)
                firstDigit = i;
            lastDigit = i;
        }
    for (int i = 0; i < intEnd; ++i) {
        if (toks[i].kind != Tok::Comma)
            continue;
        // Commas before the first placeholder do neither. "0,," divides 1234567 twice and shows
        // "1"; "#,##0" groups it.
        if (firstDigit >= 0 && i > firstDigit && i < lastDigit)
            grouping = true;
        else if (lastDigit >= 0 && i > lastDigit)
            ++scale;
    }
    // Each "%" multiplies by 100, wherever it stands.
    for (const Tok &t : toks)
        if (t.kind == Tok::Percent)
            v *= 100;
    for (int i = 0; i < scale; ++i)
        v /= 1000;
    // "%" can scale a large number past the range of a double; its exponent would then not fit an int.
    if (!std::isfinite(v))
        return QString();

    int intZeros = 0, intCount = 0;
    for (int i = 0; i < intEnd; ++i)
        if (isDigitTok(toks[i])) {
            ++intCount;
            if (toks[i].kind == Tok::Zero)
                ++intZeros;
        }
    // fracMin is the place of the last "0" after the point; trailing zeros past it are dropped, so
    // "0.0#" shows 1.5 as "1.5" and 1.25 as "1.25".
    int fracCount = 0, fracMin = 0;
    for (int i = pointAt + 1; pointAt >= 0 && i < fracEnd; ++i)
        if (isDigitTok(toks[i])) {
            ++fracCount;
            if (toks[i].kind == Tok::Zero)
                fracMin = fracCount;
        }

    QString expText;
    if (expAt >= 0) {
        int expZeros = 0;
        for (int i = expAt + 1; i < toks.size(); ++i)
            if (toks[i].kind == Tok::Zero)
                ++expZeros;
        int e = 0;
        // lead is the count of integer placeholders, at least 1, and e is chosen so that many
        // digits stand before the point; every caller here passes v >= 0, so log10 is taken of a
        // positive value.
        const int lead = std::max(1, intCount);
        if (v != 0) {
            e = int(std::floor(std::log10(v))) - (lead - 1);
            double m = v / std::pow(10.0, e);
            // When rounding the mantissa to the shown decimals reaches 10^lead, the exponent grows
            // by one: "0.00E+00" with 9.999 first rounds to "10.00", so e becomes 1 and the result
            // is "1.00E+01".
            if (fixed(m, fracCount).toDouble() >= std::pow(10.0, lead)) {
                ++e;
                m = v / std::pow(10.0, e);
            }
            v = m;
        }
        QString digits = QString::number(std::abs(e));
        while (digits.size() < expZeros)
            digits.prepend(QLatin1Char('0'));
        const QChar sign = toks[expAt].text.at(1);
        // A negative exponent always shows "-", a positive one "+" only after "E+"; the digits are
        // padded to the count of "0"s after the E.
        expText = toks[expAt].text.left(1) + (e < 0 ? QStringLiteral("-") : (sign == QLatin1Char('+') ? QStringLiteral("+") : QString())) + digits;
    }

    const QString num = fixed(v, fracCount);
    const qsizetype dot = num.indexOf(QLatin1Char('.'));
    QString intDigits = dot < 0 ? num : num.left(dot);
    QString fracDigits = dot < 0 ? QString() : num.mid(dot + 1);
    // With no "0" in the integer part, a zero integer part vanishes: "#.##" shows 0.5 as ".5".
    // Zeros pad on the left: "000" shows 7 as "007".
    if (intDigits == QLatin1String("0") && intZeros == 0)
        intDigits.clear();
    while (intDigits.size() < intZeros)
        intDigits.prepend(QLatin1Char('0'));
    while (fracDigits.size() > fracMin && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    if (grouping)
        intDigits = group(intDigits);

    // Integer digits go to the placeholders from the right; the first placeholder takes what is left.
    QStringList intOut(int(toks.size()));
    {
        QString rest = intDigits;
        int first = -1;
        for (int i = intEnd - 1; i >= 0; --i) {
            if (!isDigitTok(toks[i]))
                continue;
            first = i;
            // An empty rest leaves the placeholder empty, the "0" padding having been added
            // already.
            if (rest.isEmpty())
                continue;
            QString take = rest.right(1);
            rest.chop(1);
            // A grouping comma before the taken digit goes with it, since comma tokens print
            // nothing. "#,##0" with 1234567: the placeholders take "7", "6", ",5", then "4", and
            // the first one gets the remaining "1,23" in front, giving "1,234,567".
            if (rest.endsWith(QLatin1Char(','))) {
                take.prepend(QLatin1Char(','));
                rest.chop(1);
            }
            intOut[i] = take;
        }
        if (first >= 0)
            intOut[first] = rest + intOut[first];
    }

    QString out;
    // No integer placeholder at all: the whole digits still show, in front.
    if (firstDigit < 0)
        out += intDigits;
    int fracIndex = 0;
    for (int i = 0; i < toks.size(); ++i) {
        const Tok &t = toks[i];
        if (i < intEnd) {
            if (isDigitTok(t))
                out += intOut[i];
            else if (t.kind == Tok::Literal)
                out += t.text;
            else if (t.kind == Tok::Percent)
                out += QLatin1Char('%');
        } else if (i == pointAt)
            out += QLatin1Char('.');
        else if (i < fracEnd) {
            // Fraction digits fill the placeholders in order; past them a "0" prints "0" and a "#"
            // nothing.
            if (isDigitTok(t)) {
                if (fracIndex < fracDigits.size())
                    out += fracDigits.at(fracIndex);
                else if (t.kind == Tok::Zero)
                    out += QLatin1Char('0');
                ++fracIndex;
            } else if (t.kind == Tok::Literal)
                out += t.text;
            else if (t.kind == Tok::Percent)
                out += QLatin1Char('%');
        } else if (i == expAt)
            out += expText;
        else if (t.kind == Tok::Literal)
            out += t.text;
        else if (t.kind == Tok::Percent)
            out += QLatin1Char('%');
    }
    return out;
}

QString formatNumber(double v, const QString &format)
{
    const QStringList sec = sections(format);
    // The negative section gets -v and no sign of its own, so any sign comes from its literals,
    // such as "(" and ")".
    if (v < 0 && sec.size() >= 2 && !sec.at(1).isEmpty())
        return formatNumberSection(-v, sec.at(1));
    // The zero section applies only to an exact 0.
    if (v == 0 && sec.size() >= 3 && !sec.at(2).isEmpty())
        return formatNumberSection(0, sec.at(2));
    const QString body = formatNumberSection(std::fabs(v), sec.at(0));
    if (v < 0) {
        // A negative value that rounds to nothing shows no sign.
        bool nonZero = false;
        // -0.001 with "0.00" gives "0.00", not "-0.00".
        for (QChar c : body)
            if (c.isDigit() && c != QLatin1Char('0'))
                nonZero = true;
        return nonZero ? QStringLiteral("-") + body : body;
    }
    return body;
}

// ---- dates

int weekOfYear(const QDate &d)
{
    const QDate jan1(d.year(), 1, 1);
    // Qt counts Monday 1 to Sunday 7; % 7 + 1 gives Sunday 1, Monday 2 and so on to Saturday 7.
    const int dowJan1 = jan1.dayOfWeek() % 7 + 1; // Sunday 1 … Saturday 7
    // Weeks begin on Sunday and week 1 holds January 1: with January 1 a Wednesday (4), Sunday
    // January 5 is (4 + 3) / 7 + 1, week 2.
    return (d.dayOfYear() - 1 + dowJan1 - 1) / 7 + 1;
}

QString shortDate(const QDate &d)
{
    const QLocale loc = QLocale::system();
    QString df = loc.dateFormat(QLocale::ShortFormat);
    // A two-digit year in the system's short date format is widened to four digits.
    if (!df.contains(QLatin1String("yyyy")))
        df.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return loc.toString(d, df);
}

bool localeTwelveHour()
{
    return QLocale::system().timeFormat(QLocale::LongFormat).contains(QLatin1String("AP"), Qt::CaseInsensitive);
}

QString longTime(const QTime &t)
{
    // The C locale keeps "AM" and "PM" in English; the 12-hour form is taken when the system's
    // long time format holds "AP" in any case.
    return QLocale::c().toString(t, localeTwelveHour() ? QStringLiteral("h:mm:ss AP") : QStringLiteral("HH:mm:ss"));
}

QString pad2(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

bool hasAmPm(const QString &f)
{
    // Quoted and "\"-escaped text is passed over, so an "A/P" there does not switch hours to the
    // 12-hour clock.
    bool q = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f.at(i) == QLatin1Char('"'))
            q = !q;
        if (q)
            continue;
        if (f.at(i) == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        const QString rest = f.mid(i).toUpper();
        if (rest.startsWith(QLatin1String("AM/PM")) || rest.startsWith(QLatin1String("A/P")) ||
            rest.startsWith(QLatin1String("AMPM")))
            return true;
    }
    return false;
}

QString formatDate(const QDateTime &dt, const QString &format)
{
    const QLocale loc = QLocale::system();
    const QDate d = dt.date();
    const QTime t = dt.time();
    const bool twelve = hasAmPm(format);
    struct Part {
        QChar letter; // lower-case token letter, or 0 for literal text
        int count;
        QString text;
    };
    QList<Part> parts;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype e = format.indexOf(QLatin1Char('"'), i + 1);
            parts.append({QChar(), 0, e < 0 ? format.mid(i + 1) : format.mid(i + 1, e - i - 1)});
            i = e < 0 ? format.size() : e + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < format.size()) {
            parts.append({QChar(), 0, QString(format.at(i + 1))});
            i += 2;
            continue;
        }
        const QString rest = format.mid(i);
        // The AM/PM markers are taken before any letter run, so the "m" of "AM/PM" is never read
        // as a month; the case of their first letter sets the case shown, except for "AMPM".
        if (rest.startsWith(QLatin1String("AM/PM"), Qt::CaseInsensitive)) {
            const bool upper = rest.at(0).isUpper();
            parts.append({QChar(), 0, t.hour() < 12 ? (upper ? QStringLiteral("AM") : QStringLiteral("am"))
                                                    : (upper ? QStringLiteral("PM") : QStringLiteral("pm"))});
            i += 5;
            continue;
        }
        if (rest.startsWith(QLatin1String("A/P"), Qt::CaseInsensitive)) {
            const bool upper = rest.at(0).isUpper();
            parts.append({QChar(), 0, t.hour() < 12 ? (upper ? QStringLiteral("A") : QStringLiteral("a"))
                                                    : (upper ? QStringLiteral("P") : QStringLiteral("p"))});
            i += 3;
            continue;
        }
        if (rest.startsWith(QLatin1String("AMPM"), Qt::CaseInsensitive)) {
            parts.append({QChar(), 0, t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM")});
            i += 4;
            continue;
        }
        const QChar l = c.toLower();
        // A run of one token letter in any case makes one part with its length: "DDdd" is a single
        // "d" of count 4.
        if (QStringLiteral("dwmqyhnsct").contains(l)) {
            qsizetype j = i;
            while (j < format.size() && format.at(j).toLower() == l)
                ++j;
            parts.append({l, int(j - i), {}});
            i = j;
            continue;
        }
        // Any other character is literal.
        parts.append({QChar(), 0, QString(c)});
        ++i;
    }

    // prevToken and nextToken skip literal parts, so in "h:m" the "m" sees the "h" before it.
    auto prevToken = [&](int k) -> QChar {
        for (int j = k - 1; j >= 0; --j)
            if (!parts[j].letter.isNull())
                return parts[j].letter;
        return QChar();
    };
    auto nextToken = [&](int k) -> QChar {
        for (int j = k + 1; j < parts.size(); ++j)
            if (!parts[j].letter.isNull())
                return parts[j].letter;
        return QChar();
    };

    QString out;
    for (int k = 0; k < parts.size(); ++k) {
        const Part &p = parts[k];
        if (p.letter.isNull()) {
            out += p.text;
            continue;
        }
        const int n = p.count;
        switch (p.letter.unicode()) {
        case 'd':
            // One or two "d" give the day number, three and four the short and long weekday name,
            // five the system short date and six or more the system long date.
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += pad2(d.day());
            else if (n == 3)
                out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += shortDate(d);
            else
                out += loc.toString(d, QLocale::LongFormat);
            break;
        case 'w':
            // One "w" is the weekday, Sunday 1; two or more give the week of the year.
            out += n == 1 ? QString::number(d.dayOfWeek() % 7 + 1) : QString::number(weekOfYear(d));
            break;
        case 'm': {
            // One or two "m" after an hour or before a second mean minutes, so "hh:mm" shows
            // minutes and "mm/dd" the month; three or more are always month names.
            const bool minutes = n <= 2 && (prevToken(k) == QLatin1Char('h') || nextToken(k) == QLatin1Char('s'));
            if (minutes)
                out += n == 1 ? QString::number(t.minute()) : pad2(t.minute());
            else if (n == 1)
                out += QString::number(d.month());
            else if (n == 2)
                out += pad2(d.month());
            else if (n == 3)
                out += loc.monthName(d.month(), QLocale::ShortFormat);
            else
                out += loc.monthName(d.month(), QLocale::LongFormat);
            break;
        }
        case 'q': out += QString::number((d.month() - 1) / 3 + 1); break;
        case 'y':
            // One "y" is the day of the year, two the year's last two digits, three or more the
            // full year.
            if (n == 1)
                out += QString::number(d.dayOfYear());
            else if (n == 2)
                out += pad2(d.year() % 100);
            else
                out += QString::number(d.year());
            break;
        case 'h': {
            int h = t.hour();
            // Twelve-hour only when the format holds an AM/PM marker; hours 0 and 12 both show as
            // 12.
            if (twelve) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : pad2(h);
            break;
        }
        case 'n': out += n == 1 ? QString::number(t.minute()) : pad2(t.minute()); break;
        case 's': out += n == 1 ? QString::number(t.second()) : pad2(t.second()); break;
        case 'c':
            // Each "c" adds the full date text once more.
            for (int r = 0; r < n; ++r)
                out += DateText(dt);
            break;
        case 't':
            // Fewer than five "t" stay as literal "t"s.
            if (n >= 5)
                out += longTime(t);
            else
                out += QString(n, QLatin1Char('t'));
            break;
        default: break;
        }
    }
    return out;
}

// ---- text

QString formatText(const QString &value, const QString &format)
{
    // Only the first section is used.
    const QString f = sections(format).at(0);
    QString v = value;
    bool leftToRight = false;
    int places = 0;
    bool q = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"'))
            q = !q;
        if (q)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        // "<" and ">" apply in order, so the later one wins; "!" switches filling to left to
        // right.
        if (c == QLatin1Char('<'))
            v = v.toLower();
        else if (c == QLatin1Char('>'))
            v = v.toUpper();
        else if (c == QLatin1Char('!'))
            leftToRight = true;
        else if (c == QLatin1Char('@') || c == QLatin1Char('&'))
            ++places;
    }
    if (places == 0)
        return v;
    // Characters fill the placeholders from the right (from the left after "!"); extra ones stay in front
    // (or are dropped at the end).
    QStringList fill(places);
    if (leftToRight) {
        for (int s = 0; s < places && s < v.size(); ++s)
            fill[s] = v.at(s);
    } else {
        const int extra = int(v.size()) - places;
        for (int s = places - 1, k = int(v.size()) - 1; s >= 0 && k >= 0; --s, --k)
            fill[s] = v.at(k);
        // Characters beyond the placeholders all go into the first one: "@@" with "abcd" fills
        // "abc" and "d". "@@@@" with "ab" gives "  ab"; "!@@" with "abc" gives "ab".
        if (extra > 0)
            fill[0] = v.left(extra + 1);
    }
    QString out;
    int s = 0;
    q = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"')) {
            q = !q;
            continue;
        }
        if (q) {
            out += c;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < f.size()) {
            out += f.at(++i);
            continue;
        }
        if (c == QLatin1Char('@') || c == QLatin1Char('&')) {
            // An empty "@" prints a blank, an empty "&" nothing.
            if (fill[s].isEmpty())
                out += c == QLatin1Char('@') ? QStringLiteral(" ") : QString();
            else
                out += fill[s];
            ++s;
        } else if (c != QLatin1Char('<') && c != QLatin1Char('>') && c != QLatin1Char('!'))
            out += c;
    }
    return out;
}

enum class Kind { Number, Date, Text };

Kind classify(const QString &f)
{
    bool q = false, number = false, date = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"')) {
            q = !q;
            continue;
        }
        if (q)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('%'))
            number = true;
        else if (c == QLatin1Char('@') || c == QLatin1Char('&') || c == QLatin1Char('!'))
            return Kind::Text;
        else if (QStringLiteral("dwmqyhnsct").contains(c.toLower()) ||
                 f.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0)
            date = true;
    }
    if (number)
        return Kind::Number;
    return date ? Kind::Date : Kind::Text;
}

QString yesNo(const QString &value, const char *yes, const char *no, bool &handled)
{
    bool b = false;
    // A value ToBool cannot read comes back unchanged.
    handled = ToBool(value, b);
    return handled ? QString::fromLatin1(b ? yes : no) : value;
}

} // namespace

QString FormatValue(const QString &value, const QString &format)
{
    if (format.isEmpty())
        return value;
    bool isNum = false;
    const double num = ToDouble(value, &isNum);
    QDateTime dt;
    // A value that reads as a number is never tried as a date.
    const bool isDate = !isNum && ParseDate(value, dt);
    // Named formats are matched after trimming and lower-casing, so " Fixed " is "fixed".
    const QString named = format.trimmed().toLower();
    bool handled = false;

    if (named == QLatin1String("general number"))
        return isNum ? NumberText(num) : value;
    if (named == QLatin1String("currency") && isNum) {
        QString sym = QLocale::system().currencySymbol();
        // No symbol, or the generic currency sign U+00A4, falls back to "$"; a negative amount
        // shows in parentheses without a minus.
        if (sym.isEmpty() || sym == QStringLiteral("\u00A4"))
            sym = QStringLiteral("$");
        const QString body = formatNumberSection(std::fabs(num), QStringLiteral("#,##0.00"));
        return num < 0 ? QStringLiteral("(") + sym + body + QStringLiteral(")") : sym + body;
    }
    if (named == QLatin1String("fixed"))
        return isNum ? formatNumber(num, QStringLiteral("0.00")) : value;
    if (named == QLatin1String("standard"))
        return isNum ? formatNumber(num, QStringLiteral("#,##0.00")) : value;
    if (named == QLatin1String("percent"))
        return isNum ? formatNumber(num, QStringLiteral("0.00%")) : value;
    if (named == QLatin1String("scientific"))
        return isNum ? formatNumber(num, QStringLiteral("0.00E+00")) : value;
    if (named == QLatin1String("yes/no"))
        return yesNo(value, "Yes", "No", handled);
    if (named == QLatin1String("true/false"))
        return yesNo(value, "True", "False", handled);
    if (named == QLatin1String("on/off"))
        return yesNo(value, "On", "Off", handled);

    const bool dateNamed = named == QLatin1String("general date") || named == QLatin1String("long date") ||
                           named == QLatin1String("medium date") || named == QLatin1String("short date") ||
                           named == QLatin1String("long time") || named == QLatin1String("medium time") ||
                           named == QLatin1String("short time");
    if (dateNamed) {
        if (!isDate && !isNum)
            return value;
        // A number beyond the calendar is a failed conversion: the empty text.
        if (!isDate && !FromSerial(num, dt))
            return QString();
        const QDateTime &when = dt;
        const QLocale loc = QLocale::system();
        if (named == QLatin1String("general date"))
            return DateText(when);
        if (named == QLatin1String("long date"))
            return loc.toString(when.date(), QLocale::LongFormat);
        // The medium forms and short time run through formatDate with fixed patterns; short time
        // is the 24-hour "hh:nn".
        if (named == QLatin1String("medium date"))
            return formatDate(when, QStringLiteral("dd-mmm-yy"));
        if (named == QLatin1String("short date"))
            return shortDate(when.date());
        if (named == QLatin1String("long time"))
            return longTime(when.time());
        if (named == QLatin1String("medium time"))
            return formatDate(when, QStringLiteral("hh:nn AM/PM"));
        return formatDate(when, QStringLiteral("hh:nn"));
    }

    switch (classify(format)) {
    // A custom number format leaves a text that is no number unchanged.
    case Kind::Number: return isNum ? formatNumber(num, format) : value;
    case Kind::Date:
        // Date formatting uses only the first section; a number is read as a date serial through
        // FromSerial, and one outside the calendar gives "".
        if (isDate)
            return formatDate(dt, sections(format).at(0));
        if (isNum)
            return FromSerial(num, dt) ? formatDate(dt, sections(format).at(0)) : QString();
        return value;
    case Kind::Text: break;
    }
    return formatText(value, format);
}

} // namespace orvane::script
