/*
 * Checks a report's rule lines against the current record and formats cells of the current row for
 * each rule that holds. ApplyRules walks plan.rules in order and resolves each side to a field's
 * text, a quoted literal or the record count, then hands the pair to compare; LikeMatch and
 * ColourIndex serve that path. Rules marked More form an AND chain with the rules after them: a
 * false member sets skip so the rest of the chain is not evaluated, and only the member marked
 * Last applies its format. Text that is no number, a zero divisor and colours outside the palette
 * throw ReportError.
 */
#include "cmdlib/report/RowRules.h"

#include "cmdlib/report/ReportSheet.h"
#include "platform/text/TextHelpers.h"

#include <cmath>

namespace virmont::report {

// Every "%" is removed to leave the core, so a "%" in the middle is simply dropped: "A%C" tests
// the prefix "AC". Without a leading "%" the test is a prefix, with a leading "%" but no trailing
// one it is a suffix, and with both it is containment. For example, "%ox%" against "Box" gives
// "Y".
QString LikeMatch(const QString &patternIn, const QString &valueIn)
{
    if (patternIn.isEmpty() || valueIn.isEmpty())
        return QStringLiteral("N");
    const QString pattern = upper(patternIn);
    const QString value = upper(valueIn);
    QString core = pattern;
    core.remove(QLatin1Char('%'));
    bool yes = false;
    if (!pattern.startsWith(QLatin1Char('%')))
        yes = value.startsWith(core);
    else if (!pattern.endsWith(QLatin1Char('%')))
        yes = value.endsWith(core);
    else
        yes = value.contains(core);
    return yes ? QStringLiteral("Y") : QStringLiteral("N");
}

namespace {

// The message quotes at most 60 characters of the offending text.
double number(const QString &text)
{
    double d = 0;
    if (!reportNumber(text, d))
        throw ReportError{QStringLiteral("Type mismatch: \"%1\" is no number.").arg(text.left(60))};
    return d;
}

// A lone "'" (size 1) does not count as quoted, so it is compared as written.
bool quoted(const QString &s)
{
    return s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''));
}

}

// toWhole throws first on text that is no whole number. The two special marks both map to 0, and
// every other value must lie in 1..56.
int ColourIndex(const QString &text)
{
    const int c = toWhole(text);
    // The palette's 56 colours, and its marks for automatic and none.
    if (c == -4105 || c == -4142)
        return 0;
    if (c < 1 || c > 56)
        throw ReportError{QStringLiteral("Unable to set the ColorIndex property: %1 is no colour of the palette.").arg(c)};
    return c;
}

namespace {

// "=" and "<>" always compare text exactly, even when numeric is true, so "1.0" = "1" is false.
// The ordering operators compare as numbers when numeric is true (throwing on text that is no
// number) and case-sensitively as text otherwise. Any operator not listed gives false.
bool compare(const QString &op, const QString &L, const QString &R, bool numeric)
{
    if (op == QLatin1String("="))
        return L == R;
    if (op == QLatin1String("<>"))
        return L != R;
    if (op == QLatin1String("<") || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=")) {
        int c = 0;
        if (numeric) {
            const double l = number(L), r = number(R);
            c = l < r ? -1 : l > r ? 1 : 0;
        } else {
            c = QString::compare(L, R, Qt::CaseSensitive);
        }
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String(">"))
            return c > 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        return c >= 0;
    }
    if (op == QLatin1String("BT")) {
        // R holds "low,high" with both ends included: R "100,500" with L "250" is true. An R
        // without a comma gives false rather than an error.
        const qsizetype comma = R.indexOf(QLatin1Char(','));
        if (comma < 0)
            return false;
        const double low = number(R.left(comma)), high = number(R.mid(comma + 1)), l = number(L);
        return low <= l && l <= high;
    }
    if (op == QLatin1String("IN")) {
        const int paren = vb::InStr(R, QStringLiteral(")"));
        if (paren == 0)
            return false;
        // Wrapping both the list and L in commas means only a whole item matches: with "(A1,B2)",
        // L "A1" matches but L "A" does not.
        const QString items = QLatin1Char(',') + vb::Trim(vb::Mid(R, 2, paren - 2)) + QLatin1Char(',');
        return items.contains(QLatin1Char(',') + L + QLatin1Char(','));
    }
    // The pattern is the right side and the tested value is the left side.
    if (op == QLatin1String("LK"))
        return LikeMatch(R, L) == QLatin1String("Y");
    // Both sides are rounded to whole numbers before fmod, and the result is true when L is a
    // multiple of R: 7 MD 2 leaves 1 and is false, while 7.6 MD 2 rounds to 8 and is true.
    if (op == QLatin1String("MD")) {
        const double l = std::nearbyint(number(L));
        const double r = std::nearbyint(number(R));
        if (r == 0)
            throw ReportError{QStringLiteral("Division by zero.")};
        return std::fmod(l, r) == 0;
    }
    return false;
}

} // namespace

void ApplyRules(const ReportPlan &plan, const ReportRecord &record, qint64 recordCount, int currentRow,
                ReportSheet &sheet)
{
    bool skip = false;
    for (const Rule &rule : plan.rules) {
        bool result = false;
        bool negate = false;
        bool numeric = true;
        QString L = rule.left;
        QString R = rule.right;
        if (!skip) {
            // "NOT " is found case-insensitively through upper() and stripped, and the rest is
            // trimmed before the side is resolved.
            if (upper(L).startsWith(QLatin1String("NOT "))) {
                L = vb::Trim(L.mid(4));
                negate = true;
            }
            // A left side still starting with "[@" is a placeholder that no parameter filled, so
            // result stays false and negate is cleared.
            if (L.startsWith(QLatin1String("[@"))) {
                negate = false; // a parameter nobody gave: false, with NOT as well
            } else if (upper(L) == QLatin1String("[$COUNT]")) {
                // In this branch R is used exactly as written, with no quote stripping and no
                // field lookup, and the comparison stays numeric, so a quoted R here throws for
                // "<" and the other ordering operators.
                result = compare(rule.op, QString::number(recordCount), R, numeric);
            } else {
                // A quoted R loses its quotes and switches to text comparison. An unquoted R that
                // names a field takes that field's text, and anything else is kept as written.
                if (quoted(R)) {
                    R = R.mid(1, R.size() - 2);
                    numeric = false;
                } else if (record.hasField(R)) {
                    R = record.text(R);
                }
                if (rule.op == QLatin1String("IS")) {
                    // IS ignores R and holds only when L names a field whose value is empty.
                    result = record.hasField(L) && record.isNull(L);
                } else {
                    bool empty = false;
                    if (quoted(L)) {
                        L = L.mid(1, L.size() - 2);
                        numeric = false;
                    } else if (record.hasField(L)) {
                        // A null field on the left, or an empty right side after lookup, makes the
                        // rule false without comparing, so null values never reach number(). A
                        // literal left side skips this check.
                        empty = record.isNull(L) || R.isEmpty();
                        L = record.text(L);
                    }
                    result = !empty && compare(rule.op, L, R, numeric);
                }
            }
            // NOT inverts every operator, IS among them.
            if (negate)
                result = !result;
        }
        // A false More member starts skipping the rest of its chain, while a Last member, true or
        // false, ends the chain by clearing skip.
        if (!result) {
            if (rule.chain == Rule::More)
                skip = true;
            else if (rule.chain == Rule::Last)
                skip = false;
            continue;
        }
        // A true More member formats nothing itself; only the Last member of a chain that held all
        // the way applies the format.
        if (rule.chain == Rule::More)
            continue;
        if (rule.chain == Rule::Last)
            skip = false;
        // Only the colours and bold state given in the rule are set on the format.
        office::CellFormat f;
        if (!rule.color.isEmpty())
            f.fontColor = ColourIndex(rule.color);
        if (!rule.backColor.isEmpty())
            f.fillColor = ColourIndex(rule.backColor);
        // Only the first letter of BOLD counts, in either case: T sets bold, F clears it, and
        // anything else leaves the font's weight alone.
        const QChar bold = rule.bold.isEmpty() ? QChar() : rule.bold.at(0).toUpper();
        if (bold == u'T')
            f.bold = true;
        else if (bold == u'F')
            f.bold = false;
        // COL "0" means the whole field range. A named column goes through lettered and so must be
        // 1 to 26. With no field columns known, 0,0 formats the whole row; otherwise the range
        // runs from firstFieldCol, raised to at least 1, to lastFieldCol: first 0 and last 7 give
        // columns 1 to 7.
        if (rule.col != QLatin1String("0")) {
            const int c = lettered(rule.col);
            sheet.format(currentRow, c, c, f);
        } else if (!plan.lastFieldCol || *plan.lastFieldCol <= 0) {
            sheet.format(currentRow, 0, 0, f);
        } else {
            sheet.format(currentRow, std::max(1, *plan.firstFieldCol), *plan.lastFieldCol, f);
        }
    }
}

} // namespace virmont::report
