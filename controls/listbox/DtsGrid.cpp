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
    const int p = vb::InStr(2, line, QStringLiteral("[["));
    if (p < 2)
        return {line, fallback};
    const QString rest = vb::Mid(line, p + 2);
    QString spec = vb::Left(rest, 1) + vb::Mid(rest, 2).replace(QChar(1), u',') + QStringLiteral(",T0");
    return {vb::Left(line, p - 1), spec};
}

int GridOfRow(const QStringList &specs, int code)
{
    if (specs.isEmpty())
        return 0;
    const int grid = code - 32;
    return grid < 1 || grid > specs.size() ? 1 : grid;
}

QString SpecOfRow(const QStringList &specs, int code, const QString &fallback)
{
    const int grid = GridOfRow(specs, code);
    return grid == 0 ? fallback : specs.at(grid - 1);
}

QString ToggleColumn(const QString &spec, int nCol)
{
    if (nCol < 0)
        return QString();
    int at = 1; // the separator; entry 0 follows it
    for (int c = 0; c < nCol; ++c) {
        at = vb::InStr(at + 1, spec, QStringLiteral(","));
        if (at == 0)
            return QString();
    }
    if (at + 1 > spec.size())
        return QString();
    QString out = spec;
    out[at] = out.at(at) == u'T' ? u'F' : u'T';
    return out;
}

GridPlan PlanSpecRow(const QString &display, const QString &spec)
{
    if (spec.isEmpty())
        return GridPlan{false, false, {{display, 0}}};
    const QStringList entries = spec.mid(1).split(u',');
    GridPlan g = CutGridRow(display, spec.at(0), entries.size() - 1);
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

QList<double> SpecEdges(const QString &spec)
{
    QList<double> edges;
    if (spec.size() < 2)
        return edges;
    double edge = 0;
    for (const QString &entry : spec.mid(1).split(u',')) {
        if (Shown(entry))
            edge += EntryWidth(entry);
        edges.append(edge);
    }
    return edges;
}

BorderHit FindBorder(const QString &spec, double x, double colScrollX)
{
    BorderHit hit;
    if (spec.size() < 2)
        return hit;
    double edge = -colScrollX;
    int pos = 2; // position of the entry's letter
    for (const QString &entry : spec.mid(1).split(u',')) {
        if (edge > x)
            break;
        if (Shown(entry)) {
            hit.left = edge;
            edge += EntryWidth(entry);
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

QString ResizeColumn(const QString &spec, int entryPos, double left, double x)
{
    const int w = std::max(MinColumnWidth, forms::CLng(x - left));
    const int comma = vb::InStr(entryPos, spec, QStringLiteral(","));
    const QString rest = comma > 0 ? vb::Mid(spec, comma) : QString();
    return vb::Left(spec, entryPos) + QString::number(w) + rest;
}

} // namespace listbox
