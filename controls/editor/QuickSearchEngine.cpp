/*
 * Parses the find text, answers it and searches the lines, in that order. SearchQuery::parse
 * uppercases the text and splits off a " && " or " || " pair; answer may replace the key, and
 * finish must run before the search to set the assignment and EXEC flags. RunQuickSearch reads
 * each line through SearchLines callbacks and lists hits with their line numbers. The caret and
 * menu lines are prefixed. In logical mode it also lists the caret line and procedure headings,
 * then drops headings that no hit follows.
 */
#include "controls/editor/QuickSearchEngine.h"

#include "platform/text/TextHelpers.h"

using namespace vb;

namespace editor {

namespace {

// Both prefixes start with the four characters the pruning step tests for, so these entries are
// never dropped there.
const QString CaretPrefix = QStringLiteral("<->  ");
const QString MenuPrefix = QStringLiteral("(-)  ");

bool isSeparator(QChar c)
{
    static const QString set = QStringLiteral("\t ,:+-=/\\'\"*&!#()[];<>%^&?|.");
    return set.contains(c);
}

bool isHeading(const QString &storedUpper)
{
    // A heading is recognised in the stored text by the keyword directly followed by Chr(5).
    return storedUpper.contains(QStringLiteral("PROCEDURE") + QChar(5))
        || storedUpper.contains(QStringLiteral("FUNCTION") + QChar(5));
}

} // namespace

SearchQuery SearchQuery::parse(const QString &findText, bool logical)
{
    SearchQuery q;
    q.mode = logical ? 1 : 0;
    q.s = UCase(findText);
    // Any key contained in this string, such as "/P" or "\F", selects mode 2.
    if (QStringLiteral("/P/F\\P\\F").contains(q.s))
        q.mode = 2;
    if (!q.s.isEmpty()) {
        int p = InStr(q.s, QStringLiteral(" && "));
        // An operator must stand at position 2 or later, so the left side is never empty. "A && B"
        // gives left "A" and right "B".
        if (p < 2)
            p = InStr(q.s, QStringLiteral(" || "));
        if (p > 1) {
            q.hasOperator = true;
            q.orMode = Mid(q.s, p, 4) == QLatin1String(" || ");
            q.left = Left(q.s, p - 1);
            q.right = Mid(q.s, p + 4);
        }
    }
    return q;
}

void SearchQuery::answer(const QString &text)
{
    s = UCase(text);
    hasOperator = false;
}

void SearchQuery::finish()
{
    if (hasOperator)
        return;
    // "X=" searches for "X" on lines that also contain "="; a "*" keeps the "=" as text.
    if (s.endsWith(QLatin1Char('=')) && !s.contains(QLatin1Char('*'))) {
        s.chop(1);
        assignment = true;
    }
    execute = s == QLatin1String("EXEC ");
}

int WholeWordAt(const QString &text, const QString &word)
{
    if (word.isEmpty())
        return 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(word, from);
        if (at < 0)
            return 0;
        const qsizetype after = at + word.size();
        // A word needs a separator or the text's edge on both sides; otherwise the search resumes
        // one character further on. The result is 1-based.
        const bool before = at == 0 || isSeparator(text.at(at - 1));
        const bool follow = after >= text.size() || isSeparator(text.at(after));
        if (before && follow)
            return int(at) + 1;
        from = at + 1;
    }
}

std::vector<SearchEntry> RunQuickSearch(const SearchQuery &q, const SearchLines &lines, int curLine, int menuLine,
                                        bool wholeWord)
{
    std::vector<SearchEntry> out;
    const QString &key = q.hasOperator ? q.left : q.s;
    for (int k = 1; k <= lines.count; ++k) {
        if (lines.hidden && lines.hidden(k))
            continue;
        const QString text = lines.plain(k);
        const QString u = UCase(text);
        int hit = 0;
        // "::" always hits the caret line.
        if (q.s == QLatin1String("::") && k == curLine)
            hit = 1;
        if (!q.hasOperator) {
            if (hit == 0)
                hit = InStr(u, q.s);
            if (q.execute && hit == 0)
                hit = InStr(u, QStringLiteral("EXECUTE "));
            if (q.assignment && hit > 0 && !u.contains(QLatin1Char('=')))
                hit = 0;
        } else if (hit == 0) {
            hit = InStr(u, q.left);
            // AND: after a left hit, the right side decides. OR: only after a left miss is the
            // right side tried.
            if ((hit > 0) != q.orMode)
                hit = InStr(u, q.right);
        }
        // The whole-word test checks only the key, which with an operator is the left side.
        if (hit > 0 && wholeWord && WholeWordAt(u, key) == 0)
            hit = 0;
        bool listed = hit > 0;
        if (!listed && q.mode >= 1)
            listed = k == curLine || isHeading(UCase(lines.stored(k)));
        if (!listed)
            continue;
        QString entry = text;
        if (k == curLine)
            entry = CaretPrefix + entry;
        else if (k == menuLine)
            entry = MenuPrefix + entry;
        out.push_back({entry, k});
    }

    // Logical search: a heading stays only when a hit follows it before the next heading.
    if (q.mode == 1 && !out.empty() && !key.startsWith(QLatin1Char('/')) && !key.startsWith(QLatin1Char('\\'))) {
        std::vector<SearchEntry> kept;
        kept.reserve(out.size());
        bool belowWasContext = true; // the last entry counts as followed by context
        for (auto it = out.rbegin(); it != out.rend(); ++it) {
            const bool context = !UCase(it->text).contains(key);
            const bool pinned = it->text.startsWith(QStringLiteral("<-> ")) || it->text.startsWith(QStringLiteral("(-) "));
            if (!(context && belowWasContext && !pinned))
                kept.push_back(*it);
            belowWasContext = context;
        }
        out.assign(kept.rbegin(), kept.rend());
    }
    return out;
}

} // namespace editor
