/*
 * Translates one VB function call in a text into a T-SQL expression. The upper-cased word,
 * including its "(", must be in the variant's set. The scanner then reads characters through
 * charAt from the "(" to its matching ")", noting first-level commas, and builds the replacement
 * from the whole argument text or from single arguments. The plain-text overload adapts a QString
 * to charAt with 1-based positions. Both function sets are statics built once from "|"-separated
 * lists.
 */
#include "workbench/objedit/VbToSql.h"

#include <QStringList>

#include <algorithm>

namespace objedit {

namespace {

QSet<QString> listSet(const QString &list)
{
    // Example: "|A(|B(|" splits into "A(" and "B(", with the empty pieces at the ends skipped.
    const QStringList items = list.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    return QSet<QString>(items.begin(), items.end());
}

// A call with more than 10 first-level commas is not translated.
constexpr int kMaxSeparators = 10;

} // namespace

const VbToSqlVariant &EditorVbFunctions()
{
    static const VbToSqlVariant v{listSet(QStringLiteral(
        "|MID$(|MID(|UCASE$(|UCASE(|LCASE(|LCASE$(|CHR$(|CHR(|ASC(|ASC$(|CSTR(|CSTR$(|SPACE$(|SPACE(|STRING("
        "|CDBL(|CDATE(|CDEC(|CLNG(|CSNG(|CINT(|INSTR(|TRIM$(|TRIM(|NOW(|"))};
    return v;
}

const VbToSqlVariant &GridVbFunctions()
{
    static const VbToSqlVariant v{listSet(QStringLiteral(
        "|Mid$(|UCase$(|LCASE(|Chr$(|ASC(|CSTR(|CSTR$(|SPACE$(|STRING("
        "|CDBL(|CDATE(|CDEC(|CLNG(|CSNG(|CINT(|INSTR(|Trim$(|NOW(|"))};
    return v;
}

VbCall VbToSql(const QString &word, const std::function<QChar(int)> &charAt, int start, bool oracle,
               const VbToSqlVariant &variant)
{
    VbCall out;
    if (oracle || word.size() < 2 || !word.endsWith(QLatin1Char('(')))
        return out;
    const QString name = word.toUpper();
    if (!variant.functions.contains(name))
        return out;
    // The argument text from the "(" to its matching ")"; commas of the first level separate arguments.
    const int open = start + int(word.size()) - 1;
    int level = 0;
    int close = 0;
    int seps[kMaxSeparators];
    int nSeps = 0;
    // The first character read is the "(" itself, which raises level to 1. Only commas at that
    // level separate arguments, so commas inside nested calls are kept within an argument.
    for (int p = open;; ++p) {
        const QChar c = charAt(p);
        if (c.isNull())
            return out; // the text ends inside the call
        if (c == u'(') {
            ++level;
        } else if (c == u')') {
            if (level == 0)
                return out;
            if (--level == 0) {
                close = p;
                break;
            }
        } else if (c == u',' && level == 1) {
            if (nSeps == kMaxSeparators)
                return out;
            seps[nSeps++] = p;
        }
    }
    auto span = [&](int from, int to) { // 1-based, inclusive from, exclusive to
        QString s;
        s.reserve(std::max(0, to - from));
        for (int p = from; p < to; ++p)
            s += charAt(p);
        return s;
    };
    const QString args = span(open + 1, close);
    const int count = nSeps + 1;
    // Example: in "MID$(s,2,3)" at start 1, open is 5, the commas are at 7 and 9, and close is 11.
    // So arg(1) is span(6,7) "s", arg(2) "2" and arg(3) "3", each copied verbatim with any blanks.
    auto arg = [&](int k) { // 1-based argument k
        const int from = k == 1 ? open + 1 : seps[k - 2] + 1;
        const int to = k <= nSeps ? seps[k - 1] : close;
        return span(from, to);
    };
    const QString bare = name.left(name.size() - 1);
    QString r;
    if (bare == u"UCASE$" || bare == u"UCASE")
        r = QStringLiteral("Upper(") + args + u')';
    else if (bare == u"LCASE" || bare == u"LCASE$")
        r = QStringLiteral("Lower(") + args + u')';
    else if (bare == u"CHR$" || bare == u"CHR")
        r = QStringLiteral("Char(") + args + u')';
    else if (bare == u"ASC" || bare == u"ASC$")
        r = QStringLiteral("Ascii(") + args + u')';
    else if (bare == u"CSTR" || bare == u"CSTR$")
        r = QStringLiteral("Cast(") + args + QStringLiteral(" As VarChar)");
    else if (bare == u"CDBL" || bare == u"CSNG")
        r = QStringLiteral("Cast(") + args + QStringLiteral(" As Float)");
    else if (bare == u"CDATE")
        r = QStringLiteral("Cast(") + args + QStringLiteral(" As DateTime)");
    else if (bare == u"CDEC")
        r = QStringLiteral("Cast(") + args + QStringLiteral(" As Decimal)");
    else if (bare == u"CLNG" || bare == u"CINT")
        r = QStringLiteral("Cast(") + args + QStringLiteral(" As Int)");
    else if (bare == u"SPACE$" || bare == u"SPACE")
        r = QStringLiteral("Replicate(' ',") + args + u')';
    else if (bare == u"STRING") {
        // Any count other than 2 leaves r empty and nothing is translated. STRING(n, c) becomes
        // Replicate(c,n).
        if (count == 2)
            r = QStringLiteral("Replicate(") + arg(2) + u',' + arg(1) + u')';
    } else if (bare == u"INSTR") {
        // INSTR(s, f) becomes CharIndex(f,s). With three or more arguments, everything after the
        // second comma comes first: INSTR(1, s, f) becomes CharIndex( f, s,1). A single argument
        // is not translated.
        if (count == 2)
            r = QStringLiteral("CharIndex(") + arg(2) + u',' + arg(1) + u')';
        else if (count > 2)
            r = QStringLiteral("CharIndex(") + span(seps[1] + 1, close) + u',' + arg(2) + u',' + arg(1) + u')';
    } else if (bare == u"TRIM$" || bare == u"TRIM")
        r = QStringLiteral("LTrim(RTrim(") + args + QStringLiteral("))");
    else if (bare == u"NOW")
        r = QStringLiteral("GetDate(") + args + u')';
    else if (bare == u"MID$" || bare == u"MID") {
        // Only three arguments map one to one. MID$(s,2) becomes SubString(s,2, 2000), with the
        // whole argument text followed by a fixed length.
        if (count == 3)
            r = QStringLiteral("SubString(") + arg(1) + u',' + arg(2) + u',' + arg(3) + u')';
        else
            r = QStringLiteral("SubString(") + args + QStringLiteral(", 2000)");
    }
    if (r.isEmpty())
        return out;
    // The length runs from the word's first letter through the ")", so 11 for the MID$ example
    // above.
    out.length = close - start + 1;
    out.replacement = r;
    return out;
}

VbCall VbToSql(const QString &word, const QString &text, int start, bool oracle, const VbToSqlVariant &variant)
{
    // Any position outside 1 to size yields a null character, which ends the scan without a
    // translation.
    return VbToSql(
        word, [&text](int p) { return p >= 1 && p <= text.size() ? text.at(p - 1) : QChar(); }, start, oracle,
        variant);
}

} // namespace objedit
