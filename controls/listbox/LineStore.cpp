/*
 * Keeps the lines' stored texts and their flag words in two lists of the same length, each with an
 * unused element 0, so line numbers run from 1. Every accessor checks the index first, and writes
 * outside 1..count are dropped without notice. Level marks, hiding and selection live in the flag
 * words. The walks and the selection reads test those bits, and relevel shifts only the level
 * bits.
 */
#include "controls/listbox/LineStore.h"

#include <algorithm>

namespace listbox {

namespace {
// PlainText turns this run back into a tab. That happens after the character removals, which do
// not touch its characters.
const QString ExpandedTab = QStringLiteral("  \x05  ");
} // namespace

int StoredWord(int newLineWord)
{
    // 5 stays 5; -3 becomes 203; -60 becomes 260, which sets bit 8.
    return newLineWord >= 0 ? newLineWord : 200 - newLineWord;
}

int ClampLevel(int level)
{
    // MinLevel is -396, which StoredWord turns into 596, and MaxLevel is 596, so either limit
    // stays just below 597.
    return std::clamp(level, MinLevel, MaxLevel);
}

LineStore::LineStore()
{
    // Puts the placeholder element 0 in place, so count starts at 0.
    clear();
}

QString LineStore::line(int i) const
{
    return contains(i) ? m_text.at(i) : QString();
}

int LineStore::word(int i) const
{
    // Unlike line, index 0 is read; its word stays 0 because no write can reach element 0.
    return i >= 0 && i < m_word.size() ? m_word.at(i) : 0;
}

void LineStore::setLine(int i, const QString &text)
{
    if (contains(i))
        m_text[i] = text;
}

void LineStore::setWord(int i, int word)
{
    if (contains(i))
        m_word[i] = word;
}

void LineStore::append(const QString &text, int word)
{
    // Both lists grow together, so a line's text and its word keep the same index.
    m_text.append(text);
    m_word.append(word);
}

void LineStore::removeAt(int i)
{
    if (!contains(i))
        return;
    m_text.removeAt(i);
    m_word.removeAt(i);
}

void LineStore::clear()
{
    m_text = {QString()};
    m_word = {0};
}

void LineStore::reserve(int lines)
{
    // One more slot than the line count, for element 0.
    m_text.reserve(lines + 1);
    m_word.reserve(lines + 1);
}

QString PlainText(const QString &stored)
{
    QString s = stored;
    s.remove(OpenMark);
    s.remove(CloseMark);
    s.remove(QChar(2));
    s.remove(QChar(3));
    s.remove(QChar(6));
    s.replace(ExpandedTab, QStringLiteral("\t"));
    return s;
}

int EndLevel(const QString &stored, int level)
{
    // Marks cannot overlap one another, so a left-to-right count is the row split's level walk.
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = stored.indexOf(u'/', from);
        // A mark takes three characters, so a "/" among the last two cannot start one, and neither
        // can any later "/".
        if (p < 0 || p + 2 >= stored.size())
            return level;
        const QChar mid = stored.at(p + 1);
        if (stored.at(p + 2) == u'\\' && (mid == u'+' || mid == u'-')) {
            // Level 2 with "If a/+\" ends at 3; "/+/" is no mark, and the walk goes on one
            // character later.
            level += mid == u'+' ? 1 : -1;
            from = p + 3;
        } else {
            from = p + 1;
        }
    }
}

QString LineStore::plainText(int i) const
{
    return contains(i) ? PlainText(m_text.at(i)) : QString();
}

int LineStore::nextVisible(int i) const
{
    const int n = count();
    // A negative i starts past the last line, so the result is count + 1 at once; the same happens
    // for any i at or past count.
    if (i < 0)
        i = n;
    for (int j = i + 1; j <= n; ++j) {
        if (!IsWalkHidden(m_word.at(j)))
            return j;
    }
    return n + 1;
}

int LineStore::prevVisible(int i) const
{
    int j = i - 1;
    if (j > count())
        return 1;
    for (; j >= 1; --j) {
        if (!IsWalkHidden(m_word.at(j)))
            return j;
    }
    return 0;
}

QString LineStore::text() const
{
    const int n = count();
    QString out;
    qsizetype size = 0;
    for (int i = 1; i <= n; ++i)
        size += m_text.at(i).size() + 2;
    out.reserve(size);
    for (int i = 1; i <= n; ++i) {
        out += PlainText(m_text.at(i));
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString LineStore::colorValue(int index) const
{
    if (index < 0 || index > count())
        return QString();
    const QString &s = m_text.at(index);
    qsizetype p = 0;
    // Leading blanks, tabs and character 2 are passed over before looking for an opening mark. A
    // word with level 3 on "  /+\If" gives "4".
    while (p < s.size() && (s.at(p) == u' ' || s.at(p) == u'\t' || s.at(p) == QChar(2)))
        ++p;
    const int opens = QStringView(s).mid(p).startsWith(OpenMark) ? 1 : 0;
    return QString::number((m_word.at(index) & LevelMask) + opens);
}

QString LineStore::selectedValue(bool bNum, int currentLine) const
{
    QString out;
    bool any = false;
    for (int i = 1; i <= count(); ++i) {
        if (m_word.at(i) & SelectedFlag) {
            any = true;
            out += bNum ? QString::number(i) : PlainText(m_text.at(i));
            out += QStringLiteral("\r\n");
        }
    }
    // With nothing selected, a current line outside the store gives "".
    return any ? out : plainText(currentLine);
}

bool LineStore::anySelected() const
{
    for (int i = 1; i <= count(); ++i) {
        if (m_word.at(i) & SelectedFlag)
            return true;
    }
    return false;
}

void LineStore::clearSelection()
{
    for (int i = 1; i <= count(); ++i)
        m_word[i] &= KeepBelowSelected;
}

void LineStore::relevel(int from, int delta)
{
    for (int i = std::max(from, 1); i <= count(); ++i) {
        const int code = ClampLevel((m_word.at(i) & LevelMask) + delta);
        // ~0x3FF also clears bit 8, which the level mask leaves out. Level 5 with delta -8 becomes
        // -3 and is stored as 203; the hidden and selected bits stay.
        m_word[i] = (m_word.at(i) & ~0x3FF) | StoredWord(code);
    }
}

} // namespace listbox
