/*
 * Re-spells the keywords of an SQL text and, for Oracle, adds blanks, all in a single
 * left-to-right scan. KeywordMap turns a keyword file into case-folded lookup keys. GapText holds
 * the text while it is being edited, with a movable gap so that inserts near the scan point stay
 * cheap. SetKeywordCase runs a small state machine that skips comments and quoted strings. At each
 * separator it looks up the word that ends there, copies the map's spelling over the word's
 * letters, then hands the word to VbToSql, whose replacement text is scanned again. The three
 * variants differ only in their separators, type words and two flags.
 */
#include "workbench/objedit/KeywordCase.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <vector>

namespace objedit {

namespace {

QSet<QString> wordSet(const QString &list)
{
    // Empty items are skipped, so the leading and trailing "|" add no empty word.
    const QStringList items = list.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    return QSet<QString>(items.begin(), items.end());
}

// The text under the scan with a gap at the last edit: the scan edits close to where it reads, so blanks
// inserted all through a long text cost the distance the gap moves, not a copy of the whole text each time.
class GapText {
public:
    // The gap starts empty at the front, so the buffer initially holds the text exactly.
    explicit GapText(const QString &text) : m_buf(text.begin(), text.end()) {}
    int size() const { return int(m_buf.size()) - m_gapLen; }
    // 1-based; a null character outside the text.
    QChar at(int p) const
    {
        if (p < 1 || p > size())
            return QChar();
        const int k = p - 1;
        // Positions at or behind the gap start are shifted by the gap length to reach the stored
        // character.
        return m_buf[k < m_gapStart ? k : k + m_gapLen];
    }
    void set(int p, QChar c)
    {
        const int k = p - 1;
        // Unlike at, set has no range check, so p must lie in 1..size().
        m_buf[k < m_gapStart ? k : k + m_gapLen] = c;
    }
    QString mid(int p, int n) const
    {
        QString s;
        s.reserve(std::max(0, n));
        for (int i = 0; i < n; ++i)
            s += at(p + i);
        return s;
    }
    // Replaces n characters at p (1-based) with text.
    void replace(int p, int n, const QString &text)
    {
        // Moving the gap to p-1 puts the characters to be replaced right behind the gap.
        moveGap(p - 1);
        // For example, replacing 3 characters with "ab" widens the gap by 3 and then narrows it by
        // 2, a net growth of 1.
        m_gapLen += n; // the removed characters join the gap
        if (m_gapLen < text.size())
            grow(int(text.size()));
        for (QChar c : text)
            m_buf[m_gapStart++] = c;
        m_gapLen -= int(text.size());
    }
    QString toString() const
    {
        QString s;
        s.reserve(size());
        s.append(m_buf.data(), m_gapStart);
        // The text is the part before the gap joined with the part after it.
        s.append(m_buf.data() + m_gapStart + m_gapLen, int(m_buf.size()) - m_gapStart - m_gapLen);
        return s;
    }

private:
    // Only the characters between the old and the new gap position move, so the cost follows the
    // distance, not the text length.
    void moveGap(int to)
    {
        if (to < m_gapStart) {
            const int n = m_gapStart - to;
            std::move_backward(m_buf.begin() + to, m_buf.begin() + m_gapStart, m_buf.begin() + m_gapStart + m_gapLen);
            m_gapStart -= n;
        } else if (to > m_gapStart) {
            const int n = to - m_gapStart;
            std::move(m_buf.begin() + m_gapStart + m_gapLen, m_buf.begin() + m_gapStart + m_gapLen + n,
                      m_buf.begin() + m_gapStart);
            m_gapStart += n;
        }
    }
    void grow(int need)
    {
        // The growth is at least enough for the insert plus 64, and at least an eighth of the
        // buffer: a buffer of 800 with no gap needing 1 grows by max(65, 100) = 100.
        const int extra = std::max(need - m_gapLen + 64, int(m_buf.size() / 8));
        // New characters are inserted at the gap's end, which simply lengthens the gap.
        m_buf.insert(m_buf.begin() + m_gapStart + m_gapLen, size_t(extra), QChar());
        m_gapLen += extra;
    }

    std::vector<QChar> m_buf;
    int m_gapStart = 0;
    int m_gapLen = 0;
};

enum class State { Normal, LineComment, BlockComment, String };

bool isBlankOrBreak(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

KeywordMap::KeywordMap(const QString &fileText)
{
    // A map built from fewer than 4 characters stays empty and unusable.
    m_usable = fileText.size() >= 4;
    if (!m_usable)
        return;
    // Only CRLF splits lines, so a file broken with LF alone becomes a single entry.
    for (const QString &line : fileText.split(QStringLiteral("\r\n"))) {
        if (line.isEmpty())
            continue;
        const QString key = line.toCaseFolded();
        // Of lines that differ only in case, the first one is kept.
        if (!m_lines.contains(key))
            m_lines.insert(key, line);
    }
}

QString KeywordMap::spelling(const QString &token) const
{
    // A token that is not found gives a null string, which SetKeywordCase tests with isNull.
    const auto it = m_lines.constFind(token.toCaseFolded());
    return it == m_lines.constEnd() ? QString() : *it;
}

const KeywordCaseVariant &EditorKeywordCase()
{
    static const KeywordCaseVariant v{
        QStringLiteral(": /\\()+-<>=*,|"),
        wordSet(QStringLiteral("|NULL|OUTPUT|OUT|TIMESTAMP|REAL|NUMERIC|VARBINARY|SMALLINT|SMALLMONEY|SMALLDATETIME"
                               "|BINARY|DECIMAL|NCHAR|CHAR|FLOAT|INT|VARCHAR|DATETIME|MONEY|TINYINT|NVARCHAR|")),
        true, true, &EditorVbFunctions()};
    return v;
}

const KeywordCaseVariant &GridKeywordCase()
{
    static const KeywordCaseVariant v{
        QStringLiteral(": /\\()+-<>=*,"),
        wordSet(QStringLiteral("|NULL|SMALLINT|SMALLMONEY|OUTPUT|OUT|TIMESTAMP|REAL|NUMERIC|VARBINARY|BINARY|DECIMAL"
                               "|NCHAR|CHAR|FLOAT|INT|VARCHAR|NVARCHAR|DATETIME|SMALLDATETIME|MONEY|TINYINT|")),
        false, true, &GridVbFunctions()};
    return v;
}

const KeywordCaseVariant &LibraryGridKeywordCase()
{
    // The library grid turns off both flags and has fewer type words.
    static const KeywordCaseVariant v{
        QStringLiteral(": /\\()+-<>=*,"),
        wordSet(QStringLiteral("|NULL|OUTPUT|OUT|TIMESTAMP|REAL|NUMERIC|VARBINARY|BINARY|DECIMAL|CHAR|FLOAT|INT"
                               "|VARCHAR|DATETIME|MONEY|TINYINT|")),
        false, false, &GridVbFunctions()};
    return v;
}

QString SetKeywordCase(const QString &text, const KeywordMap &map, const KeywordCaseVariant &variant, bool oracle)
{
    if (!map.usable())
        return text;
    // Two blanks are appended (a blank is a separator in every variant), so the last word is ended
    // and looks ahead at i+1 and i+2 stay inside the text; trailing blanks are cut again at the
    // end.
    GapText t(text + QStringLiteral("  "));
    // Only an empty text has fewer than 3 characters here, and it comes back unchanged.
    if (t.size() < 3)
        return text;
    static const QString operators = QStringLiteral("+-*/\\,=<>");
    auto isSep = [&](QChar c) { return c == u'\r' || c == u'\n' || c == u'\t' || variant.separators.contains(c); };
    // VbToSql reads the live buffer through this view, so it sees every edit made so far.
    const std::function<QChar(int)> charAt = [&t](int p) { return t.at(p); };
    State state = State::Normal;
    QChar quote;
    int start = 0;
    int i = 1;
    // The size is read again on every pass because inserts and replacements change it; the last
    // appended blank is never examined.
    while (i < t.size()) {
        const QChar c = t.at(i);
        if (state != State::Normal) {
            // The closing character is consumed with the comment or string, so a doubled quote
            // closes the string and at once opens a new one.
            if ((state == State::LineComment && (c == u'\r' || c == u'\n'))
                || (state == State::BlockComment && c == u'*' && t.at(i + 1) == u'/')
                || (state == State::String && c == quote))
                state = State::Normal;
            ++i;
            continue;
        }
        if (c == u'-' && t.at(i + 1) == u'-') {
            state = State::LineComment;
        } else if (c == u'/' && t.at(i + 1) == u'*') {
            state = State::BlockComment;
        } else if (c == u'\'' || c == u'"') {
            state = State::String;
            quote = c;
        } else if (!isSep(c)) {
            // Word characters only extend the pending word; a text that starts with one starts its
            // first word at position 1.
            if (i == 1)
                start = 1;
        } else if (start == 0) {
            // A text that begins with separators: the first word starts after them.
            start = i + 1;
        } else {
            // The separator ends the pending word.
            if (variant.oracleSpacing && oracle) {
                // "a,b" becomes "a, b"; the scan then moves onto the inserted blank, which ends
                // the pending word on the next pass.
                if (c == u',' && !isBlankOrBreak(t.at(i + 1))) {
                    t.replace(i + 1, 0, QStringLiteral(" "));
                    ++i;
                    continue;
                }
                // "x:=1" becomes "x := 1": a blank goes after "=" and one before ":", and i ends
                // on "=", where the pending word is handled.
                if (c == u':' && t.at(i + 1) == u'=') {
                    if (t.at(i + 2) != u' ')
                        t.replace(i + 2, 0, QStringLiteral(" "));
                    if (i > 1 && t.at(i - 1) != u' ') {
                        t.replace(i, 0, QStringLiteral(" "));
                        ++i;
                    }
                    ++i;
                    continue;
                }
            }
            const int n = i - start;
            int tokenLen = n;
            // Before "(" the token carries the "(" as well, though at most n letters are ever
            // copied back.
            if (c == u'(') {
                tokenLen = n + 1;
            } else {
                // j starts at i, so when the separator is itself an operator (such as ",", "=" or
                // "+"), o is that separator.
                int j = i;
                while (j <= t.size() && isBlankOrBreak(t.at(j)))
                    ++j;
                const QChar o = t.at(j);
                bool isOperator = !o.isNull() && operators.contains(o);
                if (isOperator) {
                    if (variant.commentIsNoOperator && o == u'/' && t.at(j + 1) == u'*')
                        isOperator = false;
                    else if (o == u'*' && t.at(j - 1) == u' ')
                        isOperator = false;
                    else if (o == u'-' && t.at(j + 1) == u'-')
                        isOperator = false;
                }
                // The token then gets one extra character, the separator at i, so "END," is looked
                // up as "END,"; type words before a comma are looked up bare, e.g. "INT".
                if (isOperator && !(c == u',' && variant.typeWords.contains(t.mid(start, n).trimmed().toUpper())))
                    tokenLen = n + 1;
            }
            const QString token = t.mid(start, tokenLen);
            if (n > 0) {
                const QString spelt = map.spelling(token);
                if (!spelt.isNull()) {
                    // Only the first n characters are overwritten, so the text length never
                    // changes here.
                    for (int k = 0; k < n && k < spelt.size(); ++k)
                        t.set(start + k, spelt.at(k));
                }
            }
            // VbToSql is called at every separator, even when the pending word is empty.
            const VbCall call = VbToSql(token, charAt, start, oracle, *variant.vb);
            if (call.replacement.size() >= 2) {
                t.replace(start, call.length, call.replacement);
                // Because start stays the same, the translated text is re-spelt and checked again
                // by VbToSql.
                i = start; // the translation is scanned as well
                continue;
            }
            start = i + 1;
        }
        ++i;
    }
    QString out = t.toString();
    qsizetype end = out.size();
    // This cuts every trailing blank, the original text's own included.
    while (end > 0 && out.at(end - 1) == u' ')
        --end;
    out.truncate(end);
    return out;
}

KeywordMap LoadKeywords(bool oracle)
{
    const QString path = ProgramFolder::file(oracle ? QStringLiteral("Settings/KeywordsOra.txt")
                                                     : QStringLiteral("Settings/Keywords.txt"));
    return KeywordMap(textfiles::GetFileText(path));
}

} // namespace objedit
