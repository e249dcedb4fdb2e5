// The rules behind the grid's own mouse and key gestures and its column list, as pure functions: the auto-fit
// width, the middle-button steps and zoom, the row tooltip and the column list's filter.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace grid {

// The column width after a double click on a cell: textWidth is the width of the value with two blanks on each
// side in the pane's font (values of 3 characters or fewer never get here). A wide enough column is narrowed to
// paneWidth / 1.8 when it is wider than that; returns the width to set (columnWidth when nothing changes).
int FitColumnWidth(int textWidth, double gridFontPoints, int columnWidth, int paneWidth);

enum class DragStep { None, NextRow, PreviousRow, Right, Left };
// One step of middle-button scrolling from the anchor to (x, y), in twips.
DragStep MiddleDragStep(double anchorX, double anchorY, double x, double y);

// The grid's font size after a zoom drag of d twips (upwards negative); size itself for a drag of 300 or less.
int ZoomFontSize(int size, double d);

// The row label's tooltip: "57 from 123" for row 57 and the caption "Rows: 123".
QString RowTip(qint64 row, const QString &rowsCaption);

// The column list's text: "(*)" and each field name, each line ended by CR LF.
QString ColumnListText(const QStringList &fieldNames);

// The filter of the column list: chosen holds the chosen lines joined by CR LF. nCol 0 (first filter) shows the
// chosen columns and hides the others (column 0 stays as it is); nCol 1 toggles a chosen visible column (never
// column 0) and shows a chosen hidden one. visible is changed in place; returns the last column made visible,
// -1 for none.
int FilterColumns(int nCol, const QStringList &captions, QList<bool> &visible, const QString &chosen);

} // namespace grid
