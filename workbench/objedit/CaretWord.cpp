/*
 * Finds the word at an editor's caret from a CaretSpot snapshot of the selection, line number,
 * caret column and a line reader. The live-editor overload only fills the snapshot. A selection of
 * 2 or more characters wins. Otherwise the code scans back from a start column to a separator and
 * then forward to the next one. With afterLt, the start moves to just after the nearest "<" at or
 * before the caret, searching earlier lines too.
 */
#include "workbench/objedit/CaretWord.h"

#include "controls/ucEditor.h"

#include <algorithm>

namespace objedit {

namespace {

bool isSeparator(QChar c, bool dotsInWords)
{
    static const QString separators = QStringLiteral("`<> ,.()'\"\\/+-*&=\r\n\t");
    if (dotsInWords && c == QLatin1Char('.'))
        return false;
    return separators.contains(c);
}

} // namespace

QString CaretWord(const CaretSpot &spot, bool oracleDots, bool afterLt, bool oracle, CaretWordVariant variant)
{
    if (spot.selection.size() >= 2)
        return spot.selection.trimmed();
    const bool dots = oracleDots && oracle;
    QString line = spot.lineText ? spot.lineText(spot.line) : QString();
    int start = spot.caret; // 1-based position the backward scan starts at
    if (variant == CaretWordVariant::Grid) {
        afterLt = false;
        // Tab does not count in this test, only in the scans.
        if (spot.caret < 0 || spot.caret >= line.size())
            return QString();
        const QChar next = line.at(spot.caret);
        if (next != u'\t' && isSeparator(next, dots))
            return QString();
    }
    if (afterLt) {
        bool found = false;
        QString l = line;
        int from = spot.caret;
        for (int n = spot.line; n >= 1 && !found; --n) {
            if (n != spot.line) {
                l = spot.lineText(n);
                from = int(l.size());
            }
            // On earlier lines the search for "<" starts from the line's end.
            const qsizetype lt = from >= 1 ? l.lastIndexOf(QLatin1Char('<'), std::min<qsizetype>(from, l.size()) - 1) : -1;
            if (lt >= 0) {
                line = l;
                start = int(lt) + 2; // the character after the "<"
                found = true;
            }
        }
        if (!found)
            start = spot.caret;
    }
    // Example: in "x = abc+d" with caret 5, the scan backs up to column 4, runs forward to the
    // "+", and mid(4, 3) gives "abc".
    int i = std::min<int>(start, int(line.size()));
    while (i >= 1 && !isSeparator(line.at(i - 1), dots))
        --i;
    int end = i + 1;
    while (end <= line.size() && !isSeparator(line.at(end - 1), dots))
        ++end;
    return line.mid(i, end - i - 1).trimmed();
}

QString CaretWord(const ucEditor &ed, bool oracleDots, bool afterLt, bool oracle, CaretWordVariant variant)
{
    CaretSpot spot;
    spot.selection = ed.SelText();
    spot.line = ed.ListIndex();
    spot.caret = ed.CaretPos().toInt();
    spot.lineText = [&ed](int i) { return ed.List(i); };
    return CaretWord(spot, oracleDots, afterLt, oracle, variant);
}

} // namespace objedit
