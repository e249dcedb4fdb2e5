/*
 * Reads the text format of a page: it normalises control lines, gets type codes and the page's
 * end, and decodes key values, colours and lengths. GetKeyValue finds a key where it starts a
 * word, cuts its value at the first comma outside quotes, strips quotes, and swaps a bare word for
 * the script constant of that name in the variable directory.
 */
#include "wizard/pages/PageFormat.h"

#include "platform/forms/Colors.h"
#include "wizard/core/ScriptStrings.h"
#include "platform/text/ScriptValues.h"

#include <cmath>

namespace orvane::pages {

namespace {
constexpr int kCharTwips = 105;
const QString kEntryMarker = QStringLiteral("<(_");
} // namespace

QString NormaliseControlLine(const QString &line)
{
    QString text = line;
    script::CompactSpaces(text);
    script::TightenEquals(text);
    return text;
}

QString TypeCode(const QString &line)
{
    return line.left(4).toUpper();
}

bool EndsPage(const QString &line)
{
    // "  }" closes the page, but a "}" at the tenth character or later does not.
    return line.left(9).contains(QLatin1Char('}'));
}

bool NeedsName(const QString &typeCode)
{
    static const QStringList kFree = {QStringLiteral("LABE"), QStringLiteral("LINE"), QStringLiteral("FORM"),
                                      QStringLiteral("SHAP"), QStringLiteral("HREF"), QStringLiteral("IMAG")};
    return !kFree.contains(typeCode);
}

QString GetKeyValue(const QString &line, const QString &key, const QString &variableDirectory)
{
    if (key.isEmpty())
        return {};
    // Case-insensitive search on the original keeps positions exact even where upper-casing changes length.
    qsizetype p = line.indexOf(key, 0, Qt::CaseInsensitive);
    // A match at position 0 always counts; any other match counts only after a comma or blank, so
    // "NAME=" inside "XNAME=" is passed over and the search goes on after it.
    while (p > 0) {
        const QChar before = line.at(p - 1);
        if (before == QLatin1Char(',') || before == QLatin1Char(' '))
            break;
        p = line.indexOf(key, p + 1, Qt::CaseInsensitive);
    }
    if (p < 0)
        return {};

    const qsizetype start = p + key.size();
    qsizetype end = line.size();
    bool quoted = false;
    // For ?="a, b",LEN=5 with key "?=", the comma inside the quotes is skipped and the comma after
    // them ends the value, which becomes a, b once the quotes are stripped.
    for (qsizetype i = p; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QChar(script::kChr6)) {
            const qsizetype close = line.indexOf(QChar(script::kChr6), i + 1);
            if (close >= 0)
                return line.mid(i + 1, close - i - 1);
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted && i >= start) {
            end = i;
            break;
        }
    }
    QString value = start < end ? line.mid(start, end - start).trimmed() : QString();
    if (value.isEmpty())
        return value;

    if (value.size() >= 2 && value.startsWith(QLatin1Char('"'))) {
        // A value ending in a quote followed by character 3 loses that pair as well as its opening
        // quote.
        if (value.size() >= 3 && value.endsWith(QString(QLatin1Char('"')) + QChar(script::kChr3)))
            return value.mid(1, value.size() - 3);
        if (value.endsWith(QLatin1Char('"')))
            return value.mid(1, value.size() - 2);
    }
    // TYPE= values and values with a blank are never looked up in the directory.
    if (key.compare(QLatin1String("TYPE="), Qt::CaseInsensitive) == 0 || value.contains(QLatin1Char(' ')))
        return value;

    // The value "max" searches the directory for "<(_MAX=".
    const QString entry = kEntryMarker + value.toUpper() + QLatin1Char('=');
    const qsizetype at = variableDirectory.indexOf(entry);
    if (at < 0)
        return value;
    const qsizetype from = at + entry.size();
    // A declared variable's entry holds only a reference into the value table: the word stays as written, so
    // that a script variable never turns a page's caption or value into that reference.
    if (from < variableDirectory.size() && variableDirectory.at(from) == QChar(script::kChr2))
        return value;
    const qsizetype next = variableDirectory.indexOf(kEntryMarker, from);
    // The entry's text runs to the next marker, or to the end of the directory.
    return variableDirectory.mid(from, next < 0 ? -1 : next - from);
}

bool FlagOn(const QString &value)
{
    return !value.isEmpty() && value.at(0).toUpper() == QLatin1Char('T');
}

qint32 ColorValue(const QString &value, bool *fits)
{
    if (fits)
        *fits = true;
    bool ok = false;
    const double d = script::ToDouble(value, &ok);
    if (!ok)
        return -1;
    // Rounds to the nearest whole number; "&H80000005" is 2147483653, which becomes -2147483643
    // below.
    double whole = std::nearbyint(d);
    // Hexadecimal is written as the 32-bit pattern: &H80000000 and above are the negative system colours.
    if (value.trimmed().startsWith(QLatin1String("&H"), Qt::CaseInsensitive) && whole >= 2147483648.0
        && whole <= 4294967295.0)
        whole -= 4294967296.0;
    if (whole < -2147483648.0 || whole > 2147483647.0) {
        if (fits)
            *fits = false;
        return -1;
    }
    const qint32 n = qint32(whole);
    // Only 0 to 15 map to the palette, so 16 stays 16.
    if (n >= 0 && n <= 15)
        return qint32(forms::QBColor(n));
    return n;
}

int LengthTwips(const QString &value)
{
    qint64 n = 0;
    // A value that is no number, or beyond ±2,000,000, gives 20 characters, which is 2100 twips.
    if (!script::ToWhole(value, n) || n > 2000000 || n < -2000000)
        return 20 * kCharTwips;
    // 30 gives 3150 twips and 500 gives 500; a negative value such as -5 is also counted in
    // characters, giving -525.
    return n <= 200 ? int(n) * kCharTwips : int(n);
}

} // namespace orvane::pages
