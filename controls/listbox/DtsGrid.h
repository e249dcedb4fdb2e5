// The DTS tool's grids: a column layout is the cell separator followed by column entries "T<width>" (shown) or
// "F<width>" (hidden), separated by "," and ended by "T0". One list may hold several grids, each started by a
// header row that brings its own column layout; the user hides columns and drags their borders.
#pragma once
#include "controls/listbox/Markup.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace listbox {

constexpr int MinColumnWidth = 80;

// A header row as loaded: the stored text (without "[[" and what follows) and its column layout; the
// column layout is fallback when the row brings none.
struct GridHeader {
    QString stored;
    QString layout;
};
GridHeader LoadGridHeader(const QString &line, const QString &fallback);

// The grid (from 1) of a row with level code: code - 32, grid 1 when the code names none; 0 without grids.
int GridOfRow(const QStringList &layouts, int code);
// The column layout of a row with level code: grid (code - 32), grid 1 when the code names none; fallback when
// there are no grids.
QString LayoutOfRow(const QStringList &layouts, int code, const QString &fallback);

// The column layout with the visibility letter of the entry after the nCol-th "," toggled; empty when there is
// no such entry.
QString ToggleColumn(const QString &layout, int nCol);

// Cells of a row under a column layout: a hidden column's cell is marked and takes no room.
GridPlan PlanLayoutRow(const QString &display, const QString &layout);

// Right edges of the shown columns in order (running sums of their widths), one per entry; a hidden entry
// repeats the edge before it.
QList<double> LayoutEdges(const QString &layout);

// A column border near x on a header row: the left edge of its column and the position (1-based, in the
// column layout) of the column entry's visibility letter.
struct BorderHit {
    bool found = false;
    double left = 0;
    int entryPos = 0;
};
BorderHit FindBorder(const QString &layout, double x, double colScrollX);

// The column layout with the width of the entry at entryPos set from a border dragged to x: whole twips, at
// least MinColumnWidth.
QString ResizeColumn(const QString &layout, int entryPos, double left, double x);

} // namespace listbox
