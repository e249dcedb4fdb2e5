/*
 * Converts column numbers to and from letter names, parses cell addresses and rewrites the cell
 * references inside formula text. One scanner, walk, passes once over a formula. It copies
 * strings, quoted sheet names and bracketed parts unchanged and hands each word that parses as a
 * reference to a callback that may change its row or column. The three public formula functions
 * differ only in that callback. parseRef splits a word into "$" marks, column letters and row
 * digits, and refText writes it back, giving "#REF!" when a moved reference leaves the sheet.
 */
#include "platform/office/CellRef.h"

#include <algorithm>
#include <functional>

namespace office {

// Bijective base 26: subtracting 1 before each step makes 26 give "Z" rather than "A0". Example
// 28: d = 27 % 26 = 1 gives "B", col = 27 / 26 = 1; d = 0 gives "A"; the result is "AB".
QString columnName(int col)
{
    if (col < 1 || col > kMaxCols)
        return QString();
    QString s;
    while (col > 0) {
        const int d = (col - 1) % 26;
        s.prepend(QChar(u'A' + d));
        col = (col - 1) / 26;
    }
    return s;
}

// An out-of-range column gives only the row digits, since columnName returns "" for it.
QString cellName(int row, int col)
{
    return columnName(col) + QString::number(row);
}

namespace {

bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool isWordChar(QChar c)
{
    return isLetter(c) || isDigit(c) || c == u'_' || c == u'.' || c == u'$' || c == u'\\' || c.unicode() > 127;
}

// A cell reference word split into its parts; false when the word is none.
struct Ref {
    bool absCol = false, absRow = false;
    int col = 0, row = 0;
};

// Reads an optional "$", one to three letters, an optional "$" and digits, and the word must end
// there. "$B12" gives absCol, col 2, row 12. "LOG10" also parses, as column 8509, row 10, which is
// why walk tests for a following "(" first.
bool parseRef(QStringView w, Ref &r)
{
    qsizetype i = 0;
    r = Ref();
    if (i < w.size() && w[i] == u'$') {
        r.absCol = true;
        ++i;
    }
    const qsizetype c0 = i;
    while (i < w.size() && isLetter(w[i]))
        ++i;
    // No letters (a bare number, or "$" alone) or four or more letters ("TOTAL1") is no reference.
    if (i == c0 || i - c0 > 3)
        return false;
    for (qsizetype k = c0; k < i; ++k)
        r.col = r.col * 26 + (w[k].toUpper().unicode() - u'A' + 1);
    if (i < w.size() && w[i] == u'$') {
        r.absRow = true;
        ++i;
    }
    const qsizetype r0 = i;
    while (i < w.size() && isDigit(w[i])) {
        r.row = r.row * 10 + (w[i].unicode() - u'0');
        // Stops at ten times kMaxRows so a long digit run cannot overflow int. Rows between
        // kMaxRows and that cap still parse; parseCell and refText reject them.
        if (r.row > kMaxRows * 10)
            return false;
        ++i;
    }
    // Row 0 ("A0"), no digits ("AB") and columns past 16384 ("XFE1") all fail.
    return i == w.size() && i > r0 && r.row >= 1 && r.col <= kMaxCols;
}

// Keeps the "$" marks of the parsed word. A part pushed out of range becomes "#REF!", e.g. A1
// copied one row up gives row 0.
QString refText(const Ref &r)
{
    if (r.row < 1 || r.row > kMaxRows || r.col < 1 || r.col > kMaxCols)
        return QStringLiteral("#REF!");
    return (r.absCol ? QStringLiteral("$") : QString()) + columnName(r.col) + (r.absRow ? QStringLiteral("$") : QString()) +
           QString::number(r.row);
}

// Walks a formula once and hands every cell reference (and whether it is on this sheet) to fn, which may change
// it; strings, quoted sheet names and function names pass untouched. Linear in the formula's length.
QString walk(const QString &f, const QString &sheetName, const std::function<bool(Ref &, bool ownSheet)> &fn)
{
    QString out;
    out.reserve(f.size() + 8);
    const qsizetype n = f.size();
    qsizetype i = 0;
    // A "Sheet!" or "'My sheet'!" prefix sets these. The next word, or any other character, clears
    // haveSheet, so a prefix applies only to the word right after "!".
    QString sheet; // prefix of the word being read, if any
    bool haveSheet = false;
    while (i < n) {
        const QChar c = f[i];
        // String literal: a doubled quote is an escaped quote and does not end it. An unterminated
        // string is copied to the end of the formula.
        if (c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (f[j] == u'"') {
                    if (j + 1 < n && f[j + 1] == u'"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += QStringView(f).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
            haveSheet = false;
            continue;
        }
        // Quoted sheet name, with the same doubling rule. The doubled quote is unescaped into name
        // so it can be compared with sheetName. It becomes a prefix only when "!" follows.
        if (c == u'\'') {
            qsizetype j = i + 1;
            QString name;
            while (j < n) {
                if (f[j] == u'\'') {
                    if (j + 1 < n && f[j + 1] == u'\'') {
                        name += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += f[j++];
            }
            out += QStringView(f).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
            if (i < n && f[i] == u'!') {
                out += u'!';
                ++i;
                sheet = name;
                haveSheet = true;
            }
            continue;
        }
        // Copied up to and including the next "]", or to the end when there is none.
        if (c == u'[') { // structured references and external book numbers
            qsizetype j = f.indexOf(u']', i);
            j = j < 0 ? n : j + 1;
            out += QStringView(f).mid(i, j - i);
            i = j;
            continue;
        }
        if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(f[j]))
                ++j;
            const QStringView word = QStringView(f).mid(i, j - i);
            if (j < n && f[j] == u'!') {
                out += word;
                out += u'!';
                sheet = word.toString();
                haveSheet = true;
                i = j + 1;
                continue;
            }
            // A reference belongs to this sheet when it has no prefix or its prefix equals
            // sheetName, ignoring case.
            const bool own = !haveSheet || sheet.compare(sheetName, Qt::CaseInsensitive) == 0;
            haveSheet = false;
            Ref r;
            const bool function = j < n && f[j] == u'(';
            // A number's exponent ("1E+5") reads like a word that starts with a digit: passed over.
            if (!function && !isDigit(c) && parseRef(word, r)) {
                // When fn returns false the word is copied as written, so "b2" keeps its case;
                // refText would write "B2".
                if (fn(r, own))
                    out += refText(r);
                else
                    out += word;
            } else if (isDigit(c) && j < n && f[j] == u':' && (i == 0 || !isWordChar(f[i - 1]))) {
                // A row range such as 2:5: both ends are rows.
                qsizetype k = j + 1;
                const bool abs2 = k < n && f[k] == u'$';
                if (abs2)
                    ++k;
                qsizetype e = k;
                while (e < n && isDigit(f[e]))
                    ++e;
                bool ok1 = false, ok2 = false;
                const int r1 = word.toInt(&ok1);
                const int r2 = QStringView(f).mid(k, e - k).toInt(&ok2);
                // Both ends must be whole numbers and the second must end the word. Otherwise only
                // the first word is copied and scanning resumes at ":".
                if (ok1 && ok2 && (e == n || !isWordChar(f[e]))) {
                    Ref a, b;
                    a.row = r1;
                    b.row = r2;
                    b.absRow = abs2;
                    // The column is a placeholder and is not written out, so a copy's column
                    // offset has no effect on a row range. The rows are written without refText's
                    // range check.
                    a.col = b.col = 1;
                    fn(a, own);
                    fn(b, own);
                    out += QString::number(a.row) + u':' + (abs2 ? QStringLiteral("$") : QString()) +
                           QString::number(b.row);
                    i = e;
                    continue;
                }
                out += word;
            } else {
                out += word;
            }
            i = j;
            continue;
        }
        out += c;
        ++i;
        haveSheet = false;
    }
    return out;
}

} // namespace

// Trims spaces first. The extra row test rejects the rows above kMaxRows that parseRef lets
// through. "$B$12" gives (12, 2).
bool parseCell(const QString &text, int &row, int &col)
{
    Ref r;
    if (!parseRef(QStringView(text).trimmed(), r) || r.row > kMaxRows)
        return false;
    row = r.row;
    col = r.col;
    return true;
}

// Absolute rows move as well, because inserting rows shifts the cells themselves. Example with
// atRow 5 and count 2: "A4+A5" becomes "A4+A7", and "Other!A5" stays.
QString formulaAfterInsert(const QString &formula, int atRow, int count, const QString &sheetName)
{
    return walk(formula, sheetName, [&](Ref &r, bool own) {
        if (!own || r.row < atRow)
            return false;
        r.row += count;
        return true;
    });
}

// The sheet flag is ignored, so references into other sheets move too. A fully absolute reference
// returns false and is kept as written. Example with offsets (1, 1): "B2+$C3" becomes "C3+$C4".
QString formulaAfterCopy(const QString &formula, int rowOffset, int colOffset)
{
    return walk(formula, QString(), [&](Ref &r, bool) {
        if (!r.absRow)
            r.row += rowOffset;
        if (!r.absCol)
            r.col += colOffset;
        return !r.absRow || !r.absCol;
    });
}

// The callback only records rows and returns false, and the rewritten text is discarded. Both ends
// of a row range count, so "SUM(3:9)" gives 9.
int formulaMaxRow(const QString &formula, const QString &sheetName)
{
    int m = 0;
    walk(formula, sheetName, [&](Ref &r, bool own) {
        if (own)
            m = std::max(m, r.row);
        return false;
    });
    return m;
}

} // namespace office
