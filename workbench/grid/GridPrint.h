// The grid's data as text: the printed table, the clipboard table, one row, the In-list of a column and its sum.
// One walk over a RowSource makes them, so the pane's view and a test's table serve alike.
#pragma once
#include "workbench/grid/RowWalk.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace grid {

struct PrintRequest {
    bool selectedColumns = false; // the copy button: only the selected columns (firstColumn..lastColumn) shown
    int firstColumn = -1, lastColumn = -1;
    bool inList = false;
    bool sum = false;
    bool clip = false;
    bool visibleCols = false;
    int currentColumn = 0;
    qint64 firstRow = 0; // the range of rows, both ends included
    qint64 lastRow = 500;
    int dateFlag = 1;
};

struct PrintOutput {
    QString header;       // the captions joined by " , "
    QStringList rowLines; // printed output: the literals of each row joined by " , "
    QString clipText;     // the clipboard table (tabs) or the In-list; "" when no row was taken
    QString total;        // the sum of the unquoted literals
    qint64 rows = 0;
    bool cancelled = false;
};

// One row: "caption=literal" CR LF for each visible column (dates unchanged).
QString OneRowText(RowSource &rows, qint64 row, LiteralContext &literals);

// The walk over the range, or over the marked rows in the order they were marked. stop is polled after every row.
PrintOutput WalkGridData(RowSource &rows, const PrintRequest &request, const QList<qint64> &marked,
                         LiteralContext &literals, const std::function<bool()> &stop);

// A printed line cut into pieces of at most width characters.
QStringList PrintPieces(const QString &line, int width);

} // namespace grid
