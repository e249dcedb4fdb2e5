/*
 * Searches explorer object texts. ParseQuery splits a query into terms, an operator and a
 * statement-form window. SearchOneText scans one text upper-cased plus a blank, so the query's
 * terms must already be upper case, while report snippets are cut from the original text.
 * ClipboardWords and SearchClipboardWords do a simpler case-insensitive word check. StripComments
 * prepares a text before it is searched.
 */
#include "workbench/explorer/TextSearch.h"

#include "workbench/shell/RURereza.h"

namespace explorer {

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool isWordChar(QChar c)
{
    // Lower-case letters are absent because the callers test the upper-cased text; any other
    // character counts as a word boundary.
    return c == QLatin1Char('_') || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// A position past the end counts as a word character.
bool isWordAt(const QString &s, qsizetype i)
{
    // Index -1 also counts as a word character, which is why the caller checks match > 0 before
    // looking left.
    return i < 0 || i >= s.size() || isWordChar(s.at(i));
}

// An empty term never matches.
qsizetype findTerm(const QString &text, const QString &term, qsizetype from)
{
    return term.isEmpty() ? -1 : text.indexOf(term, from);
}

QString snippet(const QString &text, qsizetype match)
{
    // The snippet runs from 60 characters before the match, for 120 characters. For example, a
    // match at 100 gives characters 40 to 159, and a match at 10 gives 0 to 119.
    QString s = text.mid(std::max<qsizetype>(0, match - 60), 120);
    // Line breaks become blanks, so each hit keeps to one report line.
    s.replace(CrLf, QStringLiteral("  "));
    return RURereza::NormalizeCRLF(s);
}

} // namespace

SearchQuery ParseQuery(const QString &query)
{
    SearchQuery q;
    QString s = query;
    s.replace(QStringLiteral(" with "), QStringLiteral(" &| "), Qt::CaseInsensitive);
    qsizetype at = s.indexOf(QStringLiteral(" && "));
    // A " && " at index 0 does not count, and the " || " and " &| " forms are tried next. For
    // example, "A && B" gives term1 "A" and term2 "B", since the 4 characters of the operator are
    // skipped.
    if (at >= 1) {
        q.op = QStringLiteral("&&");
    } else if ((at = s.indexOf(QStringLiteral(" || "))) >= 0) {
        q.op = QStringLiteral("||");
    } else if ((at = s.indexOf(QStringLiteral(" &| "))) >= 0) {
        q.op = QStringLiteral("&|");
    }
    if (q.op.isEmpty()) {
        q.term1 = s;
    } else {
        q.term1 = s.left(at);
        q.term2 = s.mid(at + 4);
    }
    // Only the statement words themselves make the statement form, not any piece of "INSERT DELETE UPDATE ".
    const QString head = s.left(7).toUpper();
    static const QStringList statements{QStringLiteral("INSERT "), QStringLiteral("DELETE "), QStringLiteral("UPDATE ")};
    if (statements.contains(head)) {
        q.dml = true;
        q.window = head.startsWith(QLatin1Char('I')) ? 30 : head.startsWith(QLatin1Char('D')) ? 200 : 500;
    }
    return q;
}

TextMatch SearchOneText(const SearchQuery &q, const QString &text, const QString &name, bool wholeWord, bool report)
{
    TextMatch out;
    // The appended blank gives a match at the very end a non-word neighbour, since positions past
    // the end count as word characters.
    const QString up = text.toUpper() + QLatin1Char(' ');
    qsizetype pos = 0;
    qsizetype match = -1;
    QString cur = q.term1;
    if (q.op.isEmpty()) {
        match = findTerm(up, q.term1, pos);
    } else {
        for (;;) {
            const qsizetype p1 = findTerm(up, q.term1, pos);
            if (p1 >= 0 && q.op == QLatin1String("||")) {
                match = p1;
                break;
            }
            if (p1 < 0 && q.op != QLatin1String("||"))
                return out;
            cur = q.term2;
            // Plain " && " and a non-statement " || " look for term2 anywhere from pos, not near
            // term1, and report term2's position.
            if (q.op != QLatin1String("&|") && !q.dml) {
                match = findTerm(up, q.term2, pos);
                break;
            }
            // "||" in the statement form without term1: term2 anywhere, as the plain "||" looks for it.
            if (p1 < 0) {
                match = findTerm(up, q.term2, pos);
                break;
            }
            if (q.term2.isEmpty())
                return out;
            // term2 is sought only in the window after term1. For example, with window 350 and a
            // one-letter term2, that is up[p1, p1+351). Whole-word checking looks only at term2's
            // right edge here.
            const qsizetype k = up.mid(p1, q.window + q.term2.size()).indexOf(q.term2, 0, Qt::CaseInsensitive);
            if (k >= 0 && (!wholeWord || !isWordAt(up, p1 + k + q.term2.size()))) {
                match = p1 + k;
                break;
            }
            // When term2 is not within the window, the search moves 7 characters past this term1
            // and tries the next one.
            pos = p1 + 7;
        }
    }
    while (match >= 0) {
        // Both neighbours must be non-word characters.
        const bool accepted =
            !wholeWord || (!(match > 0 && isWordAt(up, match - 1)) && !isWordAt(up, match + cur.size()));
        if (accepted) {
            const bool first = !out.found;
            out.found = true;
            // Without a report, the first accepted hit settles the result.
            if (!report)
                return out;
            if (first)
                out.report += CrLf + QStringLiteral("/+\\") + QChar(2) + name + QStringLiteral("/-\\/+\\/-\\: ");
            else
                out.report += CrLf + name + QStringLiteral(": ");
            out.report += snippet(text, match) + QStringLiteral("*/") + CrLf;
        }
        // The search resumes one character on, so overlapping hits are found. With an operator,
        // later hits need term1 to occur again at or after pos.
        pos = match + 1;
        if (q.op.isEmpty()) {
            match = findTerm(up, q.term1, pos);
            continue;
        }
        const qsizetype p1 = findTerm(up, q.term1, pos);
        if (p1 >= 0 && q.op == QLatin1String("||")) {
            match = p1;
            cur = q.term1;
        } else if (p1 < 0 && q.op != QLatin1String("||")) {
            break;
        } else {
            cur = q.term2;
            match = findTerm(up, q.term2, pos);
        }
    }
    return out;
}

QStringList ClipboardWords(const QString &clipboard)
{
    QStringList words;
    // Lines are split on CR LF only, so a lone LF stays inside a word.
    for (QString w : clipboard.split(CrLf)) {
        // Only short lines are trimmed. For example, " a" becomes "a" and is dropped, while " ab"
        // is kept with its blank.
        if (w.size() < 3)
            w = w.trimmed();
        if (w.size() >= 2)
            words << w;
    }
    return words;
}

int SearchClipboardWords(const QStringList &words, const QString &text, const QString &name, QString &report)
{
    const QString up = text.toUpper();
    int hits = 0;
    for (const QString &w : words) {
        // A word counts once per text, however often it occurs.
        if (up.contains(w.toUpper())) {
            report += w + QLatin1Char('\t') + name + CrLf;
            ++hits;
        }
    }
    return hits;
}

QString StripComments(const QString &text)
{
    const QString t = RURereza::NormalizeCRLF(text);
    const QString open = QStringLiteral("/*"), dash = QStringLiteral("--"), blockEnd = QStringLiteral("--}");
    QString kept;
    kept.reserve(t.size());
    // The next places of the markers, found again only once passed, keep the walk linear.
    qsizetype c = -2, d = -2, e = -2;
    qsizetype pos = 0;
    while (pos < t.size()) {
        if (c != -1 && c < pos)
            c = t.indexOf(open, pos);
        if (d != -1 && d < pos)
            d = t.indexOf(dash, pos);
        if (c >= 0 && (d < 0 || c < d)) {
            kept += QStringView(t).mid(pos, c - pos);
            const qsizetype end = t.indexOf(QStringLiteral("*/"), c + 2);
            // An unclosed block comment removes the rest of the text.
            pos = end >= 0 ? end + 2 : t.size();
        } else if (d >= 0) {
            kept += QStringView(t).mid(pos, d - pos);
            qsizetype from = d;
            // A "--{" block is kept from "--" through "--}", and the rest of that line is dropped.
            // Without a "--}", the block is treated as an ordinary line comment. The line break
            // itself is kept.
            if (d + 2 < t.size() && t.at(d + 2) == QLatin1Char('{')) {
                if (e != -1 && e < d + 2)
                    e = t.indexOf(blockEnd, d + 2);
                if (e >= 0) {
                    kept += QStringView(t).mid(d, e + 3 - d);
                    from = e + 3;
                }
            }
            const qsizetype lineEnd = t.indexOf(CrLf, from);
            pos = lineEnd >= 0 ? lineEnd : t.size();
        } else {
            kept += QStringView(t).mid(pos);
            break;
        }
    }
    QString out;
    out.reserve(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        QChar ch = kept.at(i);
        // A CR LF pair becomes one blank.
        if (ch == QLatin1Char('\r') && i + 1 < kept.size() && kept.at(i + 1) == QLatin1Char('\n'))
            ++i;
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\t'))
            ch = QLatin1Char(' ');
        if (ch == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out += ch;
    }
    return out.trimmed();
}

} // namespace explorer
