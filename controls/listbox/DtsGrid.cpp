/*
 * Reads and edits the column layouts of the DTS grids: a separator character, then comma-separated
 * entries made of "T" or "F" and a width. Header rows supply the layouts, GridOfRow and
 * LayoutOfRow pick one by a row's level code, and the other functions place cells, sum edges, find
 * a dragged border and rewrite an entry's letter or width by its position in the string.
 */
#include "controls/listbox/DtsGrid.h"

#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"

namespace listbox {

namespace {

double EntryWidth(const QString &entry)
{
    return vb::Val(entry.mid(1));
}

bool Shown(const QString &entry)
{
    return entry.startsWith(u'T');
}

} // namespace

GridHeader LoadGridHeader(const QString &line, const QString &fallback)
{
    // The search starts at position 2, so "[[" at the very start of the line does not count.
    // Example: "Head[[;T100", character 1, "F50" stores "Head" with layout ";T100,F50,T0".
    const int p = vb::InStr(2, line, QStringLiteral("[["));
    if (p < 2)
        return {line, fallback};
    const QString rest = vb::Mid(line, p + 2);
    QString layout = vb::Left(rest, 1) + vb::Mid(rest, 2).replace(QChar(1), u',') + QStringLiteral(",T0");
    return {vb::Left(line, p - 1), layout};
}

int GridOfRow(const QStringList &layouts, int code)
{
    if (layouts.isEmpty())
        return 0;
    // Code 33 is grid 1 and 34 is grid 2; codes outside the grids fall back to grid 1.
    const int grid = code - 32;
    return grid < 1 || grid > layouts.size() ? 1 : grid;
}

QString LayoutOfRow(const QStringList &layouts, int code, const QString &fallback)
{
    const int grid = GridOfRow(layouts, code);
    return grid == 0 ? fallback : layouts.at(grid - 1);
}

QString ToggleColumn(const QString &layout, int nCol)
{
    if (nCol < 0)
        return QString();
    // After the nCol-th comma, at is that comma's 1-based position, which is the 0-based index of
    // the letter after it: in ";T100,F50,T0", nCol 1 finds the comma at 6 and turns "F" into "T".
    // Any letter other than "T" becomes "T".
    int at = 1; // the separator; entry 0 follows it
    for (int c = 0; c < nCol; ++c) {
        at = vb::InStr(at + 1, layout, QStringLiteral(","));
        if (at == 0)
            return QString();
    }
    if (at + 1 > layout.size())
        return QString();
    QString out = layout;
    out[at] = out.at(at) == u'T' ? u'F' : u'T';
    return out;
}

GridPlan PlanLayoutRow(const QString &display, const QString &layout)
{
    if (layout.isEmpty())
        return GridPlan{false, false, {{display, 0}}};
    const QStringList entries = layout.mid(1).split(u',');
    GridPlan g = CutGridRow(display, layout.at(0), entries.size() - 1);
    // Each cell starts at the summed widths of the shown entries before it, so ";T100,F50,T0"
    // places its cells at 0, 100 and 100.
    double edge = 0;
    for (qsizetype i = 0; i < g.cells.size(); ++i) {
        const QString &entry = entries.at(i);
        g.cells[i].column = edge;
        g.cells[i].hidden = !entry.isEmpty() && !Shown(entry);
        if (Shown(entry))
            edge += EntryWidth(entry);
    }
    return g;
}

QList<double> LayoutEdges(const QString &layout)
{
    QList<double> edges;
    if (layout.size() < 2)
        return edges;
    double edge = 0;
    for (const QString &entry : layout.mid(1).split(u',')) {
        if (Shown(entry))
            edge += EntryWidth(entry);
        edges.append(edge);
    }
    return edges;
}

BorderHit FindBorder(const QString &layout, double x, double colScrollX)
{
    BorderHit hit;
    if (layout.size() < 2)
        return hit;
    double edge = -colScrollX;
    int pos = 2; // position of the entry's letter
    for (const QString &entry : layout.mid(1).split(u',')) {
        if (edge > x)
            break;
        if (Shown(entry)) {
            hit.left = edge;
            edge += EntryWidth(entry);
            // Example: ";T100,F50,T0" with no scroll and x = 95: the first edge, 100, is 5 away,
            // giving left 0 and entryPos 2.
            if (std::abs(edge - x) < 90) {
                hit.found = true;
                hit.entryPos = pos;
                return hit;
            }
        }
        pos += int(entry.size()) + 1;
    }
    return BorderHit{};
}

QString ResizeColumn(const QString &layout, int entryPos, double left, double x)
{
    // The letter at entryPos stays and the digits up to the next comma are replaced: left 0 and x
    // 150 turn ";T100,F50,T0" into ";T150,F50,T0".
    const int w = std::max(MinColumnWidth, forms::CLng(x - left));
    const int comma = vb::InStr(entryPos, layout, QStringLiteral(","));
    const QString rest = comma > 0 ? vb::Mid(layout, comma) : QString();
    return vb::Left(layout, entryPos) + QString::number(w) + rest;
}

} // namespace listbox
