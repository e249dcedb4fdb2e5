/*
 * Keeps the lines in two parallel vectors, text and state word, indexed directly by line number,
 * with slot 0 held as a placeholder so that count() is the size minus one. Each primitive checks
 * its bounds, changes both vectors in step and then emits one signal naming the line or range it
 * touched.
 */
#include "controls/editor/LineStore.h"

namespace editor {

LineStore::LineStore(QObject *parent)
    : QObject(parent)
{
}

QString LineStore::text(int line) const
{
    return isLine(line) ? m_text[size_t(line)] : QString();
}

qint32 LineStore::state(int line) const
{
    return isLine(line) ? m_state[size_t(line)] : 0;
}

void LineStore::clear()
{
    // Back to the lone slot 0 rather than empty vectors, so count() becomes 0 and never -1.
    m_text.assign(1, QString());
    m_state.assign(1, 0);
    emit cleared();
}

void LineStore::append(const QString &text, qint32 state)
{
    m_text.push_back(text);
    m_state.push_back(state);
    emit linesInserted(count(), 1);
}

void LineStore::setText(int line, const QString &text)
{
    if (!isLine(line))
        return;
    m_text[size_t(line)] = text;
    emit textChanged(line);
}

void LineStore::setState(int line, qint32 state)
{
    if (!isLine(line))
        return;
    m_state[size_t(line)] = state;
    emit stateChanged(line);
}

void LineStore::insertLines(int after, const std::vector<QString> &texts, const std::vector<qint32> &states)
{
    if (after < 0 || after > count() || texts.empty())
        return;
    std::vector<qint32> st(states);
    // The states are padded with 0 or cut to the number of texts, so both vectors keep the same
    // length.
    st.resize(texts.size(), 0);
    m_text.insert(m_text.begin() + after + 1, texts.begin(), texts.end());
    m_state.insert(m_state.begin() + after + 1, st.begin(), st.end());
    emit linesInserted(after + 1, int(texts.size()));
}

void LineStore::removeLines(int first, int n)
{
    if (!isLine(first) || n <= 0)
        return;
    // Clamped to the lines that exist: with 10 lines, removeLines(8, 5) removes 3.
    n = std::min(n, count() - first + 1);
    m_text.erase(m_text.begin() + first, m_text.begin() + first + n);
    m_state.erase(m_state.begin() + first, m_state.begin() + first + n);
    emit linesRemoved(first, n);
}

void LineStore::reserve(int lines)
{
    // One more than asked, for slot 0.
    m_text.reserve(size_t(lines) + 1);
    m_state.reserve(size_t(lines) + 1);
}

} // namespace editor
