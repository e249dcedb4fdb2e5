// Schema map: moving one box on maps of 1,000 / 2,000 / 4,000 links (its links erased, routed again, every link
// painted from its record) beside drawing the same three-leg lines with QPainter alone.
#include "cmdlib/MapLinks.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace virmont;

namespace {

constexpr int kBoxes = 40;
constexpr int kFields = 60;

// Places 40 boxes and gives the link table a lookup that turns a box and field into a position.
// For T9 and "F12": box 9 sits at (2150, 2500) and the row is 12, so y = 2500 + 300 + 200 * 8 =
// 4400. Rows past 8 share row 8's height, and an unknown box yields nullopt. The lambda captures
// this, so a Map must not be copied or moved.
struct Map {
    QHash<QString, QPointF> place; // box title -> left/top in twips
    MapLinkTable table{[this](const QString &t, const QString &f) -> std::optional<FieldPlace> {
        const auto it = place.constFind(t);
        if (it == place.constEnd())
            return std::nullopt;
        const int row = f.mid(1).toInt();
        return FieldPlace{it->x(), it->y() + 300 + 200.0 * std::min(row, 8), 1500, row};
    }};

    explicit Map(int links)
    {
        for (int b = 0; b < kBoxes; ++b)
            place.insert(QStringLiteral("T%1").arg(b), QPointF(250 + (b % 8) * 1900, 200 + (b / 8) * 2300));
        // Adds links until the table holds the wanted count. For i = 41 this gives T1.F0 to
        // T1.F41, a link within one box.
        for (int i = 0; table.LinkCount() < links; ++i) {
            // Distinct (start box, end box, start field) for every i: no pair repeats.
            const int a = i % kBoxes, b = (i / kBoxes) % kBoxes;
            table.AddLink(QStringLiteral("T%1.F%2").arg(a).arg((i / (kBoxes * kBoxes)) % kFields),
                          QStringLiteral("T%1.F%2").arg(b).arg(i % kFields));
        }
    }
};

void paint(QPainter &p, MapLinkTable &t)
{
    // Link records are numbered from 1 to LinkCount.
    for (int i = 1; i <= t.LinkCount(); ++i) {
        const LinkRecord &r = t.Link(i);
        if (r.Erased)
            continue;
        // A pen of width 0 is cosmetic, so lines stay one pixel wide despite the 1/15 scale.
        p.setPen(QPen(t.Colour(i, std::nullopt), 0));
        const LinkLines l = RouteLines(r);
        p.drawLines(l.legs, 3);
        p.drawLines(l.arrow, 2);
    }
}

void BM_MoveOneBox(benchmark::State &state)
{
    Map m(int(state.range(0)));
    QImage img(1200, 800, QImage::Format_ARGB32_Premultiplied);
    double dy = 0;
    for (auto _ : state) {
        // Alternates T0 between two heights, 0 and 45 twips apart, so every iteration moves the
        // box and its links must be routed again.
        dy = dy > 0 ? 0 : 45;
        m.table.EraseBoxLinks(QStringLiteral("T0"));
        m.place[QStringLiteral("T0")] = QPointF(250, 200 + dy);
        m.table.RedrawLinks();
        img.fill(Qt::white);
        QPainter p(&img);
        // Draws the twip coordinates at 15 twips to the pixel.
        p.scale(1.0 / 15, 1.0 / 15);
        paint(p, m.table);
    }
}

void BM_QPainterLines(benchmark::State &state)
{
    Map m(int(state.range(0)));
    QList<QLineF> lines;
    // Every route is computed once, before the loop, so only the drawing in a single colour is
    // timed.
    for (int i = 1; i <= m.table.LinkCount(); ++i) {
        const LinkLines l = RouteLines(m.table.Link(i));
        lines << l.legs[0] << l.legs[1] << l.legs[2] << l.arrow[0] << l.arrow[1];
    }
    QImage img(1200, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        p.scale(1.0 / 15, 1.0 / 15);
        p.setPen(QPen(Qt::red, 0));
        p.drawLines(lines);
    }
}

} // namespace

BENCHMARK(BM_MoveOneBox)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterLines)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
