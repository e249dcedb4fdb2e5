// The web-page routines of clFunc: the unclosed-tag check, the scan of what a page refers to, and the conversion
// of HTML into the rich list control's mark-up.
#include "workbench/shell/clFunc.h"
#include "workbench/shell/HtmlCheck.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "workbench/shell/RURereza.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QStringView>

using namespace vb;

namespace RURereza {

namespace {

// The open and close marks of the list control's mark-up. Later steps compare whole literal texts
// built from them, such as "</p>/-\/+\", so their spelling matters.
const QString kOpenMark = QStringLiteral("/+\\");
const QString kCloseMark = QStringLiteral("/-\\");
// Chr(2) and Chr(1) separate "Line", the line number and the tag in each tag-list entry. Chr(2)
// also starts each tag line that BreakAtTags makes.
const QChar kChr1(1);
const QChar kChr2(2);

// Deeply nested pages are indented no further than this, so the converted text stays proportional to the page.
constexpr int kMaxIndentLevel = 40;

int indexOfCi(const QString &s, const QString &find, int from)
{
    return int(s.indexOf(find, from, Qt::CaseInsensitive));
}

// Removes every entry "<tag>" CR LF (any case), leaving its CR LF.
void removeEntries(QString &list, const QString &tag)
{
    // The entry's "Line" Chr(2) number Chr(1) head stays behind; the matching steps drop such
    // headless entries later.
    list.replace(tag + vbCrLf, vbCrLf, Qt::CaseInsensitive);
}

// Collects the tags of the page with their line numbers: "Line" Chr(2) number Chr(1) tag CR LF each.
QString collectTags(const QString &t)
{
    // The list starts with CR LF, so every entry, the first one included, can be found as CR LF
    // followed by its text.
    QString list = vbCrLf;
    int line = 0;
    int tagStart = -1;
    bool inSingle = false, inDouble = false, inComment = false;
    const int n = int(t.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = t.at(i);
        // Only LF counts lines; CR is skipped, so CR LF pages and LF pages are numbered alike.
        if (c == u'\r')
            continue;
        if (c == u'\n') {
            ++line;
            continue;
        }
        const QChar next = i + 1 < n ? t.at(i + 1) : QChar();
        if (inComment) {
            if (c == u'*' && next == u'/')
                inComment = false;
            continue;
        }
        // Quoted text outside a tag is skipped, but a "<" inside quotes still opens a tag. Inside
        // a tag, quotes only toggle, and a ">" still ends the tag.
        if (c == u'\'' && !inDouble)
            inSingle = !inSingle;
        else if (c == u'"' && !inSingle)
            inDouble = !inDouble;
        else if ((inSingle || inDouble) && tagStart < 0 && c != u'<')
            continue;
        if (c == u'/' && next == u'*') {
            inComment = true;
        } else if (c == u'<') {
            tagStart = i;
        } else if (c == u'>' && tagStart >= 0) {
            inSingle = inDouble = false;
            QString tag = t.mid(tagStart, i - tagStart + 1);
            tagStart = -1;
            const QString mark = QStringLiteral("Line") + kChr2 + QString::number(line + 1) + kChr1;
            // Opening tags are cut to their name: "<div class=x>" becomes "<div>". Closing tags
            // stay whole. A tag whose ">" follows "/" closes itself and is not listed.
            if (tag.size() < 2 || tag.at(1) != u'/') {
                for (QChar cut : {QChar(u' '), QChar(u'\r')}) {
                    const int at = int(tag.indexOf(cut));
                    if (at >= 0)
                        tag = tag.left(at) + QLatin1Char('>');
                }
                if (t.at(i - 1) == u'/')
                    continue;
            }
            list += mark + tag + vbCrLf;
        }
    }
    return list;
}

// One pass of pair matching; true when some pair was removed. absentFrom remembers, per closing text, a position
// from which the list is known not to hold it; removals only shorten the list, so that stays true.
bool matchPass(QString &list, QHash<QString, int> &absentFrom)
{
    // Each opening entry is matched with the first later closing text for it. When the same
    // opening tag occurs again before that closing text, the inner one is left to pair first, and
    // this one waits for a later pass.
    bool matched = false;
    int pos = 0;
    while (pos < list.size()) {
        const int end = int(list.indexOf(vbCrLf, pos));
        if (end < 0)
            break;
        const int entryLen = end + 2 - pos;
        // Blank entries (a bare CR LF left by removals) are stepped over.
        if (entryLen < 6) {
            pos = end + 2;
            continue;
        }
        const QString entry = list.mid(pos, entryLen);
        const int c1 = int(entry.indexOf(kChr1));
        const QString tagPart = entry.mid(c1 + 1);
        // Closing entries stay in place; they are removed only when an opening entry finds them.
        if (tagPart.size() > 1 && tagPart.at(1) == u'/') {
            pos = end + 2;
            continue;
        }
        if (!tagPart.startsWith(QLatin1Char('<'))) {
            list.remove(pos, entryLen);
            continue;
        }
        // Every "<" becomes "</", so "<div>" expects "</div>". A conditional comment, which
        // TagList has turned into "<!--[if]>", expects "<![endif]-->"; without the "--" it expects
        // "<![endif]>".
        QString expected = QString(tagPart).replace(QStringLiteral("<"), QStringLiteral("</"));
        if (tagPart.contains(QLatin1String("[if]"), Qt::CaseInsensitive))
            expected = tagPart.contains(QLatin1String("--")) ? QStringLiteral("<![endif]-->") : QStringLiteral("<![endif]>");
        const QString key = expected.toCaseFolded();
        const auto known = absentFrom.constFind(key);
        const int closing = known != absentFrom.cend() && end >= *known ? -1 : indexOfCi(list, expected, end);
        if (closing < 0 && (known == absentFrom.cend() || end < *known))
            absentFrom.insert(key, end);
        const int reopened = closing < 0 ? -1 : int(QStringView(list).left(closing).indexOf(tagPart, end, Qt::CaseInsensitive));
        if (closing >= 0 && reopened < 0) {
            // The later closing entry is cut first, from its line's start to the end of the tag,
            // so pos still points at the opening entry removed next. The closing entry leaves its
            // CR LF behind.
            const int lineStart = int(list.lastIndexOf(vbCrLf, closing)) + 2;
            list.remove(lineStart, closing + int(expected.size()) - lineStart);
            list.remove(pos, entryLen);
            matched = true;
            continue;
        }
        pos = end + 2;
    }
    // Removes the blank lines the removals left, in one pass: three CR LF in a row become two.
    list.replace(vbCrLf + vbCrLf, vbCrLf);
    return matched;
}

// Three blanks per level, capped at kMaxIndentLevel levels.
QString indent(int level)
{
    return Space(qMin(level, kMaxIndentLevel) * 3);
}

// Replaces the last CR LF of out by with.
void replaceLastBreak(QString &out, const QString &with)
{
    const int at = int(out.lastIndexOf(vbCrLf));
    if (at >= 0)
        out.replace(at, 2, with);
}

// Sets off every ">" that is not followed by "/".
QString setOffClosers(const QString &l)
{
    QString r;
    r.reserve(l.size() * 2);
    for (int i = 0; i < l.size(); ++i) {
        const QChar c = l.at(i);
        // A ">" followed by "/" is the start of a mark, as in the tag lines of BreakAtTags. It is
        // kept plain so markOpeners can still recognise those lines. A "/>" is set off as one
        // piece.
        if (c != u'>' || (i + 1 < l.size() && l.at(i + 1) == u'/')) {
            r += c;
            continue;
        }
        if (i > 0 && l.at(i - 1) == u'/') {
            r.chop(1);
            r += kOpenMark + QStringLiteral("/>") + kCloseMark;
        } else {
            r += kOpenMark + QStringLiteral(">") + kCloseMark;
        }
    }
    return r;
}

// level is the current indentation depth. kind is 1 for a line starting with an opener, -1 for a
// line joined to the one before (not indented), and 0 otherwise. step is how much level grows
// after the line; markOpeners sets it to 0 for p and br openers.
struct LineState {
    int level = 0;
    int kind = 0;
    int step = 0;
};

// Marks every "<" of the line; may change the indent level (an unclosed p or br closing tag). One walk: marks
// already inserted are never looked at again.
void markOpeners(QString &l, LineState &st)
{
    QString r;
    r.reserve(l.size() * 2);
    const int n = int(l.size());
    int i = 0;
    while (i < n) {
        const int pos = int(l.indexOf(u'<', i));
        if (pos < 0) {
            r += QStringView(l).mid(i);
            break;
        }
        r += QStringView(l).mid(i, pos - i);
        i = pos + 1;
        // A "<" right after Chr(2) begins a tag line from BreakAtTags. Such lines are recognised
        // by their marked shapes rather than marked again.
        if (pos > 0 && l.at(pos - 1) == kChr2) {
            const QStringView ten = QStringView(l).mid(pos, 10);
            const QStringView six = QStringView(l).mid(pos, 6);
            // A p or br closer. The closing line has already lowered the level, but these tags do
            // not count as nesting. So the level goes back up, the line is re-indented unless it
            // was joined, and the close mark before Chr(2) is taken out.
            if (ten.compare(QLatin1String("</p>/-\\/+\\"), Qt::CaseInsensitive) == 0
                || ten.compare(QLatin1String("</br>/-\\/+"), Qt::CaseInsensitive) == 0) {
                if (r.size() >= 4 && QStringView(r).mid(r.size() - 4, 3) == kCloseMark)
                    r.remove(r.size() - 4, 3);
                ++st.level;
                if (st.kind >= 0)
                    r = indent(st.level) + LTrim(r);
                r += u'<';
            } else if (six.compare(QLatin1String("<p>/+\\"), Qt::CaseInsensitive) == 0
                       || six.compare(QLatin1String("<p/+\\ "), Qt::CaseInsensitive) == 0
                       || six.compare(QLatin1String("<br>/+"), Qt::CaseInsensitive) == 0
                       || six.compare(QLatin1String("<br/+ "), Qt::CaseInsensitive) == 0) {
                // A p or br opener: its open mark becomes a close mark followed by an open mark,
                // and step 0 keeps the following lines at this level.
                const int open = int(l.indexOf(kOpenMark, pos));
                if (open >= 0) {
                    r += QStringView(l).mid(pos, open - pos);
                    r += kCloseMark + kOpenMark;
                    i = open + 3;
                } else {
                    r += u'<';
                }
                st.step = 0;
            } else {
                r += u'<';
            }
            continue;
        }
        // Any other "<": when a blank follows within 24 characters with no ">" before it, the name
        // up to that blank is set apart after Chr(2), so "<td align" gives a marked "<", Chr(2),
        // "td " and the marks. Otherwise only the "<" is marked.
        const QStringView ahead = QStringView(l).mid(pos + 1, 24);
        const int blank = int(ahead.indexOf(u' '));
        if (blank >= 0 && !ahead.left(blank).contains(u'>')) {
            r += kOpenMark + QStringLiteral("<") + kCloseMark + kChr2 + ahead.left(blank).toString() + QStringLiteral(" ") + kCloseMark
                + kOpenMark;
            i = pos + 1 + blank + 1;
        } else {
            r += kOpenMark + QStringLiteral("<") + kCloseMark;
        }
    }
    l = r;
}

int lastOfAtOrBefore(const QString &l, QChar c, int limit)
{
    return InStrRev(l, QString(c), limit);
}

// Breaks a long line into OUT; l keeps the last piece.
void breakLine(QString &out, QString &l, const LineState &st)
{
    for (;;) {
        int cut;
        // A line over 150 characters is cut at its last blank at or before column 140, failing
        // that at a tab, then at a ";" or a ",". Positions are 1-based and 0 means not found, so a
        // cut at 20 or before stops the breaking. Example: a 200-character line whose last blank
        // before column 141 is at 130 puts out 130 characters and keeps the indented rest.
        if (Len(l) > 150) {
            cut = lastOfAtOrBefore(l, u' ', 140);
            if (cut < 40)
                cut = qMax(cut, lastOfAtOrBefore(l, u'\t', 140));
            if (cut < 40) {
                int punct = lastOfAtOrBefore(l, u';', 140);
                if (punct < 40)
                    punct = lastOfAtOrBefore(l, u',', 140);
                cut = qMax(cut, punct);
            }
            if (cut <= 20)
                return;
        } else {
            // A shorter line is cut just before its last marked "<" that is directly followed by
            // "br". It is not cut when that spot lies within the indent or would leave a tail of
            // 20 characters or fewer.
            const int br = InStrRev(l, QStringLiteral("/+\\</-\\br"), -1, vbTextCompare);
            if (br <= st.level * 3 + 4 || Len(l) - br + 1 <= 20)
                return;
            cut = br - 1;
        }
        QString rest = Trim(Mid(l, cut + 1));
        if (st.kind >= 0)
            rest = indent(st.level) + rest;
        // A piece that does not get shorter (deep indentation) ends the breaking.
        if (Len(rest) >= Len(l))
            return;
        out += Left(l, cut) + vbCrLf;
        l = rest;
    }
}

} // namespace

QString clFunc::CheckHtml(const QString &text) const
{
    const QString success = QStringLiteral("All <tags> checked successfully.");
    const QString t = QString(text).replace(u'\t', u' ') + QLatin1Char(' ');
    // Texts of 9 characters or fewer (before the added blank) pass as they are.
    if (t.size() < 10)
        return success;
    // The stack match handles the usual list in one walk. A list holding conditional comments, or
    // an entry without its Chr(1), makes it return false, and the repeated passes are used
    // instead.
    QString list = htmlcheck::TagList(t);
    if (!htmlcheck::MatchByStack(list))
        htmlcheck::MatchByPasses(list);
    list.replace(kChr2, QStringLiteral(" "));
    list.replace(kChr1, QStringLiteral("    "));
    if (!list.contains(QLatin1String("Line")))
        return success;
    return QStringLiteral("/+\\/+\\/+\\Errors:/-\\/-\\/-\\") + vbCrLf + list;
}

namespace htmlcheck {

QString TagList(const QString &page)
{
    QString list = collectTags(page);
    list.remove(u' ');
    // Blanks go, so "</ div>" reads "</div>". "<!--[if IE]>" was cut to "<!--[if>" at its blank
    // and is renamed "<!--[if]>" so matchPass can recognise it. Comments starting "<!-- " were cut
    // to "<!-->" and are dropped.
    list.replace(QStringLiteral("[if>"), QStringLiteral("[if]>"));
    list.replace(QStringLiteral("<!-->") + vbCrLf, vbCrLf);
    list.replace(QStringLiteral("<!--mstheme-->") + vbCrLf, vbCrLf);

    // A closing BASE or META tag gets "***Err***" after its "<", so the removal below no longer
    // finds it and it stays listed as unmatched. The next search starts 12 characters on, past the
    // inserted text.
    for (const QString &tag : {QStringLiteral("</BASE>"), QStringLiteral("</META>")}) {
        for (int at = indexOfCi(list, tag + vbCrLf, 0); at >= 0; at = indexOfCi(list, tag + vbCrLf, at + 12))
            list.insert(at + 1, QStringLiteral("***Err***"));
    }
    // Tags that need no closing tag: both forms of each are emptied, e.g. "</P" gives "</P>" and
    // "<P>". Because openers were cut to their name, "<!DOCTYPE html>" is emptied as "<!DOCTYPE>".
    const QString dropped = QStringLiteral("</BASE></META></THEAD></TR></BR></HR></P></DD></DL></DT></LI></INPUT>"
                                           "</OPTION></BGSOUND></!DOCTYPE></AREA></LINK></IMG>");
    for (const QString &closing : dropped.split(QLatin1Char('>'), Qt::SkipEmptyParts)) {
        removeEntries(list, closing + QLatin1Char('>'));
        removeEntries(list, QStringLiteral("<") + closing.mid(2) + QLatin1Char('>'));
    }
    return list;
}

// Repeats until a pass removes nothing. absentFrom is kept across passes because removals only
// make the list shorter.
void MatchByPasses(QString &list)
{
    QHash<QString, int> absentFrom;
    while (matchPass(list, absentFrom)) {
    }
}

bool MatchByStack(QString &list)
{
    // Needs the list's CR LF frame and no conditional comments; false tells the caller to use
    // MatchByPasses instead.
    if (!list.startsWith(vbCrLf) || !list.endsWith(vbCrLf) || list.contains(QLatin1String("[if]"), Qt::CaseInsensitive))
        return false;
    QStringList entries = list.mid(2).split(vbCrLf);
    entries.removeLast();
    if (list.size() == 2)
        entries.clear();
    std::vector<bool> keep(entries.size(), true);
    QHash<QString, QList<int>> open;
    for (int i = 0; i < entries.size(); ++i) {
        const QString &e = entries.at(i);
        const int c1 = int(e.indexOf(kChr1));
        // An entry under 4 characters, or one without Chr(1), ends the walk with false and leaves
        // the list unchanged.
        if (e.size() + 2 < 6 || c1 < 0)
            return false;
        const QString tag = e.mid(c1 + 1);
        if (!tag.startsWith(QLatin1Char('<'))) {
            keep[i] = false;
        } else if (tag.size() > 1 && tag.at(1) == u'/') {
            // A closing tag pairs with the latest unpaired opener of the same name in any case:
            // "</DIV>" looks up "<div>". A closer with no opener left stays in the list.
            QList<int> &stack = open[(QStringLiteral("<") + tag.mid(2)).toCaseFolded()];
            if (!stack.isEmpty()) {
                keep[stack.takeLast()] = false;
                keep[i] = false;
            }
        } else {
            open[tag.toCaseFolded()].append(i);
        }
    }
    // Rebuilt with the leading CR LF, so the result keeps the same frame as TagList's list.
    QString out = vbCrLf;
    for (int i = 0; i < entries.size(); ++i)
        if (keep[i])
            out += entries.at(i) + vbCrLf;
    list = out;
    return true;
}

} // namespace htmlcheck

namespace {

// Puts a closing tag on a line of its own: close mark, Chr(2), the tag, then a close mark and an
// open mark.
QString closerLine(QStringView closer)
{
    return vbCrLf + kCloseMark + kChr2 + closer.toString() + kCloseMark + kOpenMark + vbCrLf;
}

// An opener begins a new line with Chr(2). The character that ended its name follows the open
// mark, except that a ">" stays on the tag before the mark.
QString openerLine(QStringView opener, QChar after)
{
    if (after == u'>')
        return vbCrLf + kChr2 + opener.toString() + QStringLiteral(">") + kOpenMark;
    return vbCrLf + kChr2 + opener.toString() + kOpenMark + after;
}

bool endsOpenerName(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'>' || c == u'\r';
}

} // namespace

namespace htmlcheck {

bool DistinctClosers(const QString &text, QStringList &tags)
{
    QSet<QString> seen;
    QString all;
    bool plain = true; // no tag holds a second "</": holding a tag is then being one of them
    int gt = -1;
    // Each "</" up to the next ">" is one closing tag. gt is searched again only when it lies
    // before p: the first ">" after an earlier "</" is also the first one after any later "</"
    // that comes before it.
    for (int p = int(text.indexOf(QLatin1String("</"))); p >= 0 && p < text.size() - 1;
         p = int(text.indexOf(QLatin1String("</"), p + 2))) {
        if (gt < p)
            gt = int(text.indexOf(u'>', p));
        if (gt < 0)
            break;
        const QString tag = text.mid(p, gt - p + 1);
        if (plain ? seen.contains(tag) : all.contains(tag))
            continue;
        all += tag;
        tags << tag;
        seen.insert(tag);
        plain = plain && tag.indexOf(QLatin1String("</"), 1) < 0;
    }
    // Fewer than 7 characters of distinct closers, such as a lone "</b>", leave the text
    // unconverted.
    if (all.size() < 7)
        return false;
    // A closer under 4 characters, like "</>", ends the list there; it and every closer found
    // after it are dropped.
    for (int i = 0; i < tags.size(); ++i) {
        if (tags.at(i).size() < 4) {
            tags = tags.mid(0, i);
            break;
        }
    }
    return true;
}

QString BreakAtTags(const QString &text, const QStringList &closers)
{
    QSet<QString> closing, names;
    int longest = 0;
    // oneWalk holds while no name contains a blank, tab, ">", CR, "<", "/" or LF, and no closer
    // contains a second "</". Then a single left-to-right walk puts each listed opener and closer
    // on a line of its own.
    bool oneWalk = true;
    for (const QString &c : closers) {
        const QString name = c.mid(2, c.size() - 3);
        for (QChar ch : name)
            oneWalk = oneWalk && !endsOpenerName(ch) && ch != u'<' && ch != u'/' && ch != u'\n';
        oneWalk = oneWalk && c.indexOf(QLatin1String("</"), 1) < 0;
        closing.insert(c);
        names.insert(name);
        longest = qMax(longest, int(c.size()));
    }
    if (!oneWalk) {
        // Tags of odd names: each replacement over the whole text in turn.
        QString w = text;
        for (const QString &c : closers) {
            const QString o = QStringLiteral("<") + c.mid(2, c.size() - 3);
            w.replace(c, closerLine(c));
            for (QChar after : {QChar(u' '), QChar(u'\t'), QChar(u'>'), QChar(u'\r')})
                w.replace(o + after, openerLine(o, after));
        }
        return w;
    }
    QString w;
    w.reserve(text.size() * 2);
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const int pos = int(text.indexOf(u'<', i));
        if (pos < 0) {
            w += QStringView(text).mid(i);
            break;
        }
        w += QStringView(text).mid(i, pos - i);
        i = pos + 1;
        if (pos + 1 < n && text.at(pos + 1) == u'/') {
            // Looks for the ">" within the longest closer's length; text that is not one of the
            // listed closers is kept as it was.
            const int gt = int(QStringView(text).mid(pos, longest).indexOf(u'>'));
            if (gt >= 0 && closing.contains(text.mid(pos, gt + 1))) {
                w += closerLine(QStringView(text).mid(pos, gt + 1));
                i = pos + gt + 1;
                continue;
            }
        } else {
            // Reads the opener's name up to a blank, tab, ">" or CR; a name that is not among the
            // closers' names is kept as text.
            int k = pos + 1;
            while (k < n && k - pos <= longest && !endsOpenerName(text.at(k)))
                ++k;
            if (k < n && endsOpenerName(text.at(k)) && names.contains(text.mid(pos + 1, k - pos - 1))) {
                w += openerLine(QStringView(text).mid(pos, k - pos), text.at(k));
                i = k + 1;
                continue;
            }
        }
        w += u'<';
    }
    return w;
}

} // namespace htmlcheck

QString clFunc::ofHtml(const QString &text) const
{
    QStringList closers;
    if (!htmlcheck::DistinctClosers(text, closers))
        return text;
    QString w = htmlcheck::BreakAtTags(text, closers);

    QString out;
    QString prev;
    LineState st;
    const QString opening = QString(kChr2) + QLatin1Char('<');
    const QString closing = kCloseMark + kChr2 + QLatin1Char('<');
    // Text after the last line break (after the last closing tag) is kept as a line of its own.
    for (const QString &line : w.split(vbCrLf)) {
        QString l = Trim(line);
        int lead = 0;
        while (lead < l.size() && l.at(lead) == u'\t')
            ++lead;
        l.remove(0, lead);
        if (l.isEmpty())
            continue;
        st.kind = 0;
        // kind 1 means the line starts with an opener; prev keeps that line for the joins below.
        if (l.startsWith(opening)) {
            prev = l;
            st.kind = 1;
        } else if (l.startsWith(closing)) {
            // A closing line lowers the level, never below 0. When it closes prev's opener, it is
            // joined to the line before. Example: prev is Chr(2) "<div>" followed by the open
            // mark; the mark is found at position 7, Mid from 3 gives "div>", and prev becomes
            // Chr(2) "</div>", which the closing line contains.
            if (st.level > 0)
                --st.level;
            if (Len(prev) > 1) {
                const int mark = InStr(4, prev, kOpenMark);
                if (mark >= 4)
                    prev = QString(kChr2) + QStringLiteral("</") + Mid(prev, 3, mark - 3);
                if (l.contains(prev)) {
                    replaceLastBreak(out, QString());
                    st.kind = -1;
                }
            }
        } else if (Len(prev) > 1) {
            // After a span opener whose ">" has arrived, a short line of plain text (under 40
            // characters, with no ";", "=" or "<") is joined with a blank. A line ending an
            // opener's attributes (a ">" but no "<") is joined too and gives prev its ">".
            if (prev.contains(u'>') && prev.contains(QLatin1String("<span/+\\"), Qt::CaseInsensitive) && Len(l) < 40
                && !l.contains(u';') && !l.contains(u'=') && !l.contains(u'<')) {
                replaceLastBreak(out, QStringLiteral(" "));
                st.kind = -1;
            } else if (!prev.contains(u'>') && l.contains(u'>') && !l.contains(u'<')) {
                replaceLastBreak(out, QStringLiteral(" "));
                prev += QLatin1Char('>');
                st.kind = -1;
            }
            // Any other text line ends the joining.
            if (st.kind != -1)
                prev.clear();
        }
        // step takes the line's kind before markOpeners may set it to 0. An opener raises the
        // level for the lines after it; a joined line changes nothing.
        st.step = st.kind;
        if (st.kind >= 0)
            l = indent(st.level) + l;
        // setOffClosers runs first. It leaves a ">" before a "/" alone, so the p and br shapes
        // that markOpeners looks for survive.
        l = setOffClosers(l);
        markOpeners(l, st);
        breakLine(out, l, st);
        out += l + vbCrLf;
        if (st.step >= 0)
            st.level += st.step;
    }

    // Punctuation is then set off across the whole text: "=", ";" and both quote signs each
    // between an open and a close mark, opening brackets followed by an open mark, and closing
    // brackets preceded by a close mark.
    const std::pair<const char *, const char *> punctuation[] = {
        {"=", "/+\\=/-\\"}, {";", "/+\\;/-\\"}, {"\"", "/+\\\"/-\\"}, {"'", "/+\\'/-\\"}, {"(", "(/+\\"},
        {")", "/-\\)"},     {"{", "{/+\\"},     {"}", "/-\\}"},         {"[", "[/+\\"},   {"]", "/-\\]"},
    };
    for (const auto &[from, to] : punctuation)
        out.replace(QLatin1String(from), QLatin1String(to));
    return out;
}

namespace {

// Extensions of pictures and other documents; together with kPageExts they are the ones reported
// when missing. Only the last 4 characters are compared, so ".jpeg" names match through "JPEG".
const QString kPictureExts = QStringLiteral(".PIC.ICO.BMP.JPG.CUR.GIF.MOV.AVI.PNG.ZIP.DOC.MP4.ODS.MP3.ASX.CDA.DTS.EXE.PDF"
                                            ".DOT.XLS.XLT.RAR.ARJ.WMA.WAV.HLP.CHM.MPE.MPG.WMV.MID.MDB.PPS.OCX.DLL.MPP.M4A.JPEG");
const QString kPageExts = QStringLiteral(".HTM.HTML.ASP.XML");

bool isFile(const QString &path)
{
    return QFileInfo(ProgramFolder::nativePath(path)).isFile();
}

QString folderOf(const QString &path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : path.left(slash + 1);
}

void addItem(QString &list, const QString &item)
{
    if (!(vbCrLf + list).contains(vbCrLf + item + vbCrLf))
        list += item + vbCrLf;
}

bool holdsAny(const QString &s, const QString &chars, bool lineBreaks)
{
    for (QChar c : s)
        if (chars.contains(c) || (lineBreaks && (c == u'\r' || c == u'\n')))
            return true;
    return false;
}

// Scans one page; answers its FILES list ("" when the page was not scanned).
QString scanPage(const QString &source, bool isText, const QString &basePath)
{
    QString text, path, folder;
    if (isText) {
        text = source;
        path = basePath;
        folder = folderOf(basePath);
    } else {
        if (!isFile(source))
            return QString();
        path = source;
        text = textfiles::GetFileText(ProgramFolder::nativePath(source));
        if (!textutils::IsHtmlText(text))
            return QString();
        folder = folderOf(source);
    }
    QString files, pics, mails, links, errs;
    const QString before = QStringLiteral("(){}<>[],;+-?@*?`~|!");
    const QString after = QStringLiteral("(){}<>[],; +-?:@*?`~|!\t\r\n");
    int dot = 0; // the next "." is found once for every "=" before it
    // Each "=" may begin a file reference. The first "." after it must lie within 100 characters,
    // and the text from after the "=" to about 150 characters past the dot is taken, with its
    // quotes removed.
    for (int eq = InStr(text, QStringLiteral("=")); eq > 0; eq = InStr(eq + 1, text, QStringLiteral("="))) {
        if (dot < eq)
            dot = InStr(eq, text, QStringLiteral("."));
        if (dot == 0)
            break;
        if (dot - eq >= 100)
            continue;
        QString s = Mid(text, eq + 1, dot - eq + 150);
        s.remove(u'"');
        s.remove(u'\'');
        const int d = InStr(s, QStringLiteral("."));
        const int e = InStr(s, QStringLiteral("="));
        // An "=" before the dot means the dot belongs to a later attribute, so this "=" is
        // skipped; otherwise the text stops before that "=".
        if (e > 0) {
            if (e < d)
                continue;
            s = Left(s, e - 1);
        }
        s.replace(u'\t', u' ');
        // The name before the dot may hold no bracket, operator or line break, and it ends at the
        // first such character or blank after the dot. Example: src="pics/a.gif"> gives
        // "pics/a.gif".
        if (holdsAny(Left(s, d - 1), before, true))
            continue;
        for (int i = d; i < s.size(); ++i) {
            if (after.contains(s.at(i))) {
                s.truncate(i);
                break;
            }
        }
        if (s.contains(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
            addItem(mails, s);
        } else if (s.contains(QLatin1String("http:"), Qt::CaseInsensitive)) {
            addItem(links, s);
        } else if (Len(s) >= 2) {
            if (s.startsWith(QLatin1String("./")))
                s = s.mid(2);
            QString full = folder + s;
            bool exists;
            // In a page given as text with no base folder, names are not checked on disk and are
            // listed as they stand.
            if (isText && folder.isEmpty()) {
                full = s;
                exists = true;
            } else {
                exists = isFile(full);
            }
            const QString ext = UCase(Right(full, 4));
            // A missing file is reported only when it has one of the known extensions; an existing
            // file goes to the pictures list or the files list.
            if (!exists) {
                if (InStr(kPictureExts + kPageExts, ext) > 0)
                    addItem(errs, full);
            } else if (InStr(kPictureExts, ext) > 0) {
                addItem(pics, full);
            } else {
                addItem(files, full);
            }
        }
    }
    QString section = files;
    if (!pics.isEmpty())
        section += QStringLiteral("/+\\ - Pictures and others:/-\\") + vbCrLf + pics;
    if (!mails.isEmpty())
        section += QStringLiteral("/+\\ - Reffered E-Mails:/-\\") + vbCrLf + mails;
    if (!links.isEmpty())
        section += QStringLiteral("/+\\ - Links:/-\\") + vbCrLf + links;
    if (!errs.isEmpty())
        section += QStringLiteral("/+\\/+\\/+\\ - Error files:/-\\/-\\/-\\") + vbCrLf + errs;
    // Only a page with something to report gets its ":: File - " heading, which GetHTMLFiles also
    // uses to tell which pages were already scanned.
    if (!section.isEmpty())
        ChooserListText += vbCrLf + QStringLiteral(":: File - ") + path + vbCrLf + QStringLiteral("{") + vbCrLf + section
            + QStringLiteral("}") + vbCrLf;
    // Only the plain files list is returned; these are the pages GetHTMLFiles follows.
    return files;
}

} // namespace

void clFunc::GetHTMLFiles(const QString &source, bool isText, const QString &basePath) const
{
    const QString files = scanPage(source, isText, basePath);
    // Text given directly is scanned alone; its references are not followed.
    if (isText)
        return;
    // Pages are followed depth first, in the order they are referred to; a work list instead of recursion keeps
    // long chains of pages off the call stack.
    QStringList pending;
    const auto pushChildren = [&pending](const QString &list) {
        QStringList children;
        for (const QString &entry : Split(list, vbCrLf)) {
            // Reading stops at a section heading, and pictures and other documents are not scanned
            // as pages.
            if (entry.contains(kOpenMark))
                break;
            if (!entry.isEmpty() && InStr(kPictureExts, UCase(Right(entry, 4))) == 0)
                children << entry;
        }
        // Children are pushed last first, so takeLast hands out the first reference first.
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending << *it;
    };
    pushChildren(files);
    while (!pending.isEmpty()) {
        const QString entry = pending.takeLast();
        // A page that already has its heading is not scanned again, which also ends loops of
        // references. A page with nothing to report has no heading, but it also has no children to
        // follow.
        if (ChooserListText.contains(vbCrLf + QStringLiteral(":: File - ") + entry + vbCrLf, Qt::CaseInsensitive))
            continue;
        pushChildren(scanPage(entry, false, QString()));
    }
}

} // namespace RURereza
