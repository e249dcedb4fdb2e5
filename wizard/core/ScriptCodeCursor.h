// Code text consumed from the front, with text put back in front of it: translated statements and SUB bodies.
// What is put back lives in a front buffer of its own whose consumed room is reused; the text the cursor was
// reset to is never copied or changed, so positions found once in it stay good for the whole call.
#pragma once
#include <QString>
#include <QStringView>
#include <algorithm>

namespace orvane::script {

class CodeCursor {
public:
    CodeCursor() = default;
    explicit CodeCursor(const QString &text) : m_tail(text) {}

    qsizetype size() const { return frontSize() + (m_tail.size() - m_tpos); }
    bool atEnd() const { return size() <= 0; }
    QChar at(qsizetype i) const
    {
        const qsizetype f = frontSize();
        return i < f ? m_front.at(m_fpos + i) : m_tail.at(m_tpos + i - f);
    }
    void advance(qsizetype n)
    {
        const qsizetype f = frontSize();
        if (n <= f) {
            m_fpos += n;
            return;
        }
        m_fpos = m_front.size();
        m_tpos = std::min(m_tail.size(), m_tpos + n - f);
    }
    QString mid(qsizetype i, qsizetype n) const
    {
        const qsizetype f = frontSize();
        if (i >= f)
            return m_tail.mid(m_tpos + i - f, n);
        if (n >= 0 && i + n <= f)
            return m_front.mid(m_fpos + i, n);
        QString out = m_front.mid(m_fpos + i);
        out += QStringView(m_tail).mid(m_tpos, n < 0 ? -1 : n - out.size());
        return out;
    }
    qsizetype indexOf(const QString &s, qsizetype from = 0) const
    {
        const qsizetype f = frontSize();
        if (from < f) {
            const qsizetype p = indexInFront(s, from);
            if (p >= 0)
                return p;
            from = f;
        }
        const qsizetype p = m_tail.indexOf(s, m_tpos + from - f);
        return p < 0 ? -1 : p - m_tpos + f;
    }
    // A match that starts in the text put back in front (it may run on into the reset text), or -1.
    qsizetype indexInFront(const QString &s, qsizetype from = 0) const
    {
        const qsizetype f = frontSize();
        if (from >= f)
            return -1;
        const qsizetype p = m_front.indexOf(s, m_fpos + from);
        if (p >= 0)
            return p - m_fpos;
        if (s.size() < 2 || m_tpos >= m_tail.size())
            return -1;
        const qsizetype k = std::min(s.size() - 1, f - from);
        QString seam = m_front.right(k);
        seam += QStringView(m_tail).mid(m_tpos, s.size() - 1);
        const qsizetype q = seam.indexOf(s);
        return q < 0 ? -1 : f - k + q;
    }
    QString rest() const
    {
        QString out = m_front.mid(m_fpos);
        out += QStringView(m_tail).mid(m_tpos);
        return out;
    }
    void reset(const QString &text)
    {
        m_tail = text;
        m_tpos = 0;
        m_fpos = m_front.size(); // the front's room is kept for what is put back later
    }
    void pushFront(const QString &text)
    {
        if (text.size() <= m_fpos) {
            m_fpos -= text.size();
            m_front.replace(m_fpos, text.size(), text);
            return;
        }
        const qsizetype gap = std::max<qsizetype>(256, frontSize());
        QString front(gap, QLatin1Char(' '));
        front += text;
        front += QStringView(m_front).mid(m_fpos);
        m_front = std::move(front);
        m_fpos = gap;
    }

    // How much of the code stands in front of the reset text, and where the code is in that text.
    qsizetype frontSize() const { return m_front.size() - m_fpos; }
    qsizetype tailPos() const { return m_tpos; }
    // Goes on at a position of the reset text; what was put back in front is dropped.
    void jumpTo(qsizetype tailPos)
    {
        m_fpos = m_front.size();
        m_tpos = std::clamp<qsizetype>(tailPos, 0, m_tail.size());
    }

private:
    QString m_front;
    qsizetype m_fpos = 0;
    QString m_tail;
    qsizetype m_tpos = 0;
};

} // namespace orvane::script
