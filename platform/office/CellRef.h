// Cell addresses ("B12") and the references inside formulas, moved the way a spreadsheet program moves them when
// rows are inserted or cells are copied.
#pragma once
#include <QString>

namespace office {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxCols = 16384;

// "A" for 1 … "XFD" for 16384; "" outside.
QString columnName(int col);
// "B12" for (12, 2).
QString cellName(int row, int col);
// Row and column of an address such as "B12" or "$B$12"; false when it is none.
bool parseCell(const QString &text, int &row, int &col);

// Rows at or below atRow move down by count in references to this sheet (no sheet or sheetName).
QString formulaAfterInsert(const QString &formula, int atRow, int count, const QString &sheetName);
// Relative references move by the offsets of a copy; absolute parts ("$") stay.
QString formulaAfterCopy(const QString &formula, int rowOffset, int colOffset);
// The largest row the formula refers to on this sheet (0 when none).
int formulaMaxRow(const QString &formula, const QString &sheetName);

} // namespace office
