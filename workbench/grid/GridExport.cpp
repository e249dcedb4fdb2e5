/*
 * Writes the visible columns of a RowSource to a workbook held in memory and saves it only after
 * the last row, so a cancelled walk leaves no file. ExportPath picks a name that does not collide
 * with an existing file.
 */
#include "workbench/grid/GridExport.h"

#include "platform/office/Workbook.h"
#include "workbench/grid/ValueLiteral.h"

#include <QFileInfo>

namespace grid {

QString ExportPath(const QString &folder, const QDateTime &when)
{
    const QString base = folder + QStringLiteral("/Grid data ") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = base + QStringLiteral(".xlsx");
    // Taken names get " (2)", " (3)" and so on, until a free name is found.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral(" (%1).xlsx").arg(n);
    return path;
}

bool ExportToWorkbook(RowSource &rows, const QList<qint64> &marked, const QString &path, QString *error,
                      const std::function<bool()> &stop)
{
    office::Workbook book;
    office::Worksheet &sheet = book.sheet();
    QList<int> columns;
    for (int c = 0; c < rows.ColumnCount(); ++c)
        if (rows.Visible(c))
            columns << c;
    for (int k = 0; k < columns.size(); ++k)
        sheet.setString(1, k + 1, rows.Caption(columns.at(k)));
    // Row 1 holds the captions, and write raises the row before filling it, so data starts in row
    // 2; sheet columns are 1-based.
    int sheetRow = 1;
    auto write = [&](qint64 row) {
        ++sheetRow;
        for (int k = 0; k < columns.size(); ++k) {
            const int c = columns.at(k);
            bool isNull = false;
            const QString text = rows.Cell(row, c, isNull);
            if (isNull) {
                sheet.setString(sheetRow, k + 1, QStringLiteral("Null"));
                continue;
            }
            if (ClassOfType(rows.Type(c)) == TypeClass::Numeric || IsBareLiteral(rows.Type(c))) {
                bool ok = false;
                // Commas become dots before parsing, so "3,5" is stored as the number 3.5; text
                // that still fails to parse is written as text.
                const double v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                if (ok) {
                    sheet.setNumber(sheetRow, k + 1, v);
                    continue;
                }
            }
            sheet.setString(sheetRow, k + 1, text);
        }
    };
    auto cancelled = [&] {
        if (stop && stop()) {
            if (error)
                *error = QStringLiteral("Export cancelled.");
            return true;
        }
        return false;
    };
    // Marked rows that no longer exist are skipped; without marks, the walk stops at the first
    // missing row.
    if (!marked.isEmpty()) {
        for (qint64 row : marked) {
            if (!rows.HasRow(row))
                continue;
            write(row);
            if (cancelled())
                return false;
        }
    } else {
        for (qint64 row = 0; rows.HasRow(row); ++row) {
            write(row);
            if (cancelled())
                return false;
        }
    }
    return book.save(path, error);
}

} // namespace grid
