#include "dtstool/HtmlMarkup.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace brindlet {

namespace {

const QString CRLF = QStringLiteral("\r\n");
// OPEN and CLOSE are three characters each, which is why code below removes, skips or searches
// past them in steps of 3.
const QString OPEN = QStringLiteral("/+\\");
const QString CLOSE = QStringLiteral("/-\\");
// Character 2 leads every line that starts a split element, and the line pass tells opening and
// closing lines apart by it.
const QChar KW(2);
// Deeper levels are drawn at this depth: the outline stays readable and its size linear.
constexpr int kMaxIndentLevel = 64;

QString indentOf(int level)
{
    // Three blanks per level, capped: level 100 gives 192 blanks, the same as level 64.
    return QString(3 * qMin(level, kMaxIndentLevel), QLatin1Char(' '));
}

QString trimLine(const QString &line)
{
    // Removes leading blanks and TABs but only trailing blanks, so a trailing TAB stays.
    qsizetype from = 0, to = line.size();
    while (from < to && (line.at(from) == QLatin1Char(' ') || line.at(from) == QLatin1Char('\t')))
        ++from;
    while (to > from && line.at(to - 1) == QLatin1Char(' '))
        --to;
    return line.mid(from, to - from);
}

// Phase 1: the closing tags in order of first appearance, then every such element put on lines of its own.
QString splitElements(const QString &text, bool *changed)
{
    QStringList tags;
    QSet<QString> names;
    int longest = 0;
    // The scan stops before the last character, and at the first "</" with no ">" after it. Names
    // keep their case, so </P> and </p> count as two.
    for (qsizetype at = text.indexOf(QLatin1String("</")); at >= 0 && at < text.size() - 1;
         at = text.indexOf(QLatin1String("</"), at + 1)) {
        const qsizetype end = text.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            break;
        const QString tag = text.mid(at, end - at + 1);
        // The name is everything between "</" and ">", blanks and line breaks included.
        const QString name = tag.mid(2, tag.size() - 3);
        if (!names.contains(name)) {
            names.insert(name);
            tags << tag;
            longest = qMax(longest, int(name.size()));
        }
    }
    *changed = tags.join(QString()).size() >= 7;
    if (!*changed)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('<')) {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
            const qsizetype end = text.indexOf(QLatin1Char('>'), i);
            // end - i - 2 is the candidate name's length; it is checked against longest before the
            // set lookup.
            if (end > i && end - i - 2 <= longest && names.contains(text.mid(i + 2, end - i - 2))) {
                // HtmlToMarkup recognises the closing line by its leading CLOSE followed by
                // character 2.
                out += CRLF + CLOSE + KW + text.mid(i, end - i + 1) + CLOSE + OPEN + CRLF;
                i = end + 1;
                continue;
            }
            out += c;
            ++i;
            continue;
        }
        // "<" name and a blank, TAB, ">" or CR.
        qsizetype j = i + 1;
        // A name may be at most longest characters long: j stops at limit, so j < limit below
        // means a delimiter was found inside the window.
        const qsizetype limit = qMin(n, i + 2 + longest);
        while (j < limit) {
            const QChar d = text.at(j);
            if (d == QLatin1Char(' ') || d == QLatin1Char('\t') || d == QLatin1Char('>') || d == QLatin1Char('\r'))
                break;
            ++j;
        }
        // Example with longest 4 and "<span class": the blank ends the name "span", which is
        // known, so the tag is split.
        if (j < n && j < limit && j > i + 1 && names.contains(text.mid(i + 1, j - i - 1))) {
            const QChar d = text.at(j);
            const QString open = text.mid(i, j - i);
            if (d == QLatin1Char('>')) {
                // The delimiter is consumed: a ">" is kept before OPEN, and any other delimiter
                // follows OPEN, so the attributes continue on the same line.
                out += CRLF + KW + open + QLatin1Char('>') + OPEN;
            } else {
                out += CRLF + KW + open + OPEN + d;
            }
            i = j + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Step 3: ">" marks.
QString markClosers(const QString &line)
{
    // Marks every ">" except one at index 0 or one followed by "/". That exception leaves the ">"
    // of a split tag unmarked, since CLOSE or OPEN follows it. A "/>" becomes OPEN "/>" CLOSE,
    // with the "/" already copied chopped first.
    QString out;
    out.reserve(line.size() + 16);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('>') && i >= 1 && !(i + 1 < line.size() && line.at(i + 1) == QLatin1Char('/'))) {
            if (line.at(i - 1) == QLatin1Char('/')) {
                out.chop(1);
                out += OPEN + QStringLiteral("/>") + CLOSE;
            } else {
                out += OPEN + QLatin1Char('>') + CLOSE;
            }
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

// Runs the split, then takes each CRLF-ended line in turn. A line is trimmed, sorted as an opening
// line, a closing line or text, marked, indented, wrapped and appended to output. level is the
// current depth. previous holds the last opening line, which decides whether a later line joins
// the one before it.
QString HtmlToMarkup(const QString &text)
{
    bool changed = false;
    const QString work = splitElements(text, &changed);
    // Without a split, not even the punctuation is marked.
    if (!changed)
        return text;
    static const QString closingPBr = QStringLiteral("</p>/-\\/+\\</br>/-\\/+");
    static const QString openingPBr = QStringLiteral("<p>/+\\<p/+\\ <br>/+<br/+ ");

    QString output;
    output.reserve(work.size() + work.size() / 2);
    int level = 0;
    QString previous;
    qsizetype from = 0;
    for (qsizetype brk; (brk = work.indexOf(CRLF, from)) >= 0; from = brk + 2) {
        QString line = trimLine(work.mid(from, brk - from));
        // Drops empty lines, such as the one between two adjacent splits.
        if (line.isEmpty())
            continue;
        // d is the level change applied after the line is written. 1 opens a block and 0 leaves
        // the level. -1 means the line was joined to the previous output line, which also skips
        // indenting.
        int d = 0;
        if (line.startsWith(KW + QLatin1Char('<'))) {
            previous = line;
            d = 1;
        } else if (line.startsWith(CLOSE + KW + QLatin1Char('<'))) {
            // The level drops before the closing line is written, so it is indented like its
            // opening line.
            if (level > 0)
                --level;
            // previous is character 2, "<", the name, then OPEN. Searching from index 3 requires a
            // name of at least one character, and mid(2, mark - 2) is that name.
            const qsizetype mark = previous.indexOf(OPEN, 3);
            if (previous.size() > 1 && mark >= 3) {
                previous = KW + QStringLiteral("</") + previous.mid(2, mark - 2);
                // A closing tag joins the output line before it only while previous still holds
                // its element's opening line, e.g. "<b>" directly followed by "</b>".
                if (line.contains(previous) && output.endsWith(CRLF)) {
                    output.chop(2);
                    d = -1;
                }
            }
        } else {
            if (previous.size() > 1) {
                // After a complete opening span line, one short text line (under 40 characters,
                // with no ";", "=" or "<") is pulled onto it after a blank.
                if (previous.contains(QLatin1Char('>')) && previous.contains(QLatin1String("<span/+\\"), Qt::CaseInsensitive)) {
                    if (line.size() < 40 && !line.contains(QLatin1Char(';')) && !line.contains(QLatin1Char('=')) &&
                        !line.contains(QLatin1Char('<')) && output.endsWith(CRLF)) {
                        output.chop(2);
                        output += QLatin1Char(' ');
                        d = -1;
                    }
                } else if (!previous.contains(QLatin1Char('>')) && line.contains(QLatin1Char('>')) &&
                           !line.contains(QLatin1Char('<')) && output.endsWith(CRLF)) {
                    output.chop(2);
                    output += QLatin1Char(' ');
                    previous += QLatin1Char('>');
                    d = -1;
                }
                // Unless the line was joined, previous is cleared, so only lines directly after an
                // opening line can join it.
                if (d != -1)
                    previous.clear();
            }
        }

        line = markClosers(line);

        // "<" marks.
        QString marked;
        marked.reserve(line.size() + 32);
        bool keptLevel = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c != QLatin1Char('<')) {
                marked += c;
                continue;
            }
            // A "<" right after character 2 begins a split tag and gets no "<" mark.
            if (i >= 1 && line.at(i - 1) == KW) {
                // remove(size - 4, 3) drops the CLOSE in front of character 2 and keeps character
                // 2.
                if (closingPBr.contains(line.mid(i, 10), Qt::CaseInsensitive)) {
                    // A closing p or br never folds: its block mark goes and the level comes back.
                    if (marked.endsWith(CLOSE + KW))
                        marked.remove(marked.size() - 4, 3);
                    keptLevel = true;
                    marked += c;
                } else if (openingPBr.contains(line.mid(i, 6), Qt::CaseInsensitive)) {
                    // The tag text up to OPEN gets a CLOSE, and i moves so that OPEN is copied
                    // next: "<p>/+\" becomes "<p>/-\/+\".
                    const qsizetype next = line.indexOf(OPEN, i);
                    if (next >= 0) {
                        marked += line.mid(i, next - i) + CLOSE;
                        i = next - 1;
                        if (d == 1)
                            d = 0; // p and br open no level
                    } else {
                        marked += c;
                    }
                } else {
                    marked += c;
                }
                continue;
            }
            const qsizetype space = line.indexOf(QLatin1Char(' '), i + 1);
            const qsizetype gt = line.indexOf(QLatin1Char('>'), i + 1);
            // Any other "<" is marked. If a blank follows within 24 characters and before any ">",
            // the name and its blank are marked too: "<a href" gives OPEN "<" CLOSE, character 2,
            // "a ", CLOSE, OPEN, then "href".
            if (space > i && space - i <= 24 && (gt < 0 || gt > space)) {
                marked += OPEN + QLatin1Char('<') + CLOSE + KW + line.mid(i + 1, space - i) + CLOSE + OPEN;
                i = space;
            } else {
                marked += OPEN + QLatin1Char('<') + CLOSE;
            }
        }
        // p and br opened no level, so the drop made for their closing line is undone, and the
        // CLOSE left at the front is removed.
        if (keptLevel) {
            ++level;
            marked = trimLine(marked);
            if (marked.startsWith(CLOSE))
                marked.remove(0, 3);
        }
        line = marked;
        // Joined lines continue an existing output line and get no indent.
        if (d != -1)
            line = indentOf(level) + trimLine(line);

        // Wrap.
        for (;;) {
            qsizetype cut = -1; // the break stands before this index
            // Lines of at most 150 characters are cut only before an inline br mark. The mark must
            // lie past the indent plus 4 and leave more than 20 characters; at level 2 it must
            // start at index 10 or later.
            if (line.size() <= 150) {
                const qsizetype br = line.lastIndexOf(QLatin1String("/+\\</-\\br"), -1, Qt::CaseInsensitive);
                if (br >= 0 && br + 1 > qMin(level, kMaxIndentLevel) * 3 + 4 && line.size() - br > 20)
                    cut = br;
            } else {
                // Longer lines break after the last blank at or before index 139. If that blank
                // lies before index 39, or there is none, a later TAB, ";" or "," is used when
                // found. The break character must be at index 20 or later; a blank at 120 puts
                // characters 0 to 120 on the first line.
                const qsizetype space = line.lastIndexOf(QLatin1Char(' '), 139);
                qsizetype at = space;
                if (space + 1 < 40)
                    for (const QChar s : {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')})
                        at = qMax(at, line.lastIndexOf(s, 139));
                if (at + 1 > 20)
                    cut = at + 1;
            }
            if (cut <= 0)
                break;
            QString rest = trimLine(line.mid(cut));
            if (d != -1)
                rest = indentOf(level) + rest;
            // The loop ends when the re-indented rest is no shorter than the line, so wrapping
            // always shortens what is left.
            if (rest.size() >= line.size())
                break;
            output += line.left(cut) + CRLF;
            line = rest;
        }
        output += line + CRLF;
        if (d != -1)
            level = qMax(0, level + d);
    }

    // Phase 3: the punctuation of the markup.
    QString result;
    result.reserve(output.size() + output.size() / 4);
    // Every character is scanned, marks included; no mark character is handled here. Quotes, "="
    // and ";" are framed by marks. An opening bracket is followed by OPEN and a closing one
    // preceded by CLOSE, so bracket contents sit between a pair.
    for (const QChar c : output) {
        switch (c.unicode()) {
        case '=': result += OPEN + QLatin1Char('=') + CLOSE; break;
        case ';': result += OPEN + QLatin1Char(';') + CLOSE; break;
        case '"': result += OPEN + QLatin1Char('"') + CLOSE; break;
        case '\'': result += OPEN + QLatin1Char('\'') + CLOSE; break;
        case '(': result += QLatin1Char('(') + OPEN; break;
        case ')': result += CLOSE + QLatin1Char(')'); break;
        case '{': result += QLatin1Char('{') + OPEN; break;
        case '}': result += CLOSE + QLatin1Char('}'); break;
        case '[': result += QLatin1Char('[') + OPEN; break;
        case ']': result += CLOSE + QLatin1Char(']'); break;
        default: result += c;
        }
    }
    return result;
}

} // namespace brindlet
