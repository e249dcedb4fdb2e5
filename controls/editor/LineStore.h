// The editor's lines: the stored text of each line (with colour marks) and its state word, 1-based
// (slot 0 unused). Every change goes through the primitives below, which signal what changed, so that undo,
// repainting and a host's dirty state can listen.
#pragma once
#include <QObject>
#include <QString>
#include <vector>

namespace editor {

class LineStore : public QObject {
    Q_OBJECT
public:
    explicit LineStore(QObject *parent = nullptr);

    int count() const { return int(m_text.size()) - 1; }
    bool isLine(int line) const { return line >= 1 && line <= count(); }
    // Empty string / 0 outside 1..count().
    QString text(int line) const;
    qint32 state(int line) const;
    // The lexer state at the start of the line: the state word AND 0x2FF.
    qint32 kind(int line) const { return state(line) & 0x2FF; }
    bool isMarked(int line) const { return (state(line) & 0x100000) != 0; }
    // A line hidden by folding: 597 <= word < 0x40000.
    bool isHidden(int line) const
    {
        const qint32 s = state(line);
        return s >= 597 && s < 0x40000;
    }

    // Primitives. Line numbers outside the store are ignored.
    void clear();
    void append(const QString &text, qint32 state);
    void setText(int line, const QString &text);
    void setState(int line, qint32 state);
    // Inserts lines after line `after` (0 = at the top); texts and states are taken pairwise, a missing state is 0.
    void insertLines(int after, const std::vector<QString> &texts, const std::vector<qint32> &states = {});
    void removeLines(int first, int n);
    void reserve(int lines);

signals:
    void cleared();
    void linesInserted(int first, int n);
    void linesRemoved(int first, int n);
    void textChanged(int line);
    void stateChanged(int line);

private:
    std::vector<QString> m_text{QString()};
    std::vector<qint32> m_state{0};
};

} // namespace editor
