/*
 * Turns a file's bytes into text for the list control in the viewer modes that read bytes. In that
 * text the character QChar(1) separates cells, and a grid's header line is marker character 7, the
 * titles as cells, "[[" and the column widths as cells. HexDumpText writes two list lines for each
 * 16 bytes. CharCheck copies characters and wraps each byte outside an allowed set in marked error
 * text. DelimitedGrid swaps a chosen separator for the cell separator, and MusicTagSummary passes
 * the first bytes of each listed file through CleanTagText and then TagBlockBody.
 */
#include "dtstool/FileViews.h"
#include "platform/text/CodePages.h"

#include <QStringList>

namespace brindlet {

namespace {

const QString CRLF = QStringLiteral("\r\n");
// HexDumpText never shows more bytes than this, and Form1 also reads only this many bytes for the
// dump.
constexpr qsizetype kDumpLimit = 350000;

// Splits a comma list into cells by swapping each comma for the cell separator, so "a,b" becomes
// a, QChar(1), b.
QString cellsOf(const QString &commaList)
{
    QString out = commaList;
    out.replace(QLatin1Char(','), QChar(1));
    return out;
}

// The 106 characters of the check, upper case.
bool allowedInCheck(QChar upper)
{
    // The caller tests the upper-cased character, so each lower-case letter passes through its
    // capital; CR, LF and TAB are in the set so the text keeps its line structure.
    static const QString allowed = QStringLiteral("`~1!2@3#4$5%6^7&8*9(0)-_=+|\\QWERTYUIOP{[}]ASDFGHJKL:;\"'ZXCVBNM<>?/,. ") +
                                   QString::fromUtf8("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ№Ё") + QStringLiteral("\r\n\t");
    return allowed.contains(upper);
}

// Digits and '+' form one class for the run test in TagBlockBody.
bool isTagDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+');
}

} // namespace

// ---------------------------------------------------------------- hex dump

QString DumpAddress(qint64 offset)
{
    // Offset zero has a fixed label; any other offset is upper-case hex padded on the left with
    // 'O' to six places, so offset 32 gives "20" and then "OOOO20:". rightJustified does not cut,
    // so an offset past six hex digits gives a longer label.
    if (offset == 0)
        return QStringLiteral("OOOOOO:");
    return QString::number(offset, 16).toUpper().rightJustified(6, QLatin1Char('O')) + QLatin1Char(':');
}

QString HexDumpLayout()
{
    return QChar(1) + QStringLiteral("3000,7500,9500");
}

QString HexDumpText(const QByteArray &bytes, bool oem)
{
    static const char hex[] = "0123456789ABCDEF";
    // The cap holds even when the caller passes more bytes than kDumpLimit.
    const qsizetype n = qMin(bytes.size(), kDumpLimit);
    // The header line has 17 title cells (Address and 0 to F) and 17 width cells, so each dump
    // column gets its own title and width.
    QString result = QChar(7) + cellsOf(QStringLiteral("Address:,0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F")) +
                     QStringLiteral("[[") + QChar(1) +
                     cellsOf(QStringLiteral("T1400,T400,T400,T400,T400,T400,T400,T400,T600,T400,T400,T400,T400,T400,"
                                            "T400,T400,T400")) +
                     CRLF;
    // Each byte adds about six characters: three in L (separator and two hex digits), two in R
    // (separator and character) and one in A.
    result.reserve(result.size() + n * 6 + 64);
    // L is the hex row, starting with its address label. R is the character row; it starts with a
    // space so that its cells fall under L's cells after the address cell. A holds the same
    // characters run together.
    QString L = DumpAddress(0), R = QStringLiteral(" "), A;
    qint64 address = 0;
    int inRow = 0;
    // A closed row becomes two list lines: the address, the hex cells, four spaces and the plain
    // characters; then the row of character cells.
    const auto closeRow = [&] {
        result += L;
        result += QLatin1String("    ");
        result += A;
        result += CRLF;
        result += R;
        result += CRLF;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        L += QChar(1);
        L += QLatin1Char(hex[b >> 4]);
        L += QLatin1Char(hex[b & 15]);
        QChar cell = b == 13 ? QLatin1Char('@') : b == 10 ? QLatin1Char('#') : b == 1 ? QChar(3)
                   : b == 0 ? QLatin1Char(' ') : textfiles::ByteChar(b, oem);
        R += QChar(1);
        R += cell;
        A += cell;
        // When a row holds 16 bytes it is written out, and the next row's address is 16 higher.
        if (++inRow == 16) {
            closeRow();
            address += 16;
            L = DumpAddress(address);
            R = QStringLiteral(" ");
            A.clear();
            inRow = 0;
        }
    }
    // The last row is written even if it is empty: empty input, or input whose size is a multiple
    // of 16, ends with a row that has an address and no cells.
    closeRow();
    return result;
}

// ---------------------------------------------------------------- character check

CheckResult CharCheck(const QByteArray &bytes, bool oem)
{
    // L collects the current chunk, E counts marked bytes since the last forced break, and C is a
    // rough length of L; once C passes 200 the chunk is flushed.
    CheckResult out;
    QString L;
    int E = 0, C = 0;
    bool lineBreakInL = false;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        ++C;
        const QChar c = textfiles::ByteChar(b, oem);
        if (allowedInCheck(c.toUpper())) {
            L += c;
            if (c == QLatin1Char('\n'))
                lineBreakInL = lineBreakInL || L.endsWith(CRLF);
            ++C;
        } else {
            ++E;
            out.errors = true;
            L += QStringLiteral("/+\\/+\\/+\\Err:");
            // Bytes below 10 are shown as '?' instead of their decoded control character.
            L += b < 10 ? QLatin1Char('?') : c;
            L += QStringLiteral("/-\\/-\\/-\\");
            ++C;
            // After more than 45 marks a line break is added, so marked text does not run on as
            // one endless list line.
            if (E > 45) {
                E = 0;
                L += CRLF;
                lineBreakInL = true;
            }
        }
        // The chunk is moved into the result. A chunk with marks but no line break gets a CRLF
        // first.
        if (C > 200) {
            if (!lineBreakInL && E > 0)
                L += CRLF;
            out.text += L;
            L.clear();
            lineBreakInL = false;
            C = 0;
        }
    }
    out.text += L;
    return out;
}

QString CheckVerdict(bool errors)
{
    return errors ? QStringLiteral("   (***Error symbols found***)") : QStringLiteral("   (Checked successfully)");
}

// ---------------------------------------------------------------- delimited grid

QString ProposedSeparator(const QString &firstLine)
{
    // The candidates are tried in order, and the first one found wins: the first line "a|b,c"
    // proposes "|". CR is the fallback, and a first line cut off before its CRLF does not contain
    // it.
    for (const char *s : {"\t", "|", ","})
        if (firstLine.contains(QLatin1String(s)))
            return QString::fromLatin1(s);
    return QStringLiteral("\r");
}

QString GridFileText(const QByteArray &bytes, bool oem, bool *usable)
{
    // The first CRLF must stand at index 2 or later. If there is no CRLF, or the CRLF is at index
    // 0 or 1, the text is not usable and "" is returned.
    const qsizetype brk = bytes.indexOf("\r\n");
    *usable = brk >= 2;
    if (!*usable)
        return QString();
    if (!oem)
        return textfiles::FromCp1251(bytes);
    QByteArray copy = bytes;
    // NUL bytes become spaces before CP866 decoding, and a CRLF is added to the end of the OEM
    // text.
    copy.replace('\0', ' ');
    return textfiles::FromCp866(copy) + CRLF;
}

GridView DelimitedGrid(const QString &text, QString separator)
{
    if (separator.isEmpty())
        separator = QStringLiteral("\t");
    GridView v;
    // If the text has no CRLF, indexOf returns -1 and left(-1) gives the whole text as the first
    // line.
    const QString first = text.left(text.indexOf(CRLF));
    // Each separator in the first line adds one column: removing the tabs from "a\tb\tc" shortens
    // it by 2, which gives 3 columns.
    const qsizetype columns = first.size() - QString(first).remove(separator).size() + 1;
    // With one column the text is returned unchanged and grid is false, so the caller does not
    // change the layout.
    if (columns <= 1) {
        v.text = text;
        return v;
    }
    QStringList titles, widths;
    for (qsizetype i = 1; i <= columns; ++i) {
        titles << QStringLiteral("Col") + QString::number(i);
        widths << QStringLiteral("T2000");
    }
    v.grid = true;
    v.layout = QChar(1) + QStringLiteral("4000,7500,9500");
    v.text = QChar(7) + titles.join(QChar(1)) + QStringLiteral("[[") + QChar(1) + widths.join(QChar(1)) + CRLF +
             QString(text).replace(separator, QString(QChar(1)));
    return v;
}

// ---------------------------------------------------------------- music tags

QString CleanTagText(const QByteArray &head)
{
    static const QString keep = QStringLiteral("0123456789+ ():-/qwertyuiopasdfghjklzxcvbnm") +
                                QString::fromUtf8("йцукенгшщзхъфывапролджэячсмитьбю") + QStringLiteral(",.");
    QString t;
    t.reserve(head.size());
    for (const char ch : head) {
        const auto b = static_cast<unsigned char>(ch);
        // Control bytes become spaces first, so they still separate words. The keep test uses
        // lower case, but the output keeps the original case.
        const QChar c = b < 32 ? QLatin1Char(' ') : textfiles::ByteChar(b, false);
        if (keep.contains(c.toLower()))
            t += c;
    }
    // These listed two- and three-letter sequences become spaces, in any case.
    for (const QString &f : {QString::fromUtf8("яяя"), QString::fromUtf8("яя"), QString::fromUtf8("яы"),
                             QString::fromUtf8(" ь"), QString::fromUtf8(" й")})
        t.replace(f, QStringLiteral(" "), Qt::CaseInsensitive);
    t.remove(QStringLiteral("UUU"));
    t.remove(QStringLiteral("UUU"));
    // Runs of spaces are cut from five down to two; seven spaces become one space and two, which
    // is three, and then one.
    for (int n = 5; n >= 2; --n)
        t.replace(QString(n, QLatin1Char(' ')), QStringLiteral(" "));
    // Runs of zeros shrink the same way: "00000" becomes "00" and then "0".
    for (const char *z : {"0000", "000", "00"})
        t.replace(QLatin1String(z), QStringLiteral("0"));
    // Each of these four frame names becomes an asterisk wrapped in the highlight markers.
    for (const char *frame : {"PRIV", "TIT2", "TPE1", "TALB"})
        t.replace(QLatin1String(frame), QStringLiteral("/+\\/+\\/+\\ */-\\/-\\/-\\"));
    return t;
}

QString TagBlockBody(const QString &s)
{
    QString out;
    int column = 0;
    // If the text is shorter than four characters, the loop does not run and the result is "".
    const qsizetype last = s.size() - 3; // the last three characters are dropped
    for (qsizetype i = 0; i < last; ++i) {
        const QChar c = s.at(i);
        ++column;
        // A digit or '+' is dropped when it and the next two characters, or it and the two before
        // it, are all of that class. A dropped character does not advance the column.
        if (isTagDigit(c)) {
            const bool nextTwo = i + 2 < s.size() && isTagDigit(s.at(i + 1)) && isTagDigit(s.at(i + 2));
            const bool prevTwo = i >= 3 && isTagDigit(s.at(i - 1)) && isTagDigit(s.at(i - 2));
            if (nextTwo || prevTwo) {
                --column;
                continue;
            }
        }
        out += c;
        // A line break follows the first space once more than 70 characters have been kept on the
        // line.
        if (c == QLatin1Char(' ') && column > 70) {
            out += CRLF;
            column = 0;
        }
    }
    return out;
}

QString MusicTagSummary(const QString &listText, const std::function<QByteArray(const QString &)> &readHead)
{
    QString summary;
    qsizetype from = 0;
    for (;;) {
        // Each path must end with a CRLF; a last line without one is not read.
        const qsizetype brk = listText.indexOf(CRLF, from);
        if (brk < 0)
            break;
        const QString path = listText.mid(from, brk - from).trimmed();
        from = brk + 2;
        // A line of two characters or fewer after trimming is not a path and is skipped.
        if (path.size() <= 2)
            continue;
        const QByteArray head = readHead(path);
        // A file with an empty head ends the whole summary; the remaining paths are not read.
        if (head.isEmpty())
            break;
        // Each block is the highlighted path, a CRLF, the cleaned and wrapped head, and a CRLF.
        summary += QStringLiteral("/+\\") + path + QStringLiteral("/-\\") + CRLF + TagBlockBody(CleanTagText(head)) +
                   CRLF;
    }
    return summary;
}

} // namespace brindlet
