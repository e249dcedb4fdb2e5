// Where the label records of a translated code text stand, so that a jump finds its target without reading
// the code again. Built once for a code text (one pass); a look-up is a hash probe and a binary search.
#pragma once
#include <QHash>
#include <QString>
#include <QVector>

namespace orvane::script {

class LabelIndex {
public:
    // A target the index answers exactly: character 1, a label without colon or character 1, a colon.
    static bool Indexed(const QString &target);

    bool built() const { return m_built; }
    void clear();
    // Records every character 1 of the text with the text up to the next colon (the label records).
    void build(const QString &code);
    // The first position at or after from where the target stands in the text, or -1.
    qsizetype find(const QString &target, qsizetype from) const;

    // Labels longer than this are searched as text.
    static constexpr qsizetype MaxLabel = 256;

private:
    QHash<QString, QVector<qsizetype>> m_at;
    bool m_built = false;
};

} // namespace orvane::script
