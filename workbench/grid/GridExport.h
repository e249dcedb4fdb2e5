// The grid's rows as a new .xlsx workbook: captions of the visible columns in row 1, then one row per record
// (or per marked row, in the order marked). Text cells hold the text as it is, numbers are number cells, dates
// the text the grid shows, NULL the text "Null". The file is written whole or not at all.
#pragma once
#include "workbench/grid/RowWalk.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace grid {

// A new file name in folder, named as printed documents are: "Grid data yyyyMMdd-HHmmss.xlsx".
QString ExportPath(const QString &folder, const QDateTime &when);

// Writes the workbook to path; stop is polled after every row (true ends the export, nothing written).
bool ExportToWorkbook(RowSource &rows, const QList<qint64> &marked, const QString &path, QString *error,
                      const std::function<bool()> &stop = {});

} // namespace grid
