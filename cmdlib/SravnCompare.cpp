/*
 * Holds the two-pane compare's logic without its window. ChooseCompare reads the settings to pick
 * the column compare, the text compare or nothing. ColumnCompare indexes the lower rows by key
 * column through GetColumn and walks the upper rows against that index, while TextCompare walks
 * both texts from their carets. SettingsPrompt writes the settings as "label:=value|" items in a
 * fixed order, and ReadSettings relies on that order when it reads an answer back.
 */
#include "cmdlib/SravnCompare.h"

#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"

#include <QHash>
#include <QLocale>
#include <cmath>

namespace virmont::sravn {

namespace {

// Characters the text compare passes over when withDelimiters is false.
const QString kDelimiters = QStringLiteral("'\"+-`|;:!=");

bool isBlank(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A whole number as the system converts a setting; false for a text that is none.
bool wholeNumber(const QString &text, int &out)
{
    bool ok = false;
    // A comma counts as the decimal point and values beyond the int range are refused; "2,6"
    // becomes 3 after rounding.
    const double d = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > 2147483647.0)
        return false;
    out = int(std::lround(d));
    return true;
}

QString tolerancePrompt(double d)
{
    // The shortest text that reads back as the same value, in the system locale.
    return QLocale::system().toString(d, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QString GetColumn(const QString &line, int n, const QString &compress)
{
    // The separator is chosen per line: a tab anywhere makes the line tab-separated, otherwise
    // commas split it.
    const QChar sep = line.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');
    if (n < 1)
        n = 1;
    // Walk to the n-th piece without splitting the whole line.
    qsizetype start = 0;
    for (int k = 1; k < n; ++k) {
        const qsizetype at = line.indexOf(sep, start);
        // A line with fewer pieces gives an empty column; for "a, b ,c" column 2 is "b" and column
        // 4 is empty.
        if (at < 0)
            return QString();
        start = at + 1;
    }
    qsizetype end = line.indexOf(sep, start);
    if (end < 0)
        end = line.size();
    QString piece = line.mid(start, end - start).trimmed();
    if (!compress.isEmpty()) {
        QString out;
        out.reserve(piece.size());
        for (QChar c : std::as_const(piece))
            if (!compress.contains(c))
                out += c;
        piece = out;
    }
    return piece;
}

Choice ChooseCompare(const Settings &s, int cols[4])
{
    int probe = 0;
    // An empty or non-numeric upper key column means the prompt was never confirmed, so the text
    // compare runs.
    if (!wholeNumber(s.sKeyCol1, probe))
        return Choice::Text;
    const QString *texts[4] = {&s.sKeyCol1, &s.sCmpCol1, &s.sKeyCol2, &s.sCmpCol2};
    // cols is filled in order and left partly written when a later setting fails.
    for (int i = 0; i < 4; ++i)
        if (!wholeNumber(*texts[i], cols[i]))
            return Choice::Quiet;
    // A zero or negative column number falls back to the text compare.
    for (int i = 0; i < 4; ++i)
        if (cols[i] < 1)
            return Choice::Text;
    return Choice::Column;
}

ColumnResult ColumnCompare(const QStringList &upper, int fromLine, const QStringList &lower, const Settings &s)
{
    int cols[4] = {1, 2, 1, 2};
    // The choice is not checked here; from the first setting that is no whole number on, cols
    // keeps these defaults.
    ChooseCompare(s, cols);
    ColumnResult r;
    // First lower row of each key.
    QHash<QString, int> lowerKeys;
    lowerKeys.reserve(lower.size());
    for (int j = 0; j < lower.size(); ++j) {
        // Rows shorter than 2 characters are left out on both sides.
        if (lower.at(j).size() < 2)
            continue;
        const QString key = GetColumn(lower.at(j), cols[2], s.sCompress);
        // With duplicate keys only the first lower row is kept, stored as a 1-based line number.
        if (!lowerKeys.contains(key))
            lowerKeys.insert(key, j + 1);
    }
    for (int i = std::max(fromLine, 1); i <= upper.size(); ++i) {
        const QString &line = upper.at(i - 1);
        if (line.size() < 2)
            continue;
        const QString key = GetColumn(line, cols[0], s.sCompress);
        const auto found = lowerKeys.constFind(key);
        if (found == lowerKeys.cend())
            continue;
        QString v1 = GetColumn(line, cols[1], s.sCompress);
        QString v2 = GetColumn(lower.at(*found - 1), cols[3], s.sCompress);
        if (v1 == v2)
            continue;
        // With tolerance 0.001, "1,0004" against "1.0001" differ by 0.0003 and pass; when the
        // upper value reads as 0 or the tolerance is 0, any textual difference counts.
        v1.replace(QLatin1Char(','), QLatin1Char('.'));
        v2.replace(QLatin1Char(','), QLatin1Char('.'));
        const double n1 = vb::Val(v1);
        const double n2 = vb::Val(v2);
        if (n1 != 0 && s.dTolerance != 0 && std::fabs(n1 - n2) <= s.dTolerance)
            continue;
        // Both panes are set to the difference found; without a full report the first one ends the
        // walk.
        r.upperLine = i;
        r.lowerLine = *found;
        if (s.sFullReport != QLatin1String("Y")) {
            r.stoppedAtDifference = true;
            return r;
        }
        r.report += s.sPrefix + QStringLiteral(" [") + key + QStringLiteral("]  ") + v1 + QStringLiteral(" <> ") + v2
                    + QStringLiteral("\r\n");
        // Past the limit the lines stay at the last reported difference.
        if (r.report.size() > kReportLimit)
            return r;
    }
    // A walk to the end sets each pane to its last line.
    r.upperLine = int(upper.size());
    r.lowerLine = int(lower.size());
    return r;
}

TextResult TextCompare(const QString &upper, const QString &lower, int caret1, int caret2, bool upperCase,
                       bool withDelimiters)
{
    auto skip = [withDelimiters](QChar c) { return isBlank(c) || (!withDelimiters && kDelimiters.contains(c)); };
    qsizetype i = std::max(caret1, 0); // 0-based: the character at i is the system's i + 1
    qsizetype j = std::max(caret2, 0);
    const qsizetype n1 = upper.size();
    const qsizetype n2 = lower.size();
    // Blanks, and delimiters when they are not compared, are skipped in each text before
    // characters are paired; upperCase makes the pairing ignore letter case.
    while (i < n1) {
        QChar c1 = upper.at(i);
        if (skip(c1)) {
            ++i;
            continue;
        }
        while (j < n2 && skip(lower.at(j)))
            ++j;
        if (j >= n2)
            break;
        QChar c2 = lower.at(j);
        if (upperCase) {
            c1 = c1.toUpper();
            c2 = c2.toUpper();
        }
        if (c1 != c2)
            break;
        ++j;
        // Once the lower text is used up the upper index is not advanced, so caret1 stays before
        // the last matched character; on a mismatch both carets stand before the differing pair.
        if (j >= n2)
            break;
        ++i;
    }
    return TextResult{int(std::min<qsizetype>(i, n1)), int(j)};
}

QString SettingsPrompt(const Settings &s)
{
    // An empty upper key column is shown as 1, so confirming the prompt switches on the column
    // compare.
    const QString k1 = s.sKeyCol1.trimmed().isEmpty() ? QStringLiteral("1") : s.sKeyCol1.trimmed();
    return QStringLiteral("||Upper Box Key column number:=") + k1 + QStringLiteral("|Upper Box column to compare:=")
           + s.sCmpCol1 + QStringLiteral("|") + QStringLiteral("Lower Box Key column number:=") + s.sKeyCol2
           + QStringLiteral("|Lower Box Key column to compare:=") + s.sCmpCol2 + QStringLiteral("|")
           + QStringLiteral("Symbols to compress:=") + s.sCompress + QStringLiteral("|Abs(Num1 - Num2) .LE. :=")
           + tolerancePrompt(s.dTolerance) + QStringLiteral("|Full Report [Y \\ N]:=") + s.sFullReport
           + QStringLiteral("|Prefix :=") + s.sPrefix + QStringLiteral("|");
}

void ReadSettings(const QString &answer, Settings &s)
{
    QString rest = answer;
    int k = 0;
    // Values are taken in the prompt's order, each between a ":=" and the next "|", eight at most;
    // fewer than 5 characters left ends the reading.
    while (rest.size() >= 5 && k < 8) {
        const qsizetype mark = rest.indexOf(QLatin1String(":="));
        if (mark < 0)
            break;
        rest = rest.mid(mark + 2);
        const qsizetype bar = rest.indexOf(QLatin1Char('|'));
        if (bar < 0)
            break;
        const QString value = rest.left(bar);
        rest = rest.mid(bar + 1);
        switch (k++) {
        case 0: s.sKeyCol1 = value; break;
        case 1: s.sCmpCol1 = value; break;
        case 2: s.sKeyCol2 = value; break;
        case 3: s.sCmpCol2 = value; break;
        case 4: s.sCompress = value; break;
        // The comma is made a decimal point before Val reads the tolerance.
        case 5: s.dTolerance = vb::Val(QString(value).replace(QLatin1Char(','), QLatin1Char('.'))); break;
        case 6: {
            const QString t = value.trimmed();
            // An empty answer, or one starting with Y, y, 1, o or O, gives "Y"; anything else
            // gives "N".
            s.sFullReport = (t.isEmpty() || QStringLiteral("Yy1oO").contains(t.at(0))) ? QStringLiteral("Y")
                                                                                       : QStringLiteral("N");
            break;
        }
        default: s.sPrefix = value; break;
        }
    }
}

QString PaneTextFromFile(const QByteArray &bytes)
{
    QString text = textfiles::DecodeText(bytes);
    for (QChar &c : text) {
        const ushort u = c.unicode();
        // Codes 9 to 13, the tab and line-end characters among them, are kept as they are.
        if (u <= 8 || (u >= 14 && u <= 19))
            c = QLatin1Char('?');
    }
    return textfiles::NormalizeCRLF(text);
}

} // namespace virmont::sravn
