// Cumulative text advances in one font. A line is measured piece by piece as it is drawn, each piece from the pen
// position the pieces before it left, so that a long line with many coloured runs costs one pass over its text
// instead of measuring the printed prefix again after every run. The results agree with measuring the whole
// prefix at once (QFontMetrics), tabs included: a tab moves the pen to the next tab stop counted from x = 0.
#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QStringView>
#include <array>

namespace editor {

class TextAdvance {
public:
    explicit TextAdvance(const QFont &font);

    const QFont &font() const { return m_font; }
    // Pixels (fractional) by which `text` moves a pen that starts at pen position x.
    double advance(QStringView text, double x) const;
    // Walks `text` from pen position x; returns how many characters end at or before `limit` (a surrogate pair
    // counts as one step) and leaves the pen position after them in `pen`.
    qsizetype fitting(QStringView text, double x, double limit, double &pen) const;

private:
    bool simple(QChar c) const { return m_asciiExact && c.unicode() >= 0x20 && c.unicode() < 0x7F; }
    double tabStop(double x) const;
    double shaped(QStringView text) const;

    QFont m_font;
    QFontMetricsF m_fm;
    std::array<double, 128> m_ascii{};
    bool m_asciiExact = false; // per-character sums equal the shaped width (no kerning between ASCII letters)
    double m_tab = 80;
};

} // namespace editor
