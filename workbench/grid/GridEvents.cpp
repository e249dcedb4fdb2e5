/*
 * Pure rules for the grid's gestures and column list: each function works only from the numbers or
 * texts it is given, and only FilterColumns changes an argument, in place.
 */
#include "workbench/grid/GridEvents.h"

#include <algorithm>
#include <cmath>

namespace grid {

int FitColumnWidth(int textWidth, double gridFontPoints, int columnWidth, int paneWidth)
{
    double w = textWidth;
    // Fonts above 10 points scale the measured width by points/9, so a width of 90 at 12 points
    // becomes 120.
    if (gridFontPoints > 10)
        w = w * gridFontPoints / 9;
    if (columnWidth < w - 1)
        return int(std::lround(w));
    // Reached only when the column already fits the text; a pane of 900 caps the column at 500.
    if (columnWidth > paneWidth / 1.8)
        return int(paneWidth / 1.8);
    return columnWidth;
}

DragStep MiddleDragStep(double anchorX, double anchorY, double x, double y)
{
    const long dx = std::lround(std::fabs(x - anchorX));
    const long dy = std::lround(std::fabs(y - anchorY));
    if (dy < 21 && dx < 51)
        return DragStep::None;
    // Past the dead zone, vertical wins unless dx exceeds dy by more than 30, so dx 50 and dy 25
    // steps a row.
    if (dx <= dy + 30)
        return y >= anchorY ? DragStep::NextRow : DragStep::PreviousRow;
    return x >= anchorX ? DragStep::Right : DragStep::Left;
}

int ZoomFontSize(int size, double d)
{
    const long r = std::lround(d);
    if (std::labs(r) <= 300)
        return size;
    // Past 300, a drag changes the size by 4 points within 9 to 20, so size 12 dragged upwards
    // becomes 9.
    return std::clamp(r < 1 ? size - 4 : size + 4, 9, 20);
}

QString RowTip(qint64 row, const QString &rowsCaption)
{
    QString total = rowsCaption;
    total.remove(QStringLiteral("Rows: "));
    return QString::number(row) + QStringLiteral(" from ") + total;
}

QString ColumnListText(const QStringList &fieldNames)
{
    QString text = QStringLiteral("(*)\r\n");
    for (const QString &name : fieldNames)
        text += name + QStringLiteral("\r\n");
    return text;
}

int FilterColumns(int nCol, const QStringList &captions, QList<bool> &visible, const QString &chosen)
{
    // CR LF on both sides makes each caption match whole lines only, so "ID" does not match a
    // chosen "ID2".
    const QString list = QStringLiteral("\r\n") + chosen + QStringLiteral("\r\n");
    int last = -1;
    for (int i = 0; i < captions.size() && i < visible.size(); ++i) {
        const bool isChosen = list.contains(QStringLiteral("\r\n") + captions.at(i) + QStringLiteral("\r\n"));
        if (nCol == 0) {
            if (isChosen) {
                visible[i] = true;
                last = i;
            } else if (i > 0) {
                visible[i] = false;
            }
        } else if (isChosen) {
            if (i >= 1 && visible.at(i)) {
                visible[i] = false;
            } else {
                visible[i] = true;
                last = i;
            }
        }
    }
    return last;
}

} // namespace grid
