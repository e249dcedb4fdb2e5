// The grid pane's actions panel: its 27 items and the small texts behind them (column-visibility states, the
// query timer's answer, the copy button's value). Pure functions, so the rules are tested without a pane.
#pragma once
#include "workbench/objedit/EditOperations.h"

#include <QDate>
#include <QList>
#include <QString>

namespace grid {

const objedit::PanelItems &GridPanelItems();

// The code a panel position (1 to 27) hands to RunAction: positions 1 and 2 give 0 and 1, the others themselves.
int ActionCode(int position);

// A column-visibility state: the hidden columns' numbers, each followed by "|", ascending; column 0 never counts.
QString ColumnStateText(const QList<int> &hiddenColumns);
// The columns a state names (numbers of 1 and above, in the state's order).
QList<int> ColumnStateColumns(const QString &state);

// The query timer's tag for an answer to "Input time to execute Query (HH:MM) :" given today: month and day of
// today, then the four digits; "" when the answer, trimmed and without ":" and blanks, is not a time 00:00-23:59.
QString QueryTimerTag(const QString &answer, const QDate &today);

// The copy button's text of a cell: a number shorter than 15 characters as it stands, anything else as a quoted
// SQL literal (inner quotes doubled).
QString CopyCellText(const QString &value);

} // namespace grid
