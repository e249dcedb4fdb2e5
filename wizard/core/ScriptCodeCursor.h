// Code text consumed from the front, with text put back in front of it: translated statements and SUB bodies.
// Consumed room at the front is reused, so neither consuming nor putting back copies the whole code.
#pragma once
#include <QString>
#include <algorithm>

namespace orvane::script {

struct CodeCursor {
    QString buf;
    qsizetype pos = 0;

    qsizetype size() const { return buf.size() - pos; }
    bool atEnd() const { return pos >= buf.size(); }
    QChar at(qsizetype i) const { return buf.at(pos + i); }
    void advance(qsizetype n) { pos = std::min(buf.size(), pos + n); }
    QString mid(qsizetype i, qsizetype n) const { return buf.mid(pos + i, n); }
    qsizetype indexOf(const QString &s, qsizetype from = 0) const
    {
        const qsizetype p = buf.indexOf(s, pos + from);
        return p < 0 ? -1 : p - pos;
    }
    QString rest() const { return buf.mid(pos); }
    void reset(const QString &text)
    {
        buf = text;
        pos = 0;
    }
    void pushFront(const QString &text)
    {
        if (text.size() <= pos) {
            pos -= text.size();
            buf.replace(pos, text.size(), text);
            return;
        }
        const qsizetype gap = std::max<qsizetype>(256, size());
        buf = QString(gap, QLatin1Char(' ')) + text + buf.mid(pos);
        pos = gap;
    }
};

} // namespace orvane::script
