// Shared helpers of the editor's widget tests: a shown control of a known size and pixel reading in twips.
#pragma once
#include "controls/ucEditor.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace edtest {

// Row height in twips of a fresh editor's surface (its font as the first repaint leaves it).
inline double rowHeight(ucEditor &e)
{
    return e.Surface()->TextHeight(QStringLiteral("A"));
}

// A shown editor sized so that exactly `rows` rows fit; E may be a test subclass that observes the control's hooks.
template <class E = ucEditor>
inline std::unique_ptr<E> shownEditorOf(int rows, ControlBuild build = ControlBuild::Workbench, int widthPx = 640)
{
    auto e = std::make_unique<E>(build);
    const double lh = rowHeight(*e);
    const int h = forms::TwipsToPixels(200 + lh * rows) + 1;
    e->resize(widthPx, h);
    e->show();
    QApplication::processEvents();
    EXPECT_EQ(e->State().VisibleRows, rows);
    return e;
}

inline std::unique_ptr<ucEditor> shownEditor(int rows, ControlBuild build = ControlBuild::Workbench, int widthPx = 640)
{
    return shownEditorOf<ucEditor>(rows, build, widthPx);
}

// The control's lines as plain texts.
inline QStringList linesOf(const ucEditor &e)
{
    QStringList l;
    for (int i = 1; i <= e.ListCount(); ++i)
        l << e.List(i);
    return l;
}

// Puts the caret on (line, col) with no selection.
inline void caretTo(ucEditor &e, int line, int col)
{
    e.ClearSelection();
    e.SetStrPos(line);
    e.State().CaretCol = col;
    e.PlaceCaret();
}

// Selects from (line, col) to (endLine, endCol) with the caret at the end.
inline void select(ucEditor &e, int line, int col, int endLine, int endCol)
{
    caretTo(e, endLine, endCol);
    e.State().setSelection(line, col, endLine, endCol);
}

// Runs the step of a running timer now, as its timeout would: tests drive the editor's timers instead of waiting
// for them, which races the machine's load. False when the timer was not running.
inline bool fire(QTimer *t)
{
    if (!t->isActive())
        return false;
    QMetaObject::invokeMethod(t, "timeout");
    return true;
}

inline QString numberedLines(int n, const QString &prefix = QStringLiteral("line "))
{
    QString s;
    for (int i = 1; i <= n; ++i)
        s += prefix + QString::number(i) + QStringLiteral("\r\n");
    return s;
}

inline forms::Color pixel(const forms::PictureBox *pb, double xTwips, double yTwips)
{
    return pb->Point(xTwips, yTwips);
}

// A selection colour that anti-aliased text cannot produce: no blend of a text colour with a background is this dark
// and this uneven. With the scheme's own grey, a glyph's edge pixel may happen to match it, and whether one does
// depends on the fonts the machine has.
inline constexpr forms::Color BandColour = 0x030201;

// Gives the editor the band colour as its selection colour, so that counting the band finds the selection alone.
inline void useBandColour(ucEditor &e)
{
    e.State().BackColors[6] = BandColour;
}

// How many pixels of the rectangle (twips, surface coordinates) have exactly the colour.
inline int countColour(const forms::PictureBox *pb, double x1, double y1, double x2, double y2, forms::Color c)
{
    const QImage &img = pb->Image();
    int n = 0;
    const int left = forms::TwipsToPixels(pb->ViewLeft()); // the image holds the shown part only
    const int px1 = std::max(0, forms::TwipsToPixels(x1) - left), py1 = std::max(0, forms::TwipsToPixels(y1));
    const int px2 = std::min(img.width(), forms::TwipsToPixels(x2) - left),
              py2 = std::min(img.height(), forms::TwipsToPixels(y2));
    for (int y = py1; y < py2; ++y)
        for (int x = px1; x < px2; ++x)
            if (forms::FromQColor(img.pixelColor(x, y)) == forms::ResolveColor(c))
                ++n;
    return n;
}

// Ink pixels of a rectangle (twips) drawn over a known background: each pixel that is a blend of the background and
// one of the candidate colours (as anti-aliased text is) counts for the candidate it blends with best, when it is
// at least 60 % ink. Returns the count per candidate index.
inline std::vector<int> inkByColour(const forms::PictureBox *pb, double x1, double y1, double x2, double y2,
                                    forms::Color background, const std::vector<forms::Color> &candidates)
{
    const QImage &img = pb->Image();
    std::vector<int> counts(candidates.size(), 0);
    const QColor bg = forms::ToQColor(background);
    const int left = forms::TwipsToPixels(pb->ViewLeft()); // the image holds the shown part only
    const int px1 = std::max(0, forms::TwipsToPixels(x1) - left), py1 = std::max(0, forms::TwipsToPixels(y1));
    const int px2 = std::min(img.width(), forms::TwipsToPixels(x2) - left),
              py2 = std::min(img.height(), forms::TwipsToPixels(y2));
    for (int y = py1; y < py2; ++y) {
        for (int x = px1; x < px2; ++x) {
            const QColor p = img.pixelColor(x, y);
            int best = -1;
            double bestErr = 1e9;
            for (size_t k = 0; k < candidates.size(); ++k) {
                const QColor f = forms::ToQColor(candidates[k]);
                const double d[3] = {double(f.red() - bg.red()), double(f.green() - bg.green()), double(f.blue() - bg.blue())};
                const double v[3] = {double(p.red() - bg.red()), double(p.green() - bg.green()), double(p.blue() - bg.blue())};
                const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
                if (dd < 1)
                    continue;
                const double a = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / dd;
                if (a < 0.6 || a > 1.05)
                    continue;
                double err = 0;
                for (int c = 0; c < 3; ++c)
                    err += (v[c] - a * d[c]) * (v[c] - a * d[c]);
                if (err < bestErr) {
                    bestErr = err;
                    best = int(k);
                }
            }
            if (best >= 0 && bestErr < 300)
                ++counts[size_t(best)];
        }
    }
    return counts;
}

} // namespace edtest
